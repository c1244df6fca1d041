// Test fixture for the interpreter: drive C: is a fresh temporary folder, which is also
// the working directory, and every line runs with its input and output in files.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <set>
#include <string>

#include "platform/dos_file_system.h"
#include "platform/interpreter.h"
#include "testing/temp_dir.h"

namespace zem::testing {

class RecordingTerminal : public TerminalHost {
 public:
  void beginTerminalUse() override { ++begun; }
  void endTerminalUse() override { ++ended; }
  void setRows(int rows) override { this->rows = rows; }
  int begun = 0, ended = 0, rows = 0;
};

// A temporary file holding `bytes`, read from its start.
inline std::FILE* fileWith(const std::string& bytes) {
  std::FILE* file = std::tmpfile();
  std::fwrite(bytes.data(), 1, bytes.size(), file);
  std::fflush(file);
  std::rewind(file);
  return file;
}

inline std::string readAll(std::FILE* file) {
  std::fflush(file);
  std::rewind(file);
  std::string text;
  char buffer[4096];
  size_t got;
  while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) text.append(buffer, got);
  return text;
}

class InterpreterTest : public ::testing::Test {
 protected:
  InterpreterTest()
      : previous_(std::filesystem::current_path()),
        files({{'C', root.path()}}),
        interpreter(files, terminal) {
    std::filesystem::current_path(root.path());
  }
  ~InterpreterTest() override { std::filesystem::current_path(previous_); }

  // Runs one line with `input` as its standard input; what it wrote.
  std::string run(const std::string& line, const std::string& input = "") {
    std::FILE* in = fileWith(input);
    std::FILE* out = std::tmpfile();
    interpreter.runLine(line, fileno(in), fileno(out));
    std::string text = readAll(out);
    std::fclose(in);
    std::fclose(out);
    return text;
  }

  bool exists(const std::string& relative) const {
    return std::filesystem::exists(root.path() / relative);
  }

  // Every host path below the root, relative to it.
  std::set<std::string> tree() const {
    std::set<std::string> paths;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root.path()))
      paths.insert(std::filesystem::relative(entry.path(), root.path()).string());
    return paths;
  }

 private:
  std::filesystem::path previous_;

 protected:
  TempDir root;
  DosFileSystem files;
  RecordingTerminal terminal;
  Interpreter interpreter;
};

}  // namespace zem::testing
