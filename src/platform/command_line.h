// One DOS command line taken apart: an optional leading "@", stages joined by "|", each
// stage with its words and its redirections (> file, >> file, < file). Double quotes group
// a word and are removed from it; within quotes "" stands for one double quote.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace zem {

struct CommandWord {
  std::string text;    // without its quotes
  size_t rawEnd = 0;   // where the word ends in the stage's raw text
  // A * or ? stood inside quotes: the word names one file and is never a pattern.
  bool quotedWildcard = false;
};

struct Redirection {
  enum class Kind { Output, Append, Input };
  Kind kind = Kind::Output;
  std::string target;  // a DOS path or NUL
};

struct CommandStage {
  std::string raw;  // the stage's text without its redirections, quotes kept
  std::vector<CommandWord> words;
  std::vector<Redirection> redirections;
};

struct CommandLine {
  bool silent = false;  // began with "@"
  std::vector<CommandStage> stages;  // empty for a blank line
  bool syntaxError = false;  // an empty stage around "|" or a redirection without target
};

CommandLine parseCommandLine(const std::string& line);

// The words of a text, split at blanks and tabs outside double quotes.
std::vector<CommandWord> splitWords(const std::string& raw);

}  // namespace zem
