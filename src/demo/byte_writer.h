// An output buffer for binary file layouts: little- and big-endian numbers, fixed-width
// texts, alignment, and patching a value into a place written earlier.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace zem::demo {

class ByteWriter {
 public:
  void u8(int value) { bytes_.push_back(static_cast<char>(value & 0xFF)); }
  void u16le(unsigned value);
  void u16be(unsigned value);
  void u32le(uint32_t value);
  // The text cut or padded to width with the fill byte.
  void text(std::string_view text, size_t width, char fill = '\0');
  void raw(std::string_view bytes) { bytes_.append(bytes); }
  void fill(size_t count, int value) { bytes_.append(count, static_cast<char>(value)); }
  void alignTo(size_t boundary);
  void patchU16le(size_t offset, unsigned value);
  void patchU8(size_t offset, int value);

  size_t size() const { return bytes_.size(); }
  const std::string& bytes() const { return bytes_; }

 private:
  std::string bytes_;
};

}  // namespace zem::demo
