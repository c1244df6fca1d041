// Short DOS names for host names: validity of 8.3 names and alias generation.
#include "platform/dos_names.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstddef>
#include <functional>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>

namespace zem {
namespace {

// Marks allowed besides letters and digits. Blanks, quotes, | < > & ^ % ( ) ; , = + `
// and the like are left out: a command line could act on each of them.
struct NameMark {
  char mark;
  bool inAliases;  // may also appear in an alias made for a foreign name
};
constexpr std::array<NameMark, 9> kNameMarks{{
    {'$', false},  // the shell's own VORIREVA.$$2; never put into aliases
    {'_', true},   // the replacement for every character an alias cannot keep
    {'-', true},   // common in file names
    {'~', true},   // the alias marker itself
    {'!', true},   // allowed by DOS, inert in our command lines
    {'#', true},   // allowed by DOS, inert in our command lines
    {'@', true},   // special only as the first character of a whole line
    {'{', true},   // allowed by DOS, inert in our command lines
    {'}', true},   // allowed by DOS, inert in our command lines
}};

// Base names DOS reserves for devices: a file called NUL.TXT would be the null device.
constexpr std::array<std::string_view, 23> kDeviceNames{
    "CON",  "PRN",  "AUX",  "NUL",  "COM1", "COM2", "COM3", "COM4",
    "COM5", "COM6", "COM7", "COM8", "COM9", "LPT1", "LPT2", "LPT3",
    "LPT4", "LPT5", "LPT6", "LPT7", "LPT8", "LPT9", "CLOCK$"};

constexpr size_t kBaseWidth = 8;
constexpr size_t kAliasBaseWidth = 6;
constexpr size_t kExtensionWidth = 3;

char upperAscii(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

bool hasLowerCase(std::string_view text) {
  return std::any_of(text.begin(), text.end(), [](char c) { return c >= 'a' && c <= 'z'; });
}

bool isAsciiAlnum(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

bool isAliasCharacter(char c) {
  if (isAsciiAlnum(c)) return true;
  return std::any_of(kNameMarks.begin(), kNameMarks.end(),
                     [c](const NameMark& m) { return m.mark == c && m.inAliases; });
}

bool allNameCharacters(std::string_view part) {
  return std::all_of(part.begin(), part.end(), isDosNameCharacter);
}

// The characters of one part an alias keeps: blanks and dots dropped, every other
// character it cannot keep (a multi-byte UTF-8 character counts once) replaced by "_".
std::string aliasPart(std::string_view part, size_t width) {
  static_assert(kExtensionWidth <= kAliasBaseWidth);
  char out[kAliasBaseWidth];
  const size_t most = std::min(width, kAliasBaseWidth);
  size_t kept = 0;
  for (char c : part) {
    if (kept == most) break;
    auto byte = static_cast<unsigned char>(c);
    if (c == ' ' || c == '.' || (byte & 0xC0) == 0x80) continue;
    out[kept++] = isAliasCharacter(c) ? upperAscii(c) : '_';
  }
  return std::string(out, kept);
}

struct AliasStem {
  std::string base;       // at most 6 characters
  std::string extension;  // at most 3 characters, may be empty
};

// Leading dots (hidden host names) do not count; the extension is the last one.
AliasStem aliasStem(std::string_view name) {
  while (!name.empty() && name.front() == '.') name.remove_prefix(1);
  auto dot = name.rfind('.');
  AliasStem stem;
  if (dot == std::string_view::npos) {
    stem.base = aliasPart(name, kAliasBaseWidth);
  } else {
    stem.base = aliasPart(name.substr(0, dot), kAliasBaseWidth);
    stem.extension = aliasPart(name.substr(dot + 1), kExtensionWidth);
  }
  if (stem.base.empty()) stem.base.push_back('_');
  return stem;
}

// The names in use while a directory is named: views of names that outlive the naming
// (host names, earlier names). It holds the names taken before aliases are handed out,
// most often few, and grows with them: kept half empty, so that probes stay short, and
// small, so that they stay in the cache.
class TakenNames {
 public:
  size_t count(std::string_view name) const {
    return slots_.empty() || slots_[slotOf(name)].empty() ? 0 : 1;
  }
  void insert(std::string_view name) {
    if ((used_ + 1) * 2 > slots_.size()) grow();
    auto& slot = slots_[slotOf(name)];
    if (slot.empty()) ++used_;
    slot = name;
  }

 private:
  // Where the name is, or the free slot where it belongs (names are never empty).
  size_t slotOf(std::string_view name) const {
    size_t mask = slots_.size() - 1;
    size_t at = std::hash<std::string_view>()(name) & mask;
    while (!slots_[at].empty() && slots_[at] != name) at = (at + 1) & mask;
    return at;
  }

  void grow() {
    std::vector<std::string_view> held = std::move(slots_);
    slots_.assign(std::max<size_t>(16, held.size() * 2), {});
    for (auto name : held) {
      if (!name.empty()) slots_[slotOf(name)] = name;
    }
  }

  std::vector<std::string_view> slots_;
  size_t used_ = 0;
};

// Hands out aliases in call order, clear of the names taken before. Every (prefix,
// extension, number width) counts on from its last number, and stems that share a cut
// prefix share its counter, so n names cost O(n) candidates even when many long names
// begin alike. Nor is an alias handed out twice: each counter only counts on, and an
// alias tells its counter apart (the prefix before its last "~", the width of the number
// after it, the extension), so the aliases made need no place among the names taken.
class AliasMaker {
 public:
  explicit AliasMaker(const TakenNames& taken) : taken_(taken) {}

  std::string make(std::string_view hostName) {
    const AliasStem stem = aliasStem(hostName);
    std::string dotted;
    if (!stem.extension.empty()) dotted.append(".").append(stem.extension);
    key_.assign(stem.base).append(dotted);
    auto& digits = counted(widthOf_, lastStem_, key_);  // widths below it are used up
    std::string candidate;
    for (digits = std::max<size_t>(digits, 1); digits < kBaseWidth; ++digits) {
      const std::string_view prefix(stem.base.data(),
                                    std::min(stem.base.size(), kBaseWidth - 1 - digits));
      key_.assign(prefix).append(dotted).push_back(static_cast<char>('0' + digits));
      auto& next = counted(next_, lastPrefix_, key_);
      unsigned low = kPowersOfTen[digits - 1];
      for (next = std::max(next, low); next < low * 10; ++next) {
        candidate = aliasOf(prefix, next, dotted);
        if (!taken_.count(candidate)) {
          ++next;
          return candidate;
        }
      }
    }
    return candidate;  // only after millions of names of one extension
  }

 private:
  // prefix~number.ext, made in one piece: it is made for every file of a first listing.
  static std::string aliasOf(std::string_view prefix, unsigned number, std::string_view dotted) {
    char digits[10];
    const char* end = std::to_chars(digits, digits + sizeof digits, number).ptr;
    std::string alias(prefix);
    alias.push_back('~');
    alias.append(digits, static_cast<size_t>(end - digits));
    alias.append(dotted);
    return alias;
  }

  // The counter of `key`. Sorted names that begin alike come one after another, so the
  // last key's counter is kept at hand instead of being looked up for each of them.
  template <typename Count>
  static Count& counted(std::unordered_map<std::string, Count>& counters,
                        std::pair<std::string, Count*>& last, const std::string& key) {
    if (last.second == nullptr || last.first != key) {
      last.second = &counters[key];
      last.first = key;
    }
    return *last.second;
  }

  static constexpr unsigned kPowersOfTen[] = {1, 10, 100, 1000, 10000, 100000, 1000000};
  const TakenNames& taken_;
  std::unordered_map<std::string, unsigned> next_;
  std::unordered_map<std::string, size_t> widthOf_;
  std::pair<std::string, unsigned*> lastPrefix_;  // unordered_map keeps its values in place
  std::pair<std::string, size_t*> lastStem_;
  std::string key_;  // the key being looked up, kept so that its room is made once
};

// Both lists are sorted by host name, so one merge finds the names that stay and those
// that left.
void keepEarlierNames(const std::vector<std::string_view>& hosts,
                      const DosNamePairs& before, DosNamesGone& gone,
                      DosNames& names) {
  auto leave = [&gone](const DosNameGiven& given) {
    gone.insert_or_assign(std::string(given.hostName), std::string(given.dosName));
  };
  size_t next = 0;
  for (size_t i = 0; i < hosts.size() && next < before.size(); ++i) {
    while (next < before.size() && before[next].hostName < hosts[i]) leave(before[next++]);
    if (next < before.size() && before[next].hostName == hosts[i]) {
      names[i] = before[next++].dosName;
    }
  }
  while (next < before.size()) leave(before[next++]);
}

// A host name back in the directory is no longer gone, whether it gets its name or not.
void takeBackGoneNames(const std::vector<std::string_view>& hosts, DosNamesGone& gone,
                       DosNames& names, TakenNames& taken) {
  for (size_t i = 0; i < hosts.size(); ++i) {
    if (!names[i].empty()) continue;
    auto it = gone.find(std::string(hosts[i]));
    if (it == gone.end()) continue;
    if (!taken.count(it->second)) {
      names[i] = it->second;
      taken.insert(names[i]);
    }
    gone.erase(it);
  }
}

// What a folder is named around with kept aliases: those, with the shown names they
// leave free, and the shown names they override, which a caller of this process may still
// hold, so new aliases keep clear of them.
struct KeptAndShown {
  DosNamePairs given;  // sorted by host name
  std::vector<std::string_view> overridden;
};

// A shown name stays only where the kept aliases say nothing of its host name and do not
// hold the name itself. Both lists are sorted by host name, and so is the result.
KeptAndShown keptThenShown(const DosNamePairs& kept,
                           const DosNamePairs& shown) {
  std::unordered_set<std::string_view> keptNames;
  keptNames.reserve(kept.size());
  for (const auto& given : kept) keptNames.insert(given.dosName);
  KeptAndShown merged;
  size_t next = 0;
  for (const auto& given : shown) {
    while (next < kept.size() && kept[next].hostName < given.hostName) {
      merged.given.push_back(kept[next++]);
    }
    if (next < kept.size() && kept[next].hostName == given.hostName) {
      if (kept[next].dosName != given.dosName) merged.overridden.push_back(given.dosName);
      continue;
    }
    if (!keptNames.count(given.dosName)) merged.given.push_back(given);
  }
  while (next < kept.size()) merged.given.push_back(kept[next++]);
  return merged;
}

// The host name upper-cased, compared without making the copy.
bool isOwnUpperCase(std::string_view dosName, std::string_view hostName) {
  if (dosName.size() != hostName.size()) return false;
  for (size_t i = 0; i < dosName.size(); ++i) {
    if (dosName[i] != upperAscii(hostName[i])) return false;
  }
  return true;
}

}  // namespace

std::string dosUpper(std::string text) {
  for (auto& c : text) c = upperAscii(c);
  return text;
}

bool isDosNameCharacter(char c) {
  if (isAsciiAlnum(c)) return true;
  return std::any_of(kNameMarks.begin(), kNameMarks.end(),
                     [c](const NameMark& m) { return m.mark == c; });
}

bool isValidShortName(std::string_view name) {
  auto dot = name.find('.');
  auto base = name.substr(0, dot);
  if (base.empty() || base.size() > kBaseWidth || !allNameCharacters(base)) return false;
  if (dot != std::string_view::npos) {
    auto extension = name.substr(dot + 1);
    if (extension.empty() || extension.size() > kExtensionWidth) return false;
    if (!allNameCharacters(extension)) return false;
  }
  return !isDosDeviceName(name);
}

bool isDosDeviceName(std::string_view name) {
  auto base = dosUpper(std::string(name.substr(0, name.find('.'))));
  return std::find(kDeviceNames.begin(), kDeviceNames.end(), base) != kDeviceNames.end();
}

DosNames assignDosNames(const std::vector<std::string_view>& sortedHostNames) {
  DosNamesGone none;
  return assignDosNames(sortedHostNames, {}, none);
}

namespace {

// In sorted order: names of the last reading stay, names that come back take theirs,
// exact upper-case 8.3 names keep themselves, other 8.3 names take their upper-case form
// while it is free, then all the rest get aliases, clear of `reserved` too.
DosNames nameAround(const std::vector<std::string_view>& sortedHostNames,
                    const DosNamePairs& before, DosNamesGone& gone,
                    const std::vector<std::string_view>& reserved) {
  DosNames names(sortedHostNames.size());  // never moved: taken views them
  keepEarlierNames(sortedHostNames, before, gone, names);
  // A folder named as before needs nothing more, and no table of what is taken.
  if (std::none_of(names.begin(), names.end(), [](const DosName& n) { return n.empty(); })) {
    return names;
  }
  // What is taken before aliases are handed out: the names kept and given so far, those
  // of the hosts gone, and the reserved ones.
  TakenNames taken;
  for (const auto& name : names) {
    if (!name.empty()) taken.insert(name);
  }
  if (!gone.empty()) takeBackGoneNames(sortedHostNames, gone, names, taken);
  for (size_t i = 0; i < names.size(); ++i) {
    auto host = sortedHostNames[i];
    if (names[i].empty() && !hasLowerCase(host) && isValidShortName(host) &&
        !taken.count(host)) {
      names[i] = host;
      taken.insert(host);
    }
  }
  for (size_t i = 0; i < names.size(); ++i) {
    if (!names[i].empty() || !isValidShortName(sortedHostNames[i])) continue;
    auto upper = dosUpper(std::string(sortedHostNames[i]));
    if (taken.count(upper)) continue;
    names[i] = std::move(upper);
    taken.insert(names[i]);
  }
  // An 8.3 name may show its own name even when it had been an alias: a lookup by its
  // host name reaches it under any name. Aliases are handed out, so they keep clear.
  for (const auto& [host, dos] : gone) taken.insert(dos);
  for (auto name : reserved) taken.insert(name);
  AliasMaker aliases(taken);
  for (size_t i = 0; i < names.size(); ++i) {
    if (names[i].empty()) names[i] = aliases.make(sortedHostNames[i]);
  }
  return names;
}

}  // namespace

DosNames assignDosNames(const std::vector<std::string_view>& sortedHostNames,
                        const DosNamePairs& before,
                        DosNamesGone& gone) {
  return nameAround(sortedHostNames, before, gone, {});
}

DosNames assignKeptDosNames(const std::vector<std::string_view>& sortedHostNames,
                            const DosNamePairs& kept,
                            const DosNamePairs& shown) {
  DosNamesGone missing;  // names of this computation only: they reserve their aliases
  if (shown.empty()) return assignDosNames(sortedHostNames, kept, missing);
  auto around = keptThenShown(kept, shown);
  return nameAround(sortedHostNames, around.given, missing, around.overridden);
}

namespace {

// BASE~N or BASE~N.EXT, as AliasMaker makes every alias.
bool isMadeAlias(std::string_view alias) {
  auto base = alias.substr(0, alias.find('.'));
  auto tilde = base.rfind('~');
  if (tilde == std::string_view::npos || tilde == 0 || tilde + 1 == base.size()) return false;
  return std::all_of(base.begin() + tilde + 1, base.end(),
                     [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

// The 8.3 host names are few in a folder of long names, and none among a kept list's own
// host names matter: only their upper-case forms are looked up.
bool keptAliasClaimsShortName(const std::vector<std::string_view>& sortedHostNames,
                              const DosNamePairs& kept) {
  bool anyMadeUp = false;
  for (const auto& given : kept) anyMadeUp = anyMadeUp || !isMadeAlias(given.dosName);
  if (!anyMadeUp) return false;
  std::vector<std::pair<std::string, std::string_view>> shortNames;  // upper case, host
  for (auto host : sortedHostNames) {
    if (host.size() <= 12 && isValidShortName(host)) {
      shortNames.emplace_back(dosUpper(std::string(host)), host);
    }
  }
  if (shortNames.empty()) return false;
  std::sort(shortNames.begin(), shortNames.end());
  for (const auto& given : kept) {
    if (isMadeAlias(given.dosName)) continue;
    auto alias = dosUpper(std::string(given.dosName));
    auto at = std::lower_bound(shortNames.begin(), shortNames.end(), alias,
                               [](const auto& entry, const std::string& name) {
                                 return entry.first < name;
                               });
    for (; at != shortNames.end() && at->first == alias; ++at) {
      if (at->second != given.hostName) return true;
    }
  }
  return false;
}

DosNamePairs aliasesAmong(const std::vector<std::string_view>& sortedHostNames,
                          const DosNames& dosNames) {
  size_t pairs = 0;
  size_t bytes = 0;
  for (size_t i = 0; i < sortedHostNames.size(); ++i) {
    if (isOwnUpperCase(dosNames[i], sortedHostNames[i])) continue;
    ++pairs;
    bytes += sortedHostNames[i].size() + dosNames[i].size();
  }
  DosNamePairs aliases;
  aliases.reserve(pairs, bytes);
  for (size_t i = 0; i < sortedHostNames.size(); ++i) {
    if (!isOwnUpperCase(dosNames[i], sortedHostNames[i])) {
      aliases.push_back({sortedHostNames[i], dosNames[i]});
    }
  }
  return aliases;
}

bool sameAliasesAmong(const std::vector<std::string_view>& sortedHostNames,
                      const DosNames& dosNames,
                      const DosNamePairs& kept) {
  size_t next = 0;
  for (size_t i = 0; i < sortedHostNames.size(); ++i) {
    if (isOwnUpperCase(dosNames[i], sortedHostNames[i])) continue;
    if (next == kept.size() || kept[next].hostName != sortedHostNames[i] ||
        kept[next].dosName != dosNames[i]) {
      return false;
    }
    ++next;
  }
  return next == kept.size();
}

}  // namespace zem
