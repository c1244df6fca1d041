// Binary layout helpers.
#include "demo/byte_writer.h"

namespace zem::demo {

// Composes wider numbers from single bytes, each cut to its low 8 bits, so the order of the calls
// sets the byte order. Appending grows the buffer; patching overwrites bytes already there.
void ByteWriter::u16le(unsigned value) {
  u8(static_cast<int>(value));
  u8(static_cast<int>(value >> 8));
}

void ByteWriter::u16be(unsigned value) {
  u8(static_cast<int>(value >> 8));
  u8(static_cast<int>(value));
}

void ByteWriter::u32le(uint32_t value) {
  u16le(value & 0xFFFF);
  u16le(value >> 16);
}

void ByteWriter::text(std::string_view text, size_t width, char fill) {
  std::string field(text.substr(0, width));
  field.resize(width, fill);
  bytes_ += field;
}

// A size of 5 with boundary 4 gains three zeros; the boundary must not be 0.
void ByteWriter::alignTo(size_t boundary) {
  while (bytes_.size() % boundary != 0) u8(0);
}

void ByteWriter::patchU16le(size_t offset, unsigned value) {
  patchU8(offset, static_cast<int>(value));
  patchU8(offset + 1, static_cast<int>(value >> 8));
}

// The offset must lie inside the bytes already written.
void ByteWriter::patchU8(size_t offset, int value) {
  bytes_[offset] = static_cast<char>(value & 0xFF);
}

}  // namespace zem::demo
