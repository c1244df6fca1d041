// Byte reading over the first bytes of a module and one block fetched behind them.
#include "songinfo/module_bytes.h"

#include <utility>

namespace zem {
namespace {

constexpr size_t kWindowBytes = 8000;

}  // namespace

ModuleBytes::ModuleBytes(std::string wholeFile)
    : header_(std::move(wholeFile)), length_(static_cast<int64_t>(header_.size())) {}

ModuleBytes::ModuleBytes(FileHeader header, Fetch fetch)
    : header_(std::move(header.bytes)), length_(header.length), fetch_(std::move(fetch)) {}

uint8_t ModuleBytes::readByteAt(int64_t offset) {
  if (offset < 0 || offset >= length_) return kBlankByte;
  if (offset < static_cast<int64_t>(header_.size())) {
    return static_cast<uint8_t>(header_[static_cast<size_t>(offset)]);
  }
  if (!inWindow(offset)) fetchWindowAt(offset);
  // A file cut short since it was opened reads as blanks, like any end of file.
  if (!inWindow(offset)) return kBlankByte;
  return static_cast<uint8_t>(window_[static_cast<size_t>(offset - windowStart_)]);
}

std::string ModuleBytes::readBlockAt(int64_t offset, size_t count) {
  std::string block;
  block.reserve(count);
  for (size_t k = 0; k < count; ++k) {
    block += static_cast<char>(readByteAt(offset + static_cast<int64_t>(k)));
  }
  return block;
}

bool ModuleBytes::inWindow(int64_t offset) const {
  return offset >= windowStart_ && offset - windowStart_ < static_cast<int64_t>(window_.size());
}

void ModuleBytes::fetchWindowAt(int64_t offset) {
  windowStart_ = offset;
  window_.clear();
  if (!fetch_) return;
  if (auto block = fetch_(offset, kWindowBytes)) window_ = std::move(*block);
}

}  // namespace zem
