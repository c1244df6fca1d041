// Packing a directory's names and finding them again by open hashing.
#include "platform/dos_directory_names.h"

#include <algorithm>
#include <functional>

#include "platform/dos_names.h"

namespace zem {
namespace {

size_t hashOf(std::string_view text) { return std::hash<std::string_view>()(text); }

// Room for twice the entries, so that probes stay short.
std::vector<uint32_t> emptyTable(size_t entries) {
  size_t capacity = 8;
  while (capacity < entries * 2) capacity *= 2;
  return std::vector<uint32_t>(capacity, 0);
}

// Puts entry `index` under `hash` unless `same` finds an entry there already; the first
// one stays.
template <typename Same>
void insert(std::vector<uint32_t>& table, size_t hash, uint32_t index, Same same) {
  size_t mask = table.size() - 1;
  for (size_t at = hash & mask;; at = (at + 1) & mask) {
    if (table[at] == 0) {
      table[at] = index + 1;
      return;
    }
    if (same(table[at] - 1)) return;
  }
}

template <typename Same>
std::optional<uint32_t> lookup(const std::vector<uint32_t>& table, size_t hash, Same same) {
  if (table.empty()) return std::nullopt;
  size_t mask = table.size() - 1;
  for (size_t at = hash & mask; table[at] != 0; at = (at + 1) & mask) {
    if (same(table[at] - 1)) return table[at] - 1;
  }
  return std::nullopt;
}

char upperAscii(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

bool sameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (upperAscii(a[i]) != upperAscii(b[i])) return false;
  }
  return true;
}

size_t foldedHashOf(std::string_view text) { return hashOf(dosUpper(std::string(text))); }

}  // namespace

DosNameTable::DosNameTable(std::vector<char> hostText,
                           const std::vector<std::string_view>& sortedHostNames,
                           const DosNames& dosNames, const std::vector<DosEntryKind>& kinds)
    : hostText_(std::move(hostText)) {  // a moved vector keeps its buffer: the views hold
  size_t dosBytes = 0;
  for (size_t i = 0; i < sortedHostNames.size(); ++i) {
    if (dosNames[i] != sortedHostNames[i]) dosBytes += dosNames[i].size() + 1;
  }
  dosText_.reserve(dosBytes);
  slots_.reserve(sortedHostNames.size());
  for (size_t i = 0; i < sortedHostNames.size(); ++i) {
    Slot slot{};
    slot.at = static_cast<uint32_t>(sortedHostNames[i].data() - hostText_.data());
    slot.dosAt = static_cast<uint32_t>(dosText_.size());
    slot.hostLength = static_cast<uint8_t>(std::min<size_t>(sortedHostNames[i].size(), 255));
    slot.dosLength = static_cast<uint8_t>(std::min<size_t>(dosNames[i].size(), 255));
    slot.dosApart = dosNames[i] != sortedHostNames[i];
    slot.kind = kinds[i];
    if (slot.dosApart) {
      std::string_view dos = std::string_view(dosNames[i]).substr(0, slot.dosLength);
      dosText_.insert(dosText_.end(), dos.begin(), dos.end());
      dosText_.push_back('\0');
    }
    slots_.push_back(slot);
  }
  byDos_ = emptyTable(slots_.size());
  for (uint32_t i = 0; i < slots_.size(); ++i) {
    auto name = at(i).dosName;
    insert(byDos_, hashOf(name), i, [&](uint32_t other) { return at(other).dosName == name; });
  }
}

DosNamedEntry DosNameTable::at(size_t index) const {
  const Slot& slot = slots_[index];
  const char* host = hostText_.data() + slot.at;
  const char* dos = slot.dosApart ? dosText_.data() + slot.dosAt : host;
  return {std::string_view(host, slot.hostLength), std::string_view(dos, slot.dosLength),
          slot.kind};
}

std::optional<uint32_t> DosNameTable::findDos(std::string_view dosName) const {
  return lookup(byDos_, hashOf(dosName),
                [&](uint32_t index) { return at(index).dosName == dosName; });
}

DosDirectoryNames::DosDirectoryNames(std::shared_ptr<const DosNameTable> table)
    : table_(std::move(table)) {}

void DosDirectoryNames::indexHostNames() const {
  if (hostIndexed_) return;
  hostIndexed_ = true;
  byHostName_ = emptyTable(size());
  byFoldedHostName_ = emptyTable(size());
  for (uint32_t i = 0; i < size(); ++i) {
    auto host = at(i).hostName;
    insert(byHostName_, hashOf(host), i, [&](uint32_t other) { return at(other).hostName == host; });
    insert(byFoldedHostName_, foldedHashOf(host), i,
           [&](uint32_t other) { return sameIgnoringCase(at(other).hostName, host); });
  }
}

std::optional<DosNamedEntry> DosDirectoryNames::find(std::string_view name) const {
  if (!table_) return std::nullopt;
  auto folded = dosUpper(std::string(name));
  if (auto index = table_->findDos(folded)) return at(*index);
  if (auto exact = findHost(name)) return exact;
  auto index = lookup(byFoldedHostName_, hashOf(folded), [&](uint32_t other) {
    return sameIgnoringCase(at(other).hostName, folded);
  });
  if (!index) return std::nullopt;
  return at(*index);
}

std::optional<DosNamedEntry> DosDirectoryNames::findHost(std::string_view hostName) const {
  if (!table_) return std::nullopt;
  indexHostNames();
  auto index = lookup(byHostName_, hashOf(hostName),
                      [&](uint32_t other) { return at(other).hostName == hostName; });
  if (!index) return std::nullopt;
  return at(*index);
}

}  // namespace zem
