// The DOS archivers PKUNZIP, ARJ and LHA, which have no file of their own here: each line
// is carried out by the matching Debian program. Whatever an archive holds, only its
// plain files land in the target directory, flat, and nothing is written outside it.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/dos_file_system.h"
#include "platform/programs.h"

namespace zem {

// True for a command word that names one of the archivers (PKUNZIP, ARJ, LHA, with or
// without .EXE, any case).
bool isArchiverName(const std::string& word);

// Runs an archiver line given as its words ("PKUNZIP archive dir", "ARJ e archive dir",
// "LHA e archive dir"). Messages go through `say`; what the tool itself writes names the
// archive and the target as the line gave them. Gives the tool's wait status as
// runProgram does, -1 when the line was refused or the tool could not run.
int runArchiver(DosFileSystem& files, const std::vector<std::string>& words, ProgramIo io,
                 const std::function<void(const std::string&)>& say);

// Removes the staging folders that extractions into `directory` left when the process
// running them ended before they were done; those of running processes stay. Nothing
// when `directory` is a link.
void removeEndedExtractions(const std::filesystem::path& directory);

}  // namespace zem
