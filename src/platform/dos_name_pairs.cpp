/*
 * Packs pairs of names into one char buffer and keeps the offset where each pair starts, so
 * indexing needs no search. Stored text is checked in a single pass that notes the offsets, then
 * moved in whole; pairs appended one by one are not checked for order or length. Reading gives
 * views into the buffer, good only until an append makes it reallocate.
 */
#include "platform/dos_name_pairs.h"

#include "platform/dos_name.h"

#include <algorithm>
#include <cstring>

namespace zem {
namespace {

// The NUL-ended name at `at`, which is moved past it; nothing when there is no NUL or
// the name is empty.
std::optional<std::string_view> nameAt(const std::vector<char>& text, size_t& at) {
  const char* begin = text.data() + at;
  auto* nul = static_cast<const char*>(std::memchr(begin, '\0', text.size() - at));
  if (nul == nullptr || nul == begin) return std::nullopt;
  at += static_cast<size_t>(nul - begin) + 1;
  return std::string_view(begin, static_cast<size_t>(nul - begin));
}

}  // namespace

DosNamePairs::DosNamePairs(std::initializer_list<DosNameGiven> pairs) {
  for (const auto& given : pairs) push_back(given);
}

std::optional<DosNamePairs> DosNamePairs::fromText(std::vector<char> text) {
  DosNamePairs pairs;
  pairs.starts_.reserve(static_cast<size_t>(std::count(text.begin(), text.end(), '\0')) / 2);
  std::string_view lastHost;
  for (size_t at = 0; at < text.size();) {
    auto start = static_cast<uint32_t>(at);
    auto host = nameAt(text, at);
    auto dos = nameAt(text, at);
    if (!host || !dos || dos->size() > kDosNameLength) return std::nullopt;
    // Strictly less, so a repeated host name is refused along with a misplaced one.
    if (!pairs.starts_.empty() && !(lastHost < *host)) return std::nullopt;
    lastHost = *host;
    pairs.starts_.push_back(start);
  }
  pairs.text_ = std::move(text);  // a moved vector keeps its buffer, so the views hold
  return pairs;
}

void DosNamePairs::push_back(DosNameGiven given) {
  starts_.push_back(static_cast<uint32_t>(text_.size()));
  text_.insert(text_.end(), given.hostName.begin(), given.hostName.end());
  text_.push_back('\0');
  text_.insert(text_.end(), given.dosName.begin(), given.dosName.end());
  text_.push_back('\0');
}

void DosNamePairs::reserve(size_t pairs, size_t bytes) {
  starts_.reserve(starts_.size() + pairs);
  // Each pair adds two NULs: two pairs with 30 name bytes take 34.
  text_.reserve(text_.size() + bytes + 2 * pairs);
}

DosNameGiven DosNamePairs::operator[](size_t index) const {
  const char* host = text_.data() + starts_[index];
  std::string_view hostName(host);
  // In "c NUL C~1 NUL" the host name has size 1, so the DOS name starts 2 bytes on.
  return {hostName, std::string_view(host + hostName.size() + 1)};
}

}  // namespace zem
