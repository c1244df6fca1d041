// The branches of the later module formats, known by their whole extension.
#pragma once

#include <string_view>

#include "songinfo/module_formats.h"

namespace zem {

// The branch for a later format's extension; none for any other name.
const FormatBranch* laterFormatBranchFor(std::string_view fileName);

}  // namespace zem
