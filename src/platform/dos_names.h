// DOS names of host entries. A host name that is already a safe 8.3 name is shown
// upper-cased; every other name gets a short alias (MYFAVO~1.MOD) made of the first valid
// characters of its base, "~n" and the first three of its last extension. Names are
// decided for a whole directory at once. The first reading goes by the sorted host names,
// so an unchanged directory gives the same names in every process; a reading after a
// change keeps every name the last reading gave, so a name a caller holds never moves to
// another file.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace zem {

// ASCII upper case; other bytes are left alone.
std::string dosUpper(std::string text);

// A character a kept 8.3 name may hold: letters, digits and the few marks that neither
// DOS nor our command lines treat specially ($ stays for VORIREVA.$$2).
bool isDosNameCharacter(char c);

// 1 to 8 name characters, optionally a dot and 1 to 3 more, and not a device name.
bool isValidShortName(const std::string& name);

// CON, PRN, AUX, NUL, COM1-9, LPT1-9 and CLOCK$, with any extension: DOS takes them for
// devices, so no file may be known by them.
bool isDosDeviceName(const std::string& name);

// The DOS name of each host name of one directory, index for index. The host names must
// be sorted and distinct; the result names are distinct ignoring case.
std::vector<std::string> assignDosNames(const std::vector<std::string>& sortedHostNames);

// One name an earlier reading gave.
struct DosNameGiven {
  std::string_view hostName;
  std::string_view dosName;
};

// The DOS names of host names that have left a directory, by host name.
using DosNamesGone = std::unordered_map<std::string, std::string>;

// The same for a directory read again. Host names of `before` (the last reading, sorted by
// host name) keep their DOS names; a host name in `gone` takes its old name back while no
// one holds it. The others are named as above around the names in use, and no alias is
// one that `gone` holds: a caller may still mean the file that left. The names of
// `before` missing now move into `gone`.
std::vector<std::string> assignDosNames(const std::vector<std::string>& sortedHostNames,
                                        const std::vector<DosNameGiven>& before,
                                        DosNamesGone& gone);

}  // namespace zem
