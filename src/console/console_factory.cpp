// Chooses the console backend from the environment.
#include "console/console_factory.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>

#include "console/headless_backend.h"
#include "console/terminal_backend.h"
#include "console/terminal_setup.h"

namespace zem {

namespace {

// Picks the backend from the environment and builds the Console around it. A non-empty
// VORIREVA_KEYS leads to makeHeadless, which reads and parses the script and sets the backend to
// the place takePlace returns; otherwise a TerminalBackend on stdin and stdout is made. A script
// that cannot be read or parsed ends in badKeyScript, which exits the process, so its callers
// carry no failure result.
[[noreturn]] void badKeyScript(const std::string& why) {
  std::fprintf(stderr, "VORIREVA_KEYS: %s\n", why.c_str());
  std::exit(kBadKeyScriptStatus);
}

// Where the last run left the script, read once: the file is removed either way.
ScriptPlace takePlace(const std::string& placePath, bool continueScript) {
  ScriptPlace place;
  if (continueScript) {
    std::ifstream file(placePath);
    // Both numbers or neither: when the second cannot be read, the half-filled place goes back to
    // its default.
    if (!(file >> place.next >> place.dumps)) place = ScriptPlace{};
  }
  // A fresh run removes the file too, so a place left by an earlier run cannot be taken up by a
  // later one.
  std::remove(placePath.c_str());
  return place;
}

std::unique_ptr<ConsoleBackend> makeHeadless(const char* keysPath, bool continueScript) {
  std::ifstream file(keysPath, std::ios::binary);
  if (!file) badKeyScript(std::string("cannot read ") + keysPath);
  std::ostringstream text;
  text << file.rdbuf();
  std::string error;
  auto script = parseKeyScript(text.str(), error);
  if (!script) badKeyScript(error);
  const char* screen = std::getenv("VORIREVA_SCREEN");
  std::string placePath = std::string(keysPath) + ".place";
  auto backend = std::make_unique<HeadlessBackend>(std::move(*script), screen ? screen : "");
  backend->continueAt(takePlace(placePath, continueScript), placePath);
  return backend;
}

// Set but empty counts as unset, the same test makeConsole applies; the two must agree.
bool keyScriptNamed() {
  const char* keys = std::getenv("VORIREVA_KEYS");
  return keys && *keys;
}

}  // namespace

bool noTerminalToDrawIn() {
  // A scripted run draws in no terminal, so this comes before TERM and the descriptors are looked
  // at.
  if (keyScriptNamed()) return false;
  const char* term = std::getenv("TERM");
  if (!term || !*term || std::string_view(term) == "dumb") return true;
  return !isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO);
}

std::unique_ptr<Console> makeConsole(bool continueScript) {
  const char* keys = std::getenv("VORIREVA_KEYS");
  if (keys && *keys) return std::make_unique<Console>(makeHeadless(keys, continueScript));
  return std::make_unique<Console>(std::make_unique<TerminalBackend>(
      STDIN_FILENO, STDOUT_FILENO, terminalSetupFromEnvironment(continueScript)));
}

}  // namespace zem
