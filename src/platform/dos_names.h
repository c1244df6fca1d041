// DOS names of host entries. A host name that is already a safe 8.3 name is shown
// upper-cased; every other name gets a short alias (MYFAVO~1.MOD) made of the first valid
// characters of its base, "~n" and the first three of its last extension. Names are
// decided for a whole directory at once, in two ways. With the aliases every process
// keeps (the alias store), kept aliases stay with their host names, 8.3 names show as
// themselves where no kept alias holds them, and the rest get new aliases, which are then
// kept: the names of a folder are the same in every process for as long as its files
// are. Without it, the first reading goes by the sorted host names, so an unchanged
// directory gives the same names in every process, and a reading after a change keeps
// every name the last reading gave, so a name a caller holds never moves to another file
// within the process.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/dos_name.h"
#include "platform/dos_name_pairs.h"

namespace zem {

// ASCII upper case; other bytes are left alone.
std::string dosUpper(std::string text);

// A character a kept 8.3 name may hold: letters, digits and the few marks that neither
// DOS nor our command lines treat specially ($ stays for VORIREVA.$$2).
bool isDosNameCharacter(char c);

// 1 to 8 name characters, optionally a dot and 1 to 3 more, and not a device name.
bool isValidShortName(std::string_view name);

// CON, PRN, AUX, NUL, COM1-9, LPT1-9 and CLOCK$, with any extension: DOS takes them for
// devices, so no file may be known by them.
bool isDosDeviceName(std::string_view name);

// The DOS name of each host name of one directory, index for index. The host names must
// be sorted and distinct; the result names are distinct ignoring case.
DosNames assignDosNames(const std::vector<std::string_view>& sortedHostNames);

// The DOS names of host names that have left a directory, by host name.
using DosNamesGone = std::unordered_map<std::string, std::string>;

// The same for a directory read again. Host names of `before` (the last reading, sorted by
// host name) keep their DOS names; a host name in `gone` takes its old name back while no
// one holds it. The others are named as above around the names in use, and no alias is
// one that `gone` holds: a caller may still mean the file that left. The names of
// `before` missing now move into `gone`.
DosNames assignDosNames(const std::vector<std::string_view>& sortedHostNames,
                        const DosNamePairs& before,
                        DosNamesGone& gone);

// The same around the aliases kept for the directory (`kept`, sorted by host name): they
// stay with their host names, and what this process showed at its last reading (`shown`,
// sorted, may be empty) stays where the kept aliases leave it free. No new alias repeats
// a kept or shown one whose host name is missing from this reading, nor a shown one the
// kept aliases override: a caller of this process may still hold it.
DosNames assignKeptDosNames(const std::vector<std::string_view>& sortedHostNames,
                            const DosNamePairs& kept,
                            const DosNamePairs& shown);

// True when a kept alias (`kept`, sorted by host name) that is not in the form aliases
// are made in (BASE~N.EXT) is the 8.3 name of another of the host names: no such alias
// was ever handed out, so the record is damaged, and believed it would take the real
// file's own name from it. An alias of that form stays with its file even when a real
// file of that name is added later, as an alias given names its file for good.
bool keptAliasClaimsShortName(const std::vector<std::string_view>& sortedHostNames,
                              const DosNamePairs& kept);

// The names that are aliases, with their host names: all but the 8.3 names shown as
// themselves upper-cased. What a directory keeps once it is named.
DosNamePairs aliasesAmong(const std::vector<std::string_view>& sortedHostNames,
                          const DosNames& dosNames);

// True when the aliases among the names are exactly `kept` (sorted by host name), without
// making the list.
bool sameAliasesAmong(const std::vector<std::string_view>& sortedHostNames,
                      const DosNames& dosNames,
                      const DosNamePairs& kept);

}  // namespace zem
