// Program arguments as a Linux user types them: a host path of an existing folder
// (/home/ann/mods, ./mods, mods/, ../x) becomes its DOS path, so the shell's own command
// tail only ever sees DOS paths. A word is a host path when it names an existing host
// entry or holds a "/" after its first character. Options (-ns, /?, /h, /ns, and a
// single /word that names nothing) and DOS paths are left as they are.
#pragma once

#include <optional>
#include <string>

#include "platform/dos_file_system.h"

namespace zem {

// The word for the command tail; nothing for a host path that names no folder the DOS
// drives reach (a file, nothing at all, a folder outside every drive).
std::optional<std::string> hostArgumentToDos(const std::string& arg, DosFileSystem& fileSystem);

// A reply typed at a prompt, where a bare word is DOS: the host path it names when it
// begins "/", "~" (alone or "~/"), "./" or "../", or is "." or "..", with "~" standing for
// $HOME; nothing for any other text. See FileSystem::hostFolderAsDos.
std::optional<std::string> typedHostPath(const std::string& typed);

}  // namespace zem
