// Packing a directory's names and finding them again by open hashing.
#include "platform/dos_directory_names.h"

#include <algorithm>
#include <functional>

#include "platform/dos_names.h"

namespace zem {
namespace {

size_t hashOf(std::string_view text) { return std::hash<std::string_view>()(text); }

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
    if (dosNames[i] != sortedHostNames[i]) dosBytes += dosNames[i].size();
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
      dosText_.insert(dosText_.end(), dos.begin(), dos.end());  // a view needs no NUL
    }
    slots_.push_back(slot);
  }
  byDos_ = DosEntryHash(slots_.size());
  for (uint32_t i = 0; i < slots_.size(); ++i) {
    auto name = at(i).dosName;
    byDos_.insert(hashOf(name), i, [&](uint32_t other) { return at(other).dosName == name; });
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
  return byDos_.lookup(hashOf(dosName),
                       [&](uint32_t index) { return at(index).dosName == dosName; });
}

DosDirectoryNames::DosDirectoryNames(std::shared_ptr<const DosNameTable> table)
    : table_(std::move(table)) {}

void DosDirectoryNames::indexHostNames() const {
  if (hostIndexed_) return;
  hostIndexed_ = true;
  byHostName_ = DosEntryHash(size());
  byFoldedHostName_ = DosEntryHash(size());
  for (uint32_t i = 0; i < size(); ++i) {
    auto host = at(i).hostName;
    byHostName_.insert(hashOf(host), i, [&](uint32_t other) { return at(other).hostName == host; });
    byFoldedHostName_.insert(foldedHashOf(host), i, [&](uint32_t other) {
      return sameIgnoringCase(at(other).hostName, host);
    });
  }
}

std::optional<DosNamedEntry> DosDirectoryNames::find(std::string_view name) const {
  if (!table_) return std::nullopt;
  auto folded = dosUpper(std::string(name));
  if (auto index = table_->findDos(folded)) return at(*index);
  if (auto exact = findHost(name)) return exact;
  auto index = byFoldedHostName_.lookup(hashOf(folded), [&](uint32_t other) {
    return sameIgnoringCase(at(other).hostName, folded);
  });
  if (!index) return std::nullopt;
  return at(*index);
}

std::optional<DosNamedEntry> DosDirectoryNames::findHost(std::string_view hostName) const {
  if (!table_) return std::nullopt;
  indexHostNames();
  auto index = byHostName_.lookup(hashOf(hostName),
                                  [&](uint32_t other) { return at(other).hostName == hostName; });
  if (!index) return std::nullopt;
  return at(*index);
}

}  // namespace zem
