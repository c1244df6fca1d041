// ZEM.EXE, ZEM32.EXE and VOK.EXE: one program that tells its engine from the name it was
// started under. It plays to the sound device with its own screen, or renders to a WAV
// file or to nothing when ZEM_OUTPUT says so.
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <random>

#include "console/console_factory.h"
#include "platform/dos_file_system.h"
#include "platform/programs.h"
#include "player/child_command.h"
#include "player/failure_pause.h"
#include "player/player.h"
#include "player/player_screen.h"
#include "player/program_identity.h"
#include "player/text_report.h"

namespace {

constexpr int kUsageError = 2;

// The rows the launch asked for (VORIREVA_ROWS, set by MODE or the shell), as far as the
// terminal holds them; without a request, the largest screen height that fits.
int terminalRows() {
  int fits = 25;
  winsize size{};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0) {
    for (int rows : {50, 43})
      if (size.ws_row >= rows && fits == 25) fits = rows;
  }
  const char* asked = std::getenv(zem::kRowsVariable);
  int requested = asked ? std::atoi(asked) : 0;
  if (requested == 25 || requested == 43 || requested == 50) return std::min(requested, fits);
  return fits;
}

std::optional<double> secondsLimit(const char* text, bool& valid) {
  valid = true;
  if (!text || !*text) return std::nullopt;
  char* end = nullptr;
  double seconds = std::strtod(text, &end);
  valid = *end == '\0' && seconds > 0;
  return seconds;
}

std::string effectName(const zem::PlayerSetup& setup) {
  auto found = setup.effects.find(setup.options.effect);
  return found == setup.effects.end() ? std::string() : found->second.name;
}

int playLive(zem::PlayerSetup& setup, zem::DosFileSystem& files, zem::AudioOutput& output,
             const zem::ProgramIdentity& program) {
  std::vector<std::string> messages;
  int status = 0;
  {
    std::unique_ptr<zem::Console> console = zem::makeConsole();
    console->setRows(terminalRows());
    zem::PlayerScreen screen(*console, {program.name, zem::engineDescription(program.engine),
                                        zem::Player::outputFormat(setup), effectName(setup), setup.options});
    zem::ChildCommand child;
    screen.setCommand(
        [&](std::string& error) {
          std::optional<std::filesystem::path> interpreter = files.hostPath("COMMAND.COM");
          if (!interpreter) {
            error = "COMMAND.COM is not in the current directory";
            return false;
          }
          return child.start(*interpreter, zem::commandArguments(setup.options.command), error);
        },
        [&] { return child.running(); });
    zem::Player player(setup, files, output, screen);
    player.setCommandStarter([&] { screen.runCommand(); });
    status = player.run();
    messages = screen.messages();
    // An empty screen with the cursor at the top: whatever follows starts on a clean line.
    console->setColours(7, 0);
    console->clear();
    console->flush();
  }
  // Left on the terminal once it is given back, as the launch screen shows them.
  for (const std::string& message : messages) std::cerr << program.name << ": " << message << '\n';
  return status;
}

}  // namespace

int play(int argc, char** argv) {
  const zem::ProgramIdentity program = zem::identifyProgram(argc > 0 ? argv[0] : "ZEM");
  zem::ParsedOptions parsed = zem::parsePlayerOptions(std::vector<std::string>(argv + 1, argv + argc));
  if (!parsed.options) {
    std::cerr << program.name << ": " << parsed.error << '\n';
    return kUsageError;
  }
  zem::PlayerSetup setup;
  setup.engine = program.engine;
  setup.options = *parsed.options;
  setup.seed = std::random_device{}();
  bool validSeconds = true;
  setup.secondsLimit = secondsLimit(std::getenv("ZEM_SECONDS"), validSeconds);
  if (!validSeconds) {
    std::cerr << program.name << ": ZEM_SECONDS must be a number of seconds above 0\n";
    return kUsageError;
  }

  zem::DosFileSystem files;
  setup.effects = zem::parseEffectDefinitions(files.readFile("ZEM.INI").value_or(""));

  zem::OutputChoice choice = zem::chooseOutput(std::getenv("ZEM_OUTPUT"));
  std::string error = choice.error;
  if (choice.output && !choice.output->open(zem::Player::outputFormat(setup), error)) choice.output.reset();
  if (!choice.output) {
    std::cerr << program.name << ": " << error << '\n';
    return zem::kOutputFailed;
  }
  if (choice.output->isLive()) return playLive(setup, files, *choice.output, program);
  zem::TextReport report(std::cout, std::cerr);
  return zem::Player(setup, files, *choice.output, report).run();
}

int main(int argc, char** argv) {
  int status = play(argc, argv);
  if (status != zem::kPlayedAll) zem::pauseAfterFailure(STDIN_FILENO, stderr);
  return status;
}
