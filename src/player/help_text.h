// The player's help: every key, what D runs, the options that do nothing on this machine,
// the output, the engine and how it mixes. Shown in place of the lists until the next key.
#pragma once

#include <string>
#include <vector>

#include "player/player_options.h"

namespace zem {

struct HelpFacts {
  std::string engineName;
  std::string outputText;
  PlayerOptions options;
};

struct HelpLine {
  std::string key;   // empty for a line of text alone
  std::string text;
};

std::vector<HelpLine> helpLines(const HelpFacts& facts);

}  // namespace zem
