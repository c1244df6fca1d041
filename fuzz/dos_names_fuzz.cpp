// Fuzz target: the DOS names of up to three readings of one directory, named by one
// process on its own and by two processes sharing kept aliases. Every name is a valid
// 8.3 name, the names of a reading are distinct ignoring case, an upper-case 8.3 host name
// shows as itself at the first reading, a host name that stays keeps its name, and no new
// alias is one that a file which left had, or one a process showed for a file that the
// kept aliases name otherwise. Input: the readings separated by NUL bytes,
// each a list of host names separated by "/", the two bytes no host name holds.
#include <algorithm>
#include <map>
#include <string>
#include <unordered_set>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "platform/dos_names.h"

namespace {

using namespace zem;
using fuzz::check;

using Names = std::vector<std::string>;
using Given = DosNamePairs;

constexpr size_t kReadings = 3;

Names hostNamesOf(const std::string& reading) {
  Names names = fuzz::splitAt(reading, '/');
  names.erase(std::remove(names.begin(), names.end(), std::string()), names.end());
  std::sort(names.begin(), names.end());
  names.erase(std::unique(names.begin(), names.end()), names.end());
  return names;
}

std::vector<std::string_view> views(const Names& names) { return {names.begin(), names.end()}; }
Names strings(const DosNames& names) { return {names.begin(), names.end()}; }
DosNames dosNamesOf(const Names& names) { return {names.begin(), names.end()}; }

Given givenNames(const Names& hosts, const Names& names) {
  Given given;
  for (size_t i = 0; i < hosts.size(); ++i) given.push_back({hosts[i], names[i]});
  return given;
}

// A name other than the host's own upper-cased.
bool isAlias(const std::string& host, const std::string& name) { return name != dosUpper(host); }

void checkReading(const Names& hosts, const Names& names) {
  check(names.size() == hosts.size(), "one DOS name per host name");
  std::unordered_set<std::string> seen;
  for (const auto& name : names) {
    check(isValidShortName(name), "every DOS name is a valid 8.3 name");
    check(seen.insert(dosUpper(name)).second, "DOS names are distinct ignoring case");
  }
}

void checkFirstReading(const Names& hosts, const Names& names) {
  for (size_t i = 0; i < hosts.size(); ++i) {
    if (isValidShortName(hosts[i]) && !isAlias(hosts[i], hosts[i])) {
      check(names[i] == hosts[i], "an upper-case 8.3 host name shows as itself");
    }
  }
}

// `before` is sorted by host name, as the readings are.
void checkKept(const Given& before, const Names& hosts, const Names& names) {
  for (const DosNameGiven& given : before) {
    auto at = std::lower_bound(hosts.begin(), hosts.end(), given.hostName);
    if (at == hosts.end() || *at != given.hostName) continue;
    check(names[static_cast<size_t>(at - hosts.begin())] == given.dosName,
          "a host name that stays keeps its DOS name");
  }
}

// Without kept aliases: no alias is one a file that left had, unless it is that file back.
void checkGoneNotReused(const Names& hosts, const Names& names, const Given& before,
                        const DosNamesGone& goneBefore) {
  std::map<std::string, std::string> given;
  for (const auto& entry : before) given.emplace(entry.hostName, entry.dosName);
  for (const auto& [host, name] : goneBefore) given.emplace(host, name);
  std::unordered_set<std::string> goneNames;
  for (const auto& [host, name] : goneBefore) goneNames.insert(name);
  for (size_t i = 0; i < hosts.size(); ++i) {
    if (!isAlias(hosts[i], names[i])) continue;
    auto own = given.find(hosts[i]);
    if (own != given.end() && own->second == names[i]) continue;
    check(!goneNames.count(names[i]), "no new alias is one a file that left had");
  }
}

// With kept aliases: a new alias is none that the kept or shown names give a file missing
// from this reading, nor one shown for a file the kept aliases name otherwise.
void checkMissingNotReused(const Names& hosts, const Names& names, const Given& kept,
                           const Given& shown) {
  std::map<std::string, std::string> own;  // what kept, else shown, gave each host
  for (const auto& entry : kept) own.emplace(entry.hostName, entry.dosName);
  for (const auto& entry : shown) own.emplace(entry.hostName, entry.dosName);
  std::unordered_set<std::string> missingNames;
  for (const Given* list : {&kept, &shown}) {
    for (const auto& entry : *list) {
      if (!std::binary_search(hosts.begin(), hosts.end(), entry.hostName)) {
        missingNames.emplace(entry.dosName);
      }
    }
  }
  std::unordered_set<std::string> overriddenNames;
  for (const auto& entry : shown) {
    auto given = own.find(std::string(entry.hostName));
    if (given->second != entry.dosName) overriddenNames.emplace(entry.dosName);
  }
  for (size_t i = 0; i < hosts.size(); ++i) {
    if (!isAlias(hosts[i], names[i])) continue;
    auto given = own.find(hosts[i]);
    if (given != own.end() && given->second == names[i]) continue;
    check(!missingNames.count(names[i]), "no new alias is one a missing file had");
    check(!overriddenNames.count(names[i]), "no new alias is one shown for a file kept otherwise");
  }
}

// One process, each reading named around the one before.
void checkOwnNaming(const std::vector<Names>& hosts) {
  Names earlier = strings(assignDosNames(views(hosts[0])));
  checkReading(hosts[0], earlier);
  checkFirstReading(hosts[0], earlier);
  DosNamesGone gone;
  for (size_t k = 1; k < hosts.size(); ++k) {
    const Given before = givenNames(hosts[k - 1], earlier);
    const DosNamesGone goneBefore = gone;
    Names names = strings(assignDosNames(views(hosts[k]), before, gone));
    checkReading(hosts[k], names);
    checkKept(before, hosts[k], names);
    checkGoneNotReused(hosts[k], names, before, goneBefore);
    earlier = std::move(names);
  }
}

// Process A names readings 0 and 2, process B reading 1; each keeps what it named.
void checkKeptNaming(const std::vector<Names>& hosts) {
  std::vector<Names> names;
  names.reserve(hosts.size());
  Given kept;
  for (size_t k = 0; k < hosts.size(); ++k) {
    const Given shown = k == 2 ? givenNames(hosts[0], names[0]) : Given{};
    names.push_back(strings(assignKeptDosNames(views(hosts[k]), kept, shown)));
    checkReading(hosts[k], names[k]);
    if (k == 0) checkFirstReading(hosts[k], names[k]);
    checkKept(kept, hosts[k], names[k]);
    checkMissingNotReused(hosts[k], names[k], kept, shown);
    kept = aliasesAmong(views(hosts[k]), dosNamesOf(names[k]));
    check(strings(assignKeptDosNames(views(hosts[k]), kept, {})) == names[k],
          "a fresh process names an unchanged folder alike");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  std::vector<std::string> readings = fuzz::splitAt(bytes, '\0');
  readings.resize(std::min(readings.size(), kReadings));
  std::vector<Names> hosts;
  for (const auto& reading : readings) hosts.push_back(hostNamesOf(reading));
  checkOwnNaming(hosts);
  checkKeptNaming(hosts);
  return 0;
}
