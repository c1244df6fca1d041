// The 15-sample module: title, 15 sample records, song length, the tempo byte, order
// table, patterns, sample data.
#include "demo/nst_writer.h"

#include "demo/byte_writer.h"
#include "demo/mod_layout.h"

namespace zem::demo {

namespace {
constexpr int kSlots = 15;
constexpr int kStandardTempo = 0x78;  // the byte's value for the usual 50 Hz timing
}  // namespace

std::string writeNst(const Song& song) {
  ByteWriter out;
  out.text(song.title, 20);
  for (int slot = 0; slot < kSlots; ++slot)
    writeModSampleRecord(out, slot < static_cast<int>(song.instruments.size())
                                  ? &song.instruments[static_cast<size_t>(slot)]
                                  : nullptr,
                         true);
  out.u8(static_cast<int>(song.order.size()));
  out.u8(kStandardTempo);
  writeModOrderTable(out, song);
  writeModPatterns(out, song);
  writeModSampleData(out, song, kSlots);
  return out.bytes();
}

}  // namespace zem::demo
