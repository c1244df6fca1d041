// Packing a directory's names and finding them again by open hashing.
#include "platform/dos_directory_names.h"

#include <algorithm>
#include <functional>

#include "platform/dos_names.h"

namespace zem {
namespace {

size_t hashOf(std::string_view text) { return std::hash<std::string_view>()(text); }

// Only ASCII letters change, whatever the locale; bytes of other characters pass through
// untouched.
char upperLetter(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

bool sameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (upperLetter(a[i]) != upperLetter(b[i])) return false;
  }
  return true;
}

// Pairs with sameIgnoringCase in the folded index: two host names differing only in ASCII case
// must land on the same hash, or the comparison would not be reached.
size_t foldedHashOf(std::string_view text) { return hashOf(dosUpper(std::string(text))); }

}  // namespace

namespace {

// Where `name` starts in `text`, if it lies there.
std::optional<uint32_t> offsetIn(const std::vector<char>& text, std::string_view name) {
  // The name may belong to the other text, so addresses are compared as integers rather than as
  // pointers into unrelated buffers.
  auto start = reinterpret_cast<uintptr_t>(text.data());
  auto at = reinterpret_cast<uintptr_t>(name.data());
  if (text.empty() || at < start || at >= start + text.size()) return std::nullopt;
  return static_cast<uint32_t>(at - start);
}

}  // namespace

// Moved vectors keep their buffers, so the views stay valid in the texts kept here.
DosNameTable::DosNameTable(std::vector<char> hostText, std::vector<char> keptText,
                           const std::vector<std::string_view>& sortedHostNames,
                           const DosNames& dosNames, const std::vector<DosEntryKind>& kinds)
    : hostText_(std::move(hostText)), keptText_(std::move(keptText)) {
  // Where the kept text holds the DOS name of entry i: right after its host name there,
  // as the alias kept for it.
  auto keptDosAt = [&](size_t i) -> std::optional<uint32_t> {
    const std::string_view host = sortedHostNames[i];
    auto inKept = offsetIn(keptText_, host);
    // The view built here runs to the next NUL, so it spans the whole kept alias. With "a
    // long.mod" at offset 0, its 10 bytes and their NUL put the alias at 11. A different alias
    // there means the name needs its own copy.
    if (!inKept || std::string_view(host.data() + host.size() + 1) != dosNames[i])
      return std::nullopt;
    return *inKept + static_cast<uint32_t>(host.size()) + 1;
  };
  // Room for every DOS name apart; what the kept text holds is never written there, and
  // the room left over is given back below.
  size_t dosBytes = 0;
  for (size_t i = 0; i < sortedHostNames.size(); ++i) {
    if (dosNames[i] != sortedHostNames[i]) dosBytes += dosNames[i].size();
  }
  dosText_.reserve(dosBytes);
  slots_.reserve(sortedHostNames.size());
  for (size_t i = 0; i < sortedHostNames.size(); ++i) {
    const std::string_view host = sortedHostNames[i];
    Slot slot{};
    // Lengths are held in one byte; without the clamp, 256 would wrap to 0.
    slot.hostLength = static_cast<uint8_t>(std::min<size_t>(host.size(), 255));
    slot.dosLength = static_cast<uint8_t>(std::min<size_t>(dosNames[i].size(), 255));
    slot.dosApart = dosNames[i] != host;
    slot.kind = kinds[i];
    auto inKept = offsetIn(keptText_, host);
    // Each host name must lie in one of the two texts, as the second lookup is dereferenced
    // unchecked. The top bit tells which text, so offsets must stay below 2^31: offset 11 in the
    // kept text is stored as 0x8000000B.
    slot.at = inKept ? *inKept | kInKept : *offsetIn(hostText_, host);
    if (!slot.dosApart) {
      // the host name serves as both
    } else if (auto kept = inKept ? keptDosAt(i) : std::nullopt) {
      slot.dosAt = *kept | kInKept;
    } else {
      std::string_view dos = std::string_view(dosNames[i]).substr(0, slot.dosLength);
      slot.dosAt = static_cast<uint32_t>(dosText_.size());
      dosText_.insert(dosText_.end(), dos.begin(), dos.end());  // a view needs no NUL
    }
    slots_.push_back(slot);
  }
  if (dosText_.size() < dosText_.capacity()) dosText_.shrink_to_fit();
  // Filled only once the slots and DOS text are complete, because the comparison reads names back
  // through at().
  byDos_ = DosEntryHash(slots_.size());
  for (uint32_t i = 0; i < slots_.size(); ++i) {
    auto name = at(i).dosName;
    byDos_.insert(hashOf(name), i, [&](uint32_t other) { return at(other).dosName == name; });
  }
}

// Slots hold offsets, not pointers, so views are rebuilt on each call. The index is not checked
// and must be below size().
DosNamedEntry DosNameTable::at(size_t index) const {
  const Slot& slot = slots_[index];
  const char* host = place(slot.at, hostText_);
  const char* dos = slot.dosApart ? place(slot.dosAt, dosText_) : host;
  return {std::string_view(host, slot.hostLength), std::string_view(dos, slot.dosLength),
          slot.kind};
}

std::optional<uint32_t> DosNameTable::findDos(std::string_view dosName) const {
  return byDos_.lookup(hashOf(dosName),
                       [&](uint32_t index) { return at(index).dosName == dosName; });
}

DosDirectoryNames::DosDirectoryNames(std::shared_ptr<const DosNameTable> table)
    : table_(std::move(table)) {}

// Builds both host-name indexes together on first need. The flag is set before they are filled, so
// calls that can reach this, find and findHost, must not overlap between threads.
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
  // Besides preferring the exact spelling, this call builds the folded index that the next step
  // reads, so it has to come first.
  if (auto exact = findHost(name)) return exact;
  // Reached when, say, "A LONG song.mod" is asked for and the host has "a long song.mod". The name
  // is already folded, so hashing it directly matches what foldedHashOf gave at insertion.
  auto index = byFoldedHostName_.lookup(hashOf(folded), [&](uint32_t other) {
    return sameIgnoringCase(at(other).hostName, folded);
  });
  if (!index) return std::nullopt;
  return at(*index);
}

std::optional<DosNamedEntry> DosDirectoryNames::findDos(std::string_view name) const {
  if (!table_) return std::nullopt;
  if (auto index = table_->findDos(dosUpper(std::string(name)))) return at(*index);
  return std::nullopt;
}

std::optional<DosNamedEntry> DosDirectoryNames::findHost(std::string_view hostName) const {
  if (!table_) return std::nullopt;
  indexHostNames();
  // Compares bytes exactly, so names differing only in case stay separate entries here.
  auto index = byHostName_.lookup(hashOf(hostName),
                                  [&](uint32_t other) { return at(other).hostName == hostName; });
  if (!index) return std::nullopt;
  return at(*index);
}

}  // namespace zem
