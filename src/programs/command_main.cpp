// COMMAND.COM: "/C line" runs one line and ends with its error level; without arguments,
// the interactive prompt.
#include <string>
#include <vector>

#include "platform/dos_file_system.h"
#include "platform/interpreter.h"
#include "platform/quoting.h"

namespace {

// The line of "/C line". A line handed over as one argument is taken as written; a line
// in several arguments is rejoined with each one quoted, so it reads back as the same
// words and no argument can add a pipe or a redirection of its own.
bool oneLine(int argc, char** argv, std::string& line) {
  if (argc < 2) return false;
  std::string first = argv[1];
  if (first.size() < 2 || first[0] != '/' || (first[1] != 'C' && first[1] != 'c')) return false;
  std::vector<std::string> words;
  if (first.size() > 2) words.push_back(first.substr(2));
  for (int i = 2; i < argc; ++i) words.emplace_back(argv[i]);
  if (words.size() == 1) {
    line = words[0];
    return true;
  }
  line.clear();
  for (const auto& word : words) {
    if (!line.empty()) line += ' ';
    line += zem::quotePattern(word);
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  zem::DosFileSystem files;
  zem::PlainTerminalHost terminal;
  zem::Interpreter interpreter(files, terminal, zem::InterpreterOptions{true});
  std::string line;
  if (!oneLine(argc, argv, line)) {
    interpreter.runPrompt(0, 1);
    return 0;
  }
  // Its caller learns how the line went, as from a DOS error level.
  interpreter.runLine(line, 0, 1);
  return interpreter.errorLevel();
}
