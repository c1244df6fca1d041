// The three names of the player and the engine behind each.
#include "player/program_identity.h"

#include <libopenmpt/libopenmpt.hpp>
#include <xmp.h>

#include <algorithm>
#include <array>
#include <cctype>

namespace zem {
namespace {

// The program's names; any other name is the main player.
const std::array<ProgramIdentity, 3> kPrograms = {{
    {"ZEM", Engine::OpenMpt},       // 16-bit output
    {"ZEM32", Engine::OpenMptFloat},  // 32-bit float output
    {"VOK", Engine::Xmp},           // the second engine
}};

std::string baseName(const std::string& path) {
  size_t slash = path.find_last_of("/\\");
  std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  name = name.substr(0, name.find('.'));
  std::transform(name.begin(), name.end(), name.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return name;
}

}  // namespace

ProgramIdentity identifyProgram(const std::string& argv0) {
  std::string name = baseName(argv0);
  for (const ProgramIdentity& program : kPrograms)
    if (program.name == name) return program;
  return kPrograms[0];
}

std::string engineDescription(Engine engine) {
  if (engine == Engine::Xmp) return std::string("libxmp ") + xmp_version;
  return "libopenmpt " + openmpt::string::get("library_version");
}

}  // namespace zem
