// The table of module formats the shell recognises, chosen by a file's extension, and
// the reading of one module's name and figures from its bytes.
#pragma once

#include <cstddef>
#include <string_view>

#include "songinfo/module_bytes.h"
#include "songinfo/module_stats.h"

namespace zem {

struct FormatBranch {
  std::string_view extensions[2];  // the last three characters of the file name
  size_t headerBytes;              // the first bytes to read when the file is opened
  // Writes the format's name and figures; the used instruments are counted afterwards.
  void (*fill)(ModuleBytes& bytes, std::string_view fileName, ModuleStats& stats);
};

// The branch for the file name's extension, compared in upper case; none for any other
// extension, archives included.
const FormatBranch* formatBranchFor(std::string_view fileName);

// The branch's name and figures, and the count of instrument records in use.
ModuleStats identifyBytes(const FormatBranch& branch, std::string_view fileName,
                          ModuleBytes& bytes);

}  // namespace zem
