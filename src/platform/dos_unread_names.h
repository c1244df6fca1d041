// The DOS name of one subfolder of a folder this process has not read, told without
// reading that folder, so that walking through a crowded parent costs no more than
// walking through an empty one. A kept alias is the name of its host name; an 8.3 host
// name is its own upper-case form when no other entry of the folder can claim that name
// (no alias is ever an 8.3 name without "~", and only a case variant of the host name,
// or the upper-case form itself, could be named alike). Anything else, such as a name
// that needs a new alias, is left to a reading of the whole folder.
#pragma once

#include <optional>
#include <string>

#include "platform/alias_store.h"

namespace zem {

// The DOS name of the subfolder `hostName` of `hostDirectory`, or nothing when only a
// reading of the folder can tell.
std::optional<std::string> unreadSubfolderName(const std::string& hostDirectory,
                                               const std::string& hostName, AliasStore& store);

// The host name of the subfolder whose DOS name is `dosName` (in any case), or nothing
// when only a reading of the folder can tell.
std::optional<std::string> unreadSubfolderHost(const std::string& hostDirectory,
                                               const std::string& dosName, AliasStore& store);

}  // namespace zem
