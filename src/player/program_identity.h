// Which player a run is: told by the name the program was started under.
#pragma once

#include <string>

#include "player/decoder.h"

namespace zem {

struct ProgramIdentity {
  std::string name;  // "ZEM", "ZEM32", "VOK"
  Engine engine;
};

// From argv[0]: its last path component, without extension, in any case.
ProgramIdentity identifyProgram(const std::string& argv0);

// The decoding library and its version, for the screen.
std::string engineDescription(Engine engine);

}  // namespace zem
