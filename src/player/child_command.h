// A program the player starts and keeps playing beside: the -w command run through
// COMMAND.COM. While it runs it owns the terminal, and Ctrl-C reaches it alone.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace zem {

class ChildCommand {
 public:
  ChildCommand();
  ~ChildCommand();

  // False, with a message, when it cannot start.
  bool start(const std::filesystem::path& program, const std::vector<std::string>& argv, std::string& error);
  // True while the child runs; collects it once it has ended.
  bool running();

 private:
  void restoreSignals();

  int pid_ = -1;
  bool signalsSaved_ = false;
  struct SavedSignals;
  std::unique_ptr<SavedSignals> saved_;
};

// COMMAND.COM's arguments for the -w text: the line after /C, or the prompt when empty.
std::vector<std::string> commandArguments(const std::string& command);

}  // namespace zem
