// Program arguments as a Linux user types them: a host path of an existing folder
// (/home/ann/mods, ./mods, mods/, ../x) becomes its DOS path, so the shell's own command
// tail only ever sees DOS paths. Options (-ns, /?, /h, /ns), DOS paths and anything that
// is not an existing host folder are left as they are.
#pragma once

#include <string>

#include "platform/dos_file_system.h"

namespace zem {

std::string hostArgumentToDos(const std::string& arg, DosFileSystem& fileSystem);

}  // namespace zem
