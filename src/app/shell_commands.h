// The shell's command runner: the interpreter, with the terminal handed over to a
// command only while it writes or runs a program, so silent commands (the directory
// test, DEL VORIREVA.$$?) leave the screen alone.
#pragma once

#include <string>

#include "console/console.h"
#include "console/primitives.h"
#include "platform/command_runner.h"
#include "platform/dos_file_system.h"
#include "platform/interpreter.h"

namespace zem {

class ConsoleTerminalHost : public TerminalHost {
 public:
  explicit ConsoleTerminalHost(Console& console) : console_(console) {}
  void beginTerminalUse() override { console_.suspend(); }
  void endTerminalUse() override { console_.resume(); }
  void setRows(int rows) override { console_.setRows(rows); }
  int rows() const override { return console_.rows(); }
  void holdFailedOutput() override { console_.holdProgramOutput(kPressAnyKeyToReturn); }

 private:
  Console& console_;
};

class ShellInterpreter : public CommandRunner {
 public:
  ShellInterpreter(DosFileSystem& files, Console& console)
      : host_(console), interpreter_(files, host_) {}
  int runCommand(const std::string& line) override { return interpreter_.runCommand(line); }
  int runCommandHeld(const std::string& line) override {
    return interpreter_.runCommandHeld(line);
  }

 private:
  ConsoleTerminalHost host_;
  Interpreter interpreter_;
};

}  // namespace zem
