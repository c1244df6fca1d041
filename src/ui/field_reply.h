// Replies typed into a value field of the settings panel. The echo of a long reply runs
// past the field, over the frame and onto the rows below; once the reply is in, what lay
// beyond the field is put back, so the panel shows the reply cut at its field.
#pragma once

#include <cstdint>
#include <string>

#include "console/console.h"

namespace zem {

// Reads at (row, column) in the current colours.
std::string readFieldText(Console& console, int row, int column, int cells);

// As readInteger, and a number outside low..high is refused the same way: "Redo from
// start" stands at the reply's place until the next key, which starts the new reply.
int16_t readFieldInteger(Console& console, int row, int column, int cells, int16_t low,
                         int16_t high);

}  // namespace zem
