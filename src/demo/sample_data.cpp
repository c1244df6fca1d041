// Sample byte encodings.
#include "demo/sample_data.h"

#include <algorithm>

namespace zem::demo {

// Both encodings write one byte per sample; adding 128 moves -128..127 to 0..255.
void writeSigned(ByteWriter& out, const Instrument& instrument) {
  for (int8_t sample : instrument.data) out.u8(sample);
}

void writeUnsigned(ByteWriter& out, const Instrument& instrument) {
  for (int8_t sample : instrument.data) out.u8(sample + 128);
}

// Start 10 and length 100 over 50 samples give 50, never past the data.
size_t loopEnd(const Instrument& instrument) {
  return std::min(instrument.loopStart + instrument.loopLength, instrument.data.size());
}

}  // namespace zem::demo
