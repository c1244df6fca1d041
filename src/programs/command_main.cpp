// COMMAND.COM: "/C line" runs one line; without arguments, the interactive prompt.
#include <string>

#include "platform/dos_file_system.h"
#include "platform/interpreter.h"

namespace {

// The line of "/C line": the text after /C and the further arguments, joined with blanks.
bool oneLine(int argc, char** argv, std::string& line) {
  if (argc < 2) return false;
  std::string first = argv[1];
  if (first.size() < 2 || first[0] != '/' || (first[1] != 'C' && first[1] != 'c')) return false;
  line = first.substr(2);
  for (int i = 2; i < argc; ++i) line += (line.empty() ? "" : " ") + std::string(argv[i]);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  zem::DosFileSystem files;
  zem::PlainTerminalHost terminal;
  zem::Interpreter interpreter(files, terminal, zem::InterpreterOptions{true});
  std::string line;
  if (oneLine(argc, argv, line)) interpreter.runLine(line, 0, 1);
  else interpreter.runPrompt(0, 1);
  return 0;
}
