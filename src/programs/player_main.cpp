// ZEM.EXE, ZEM32.EXE and VOK.EXE: one program that tells its engine from the name it was
// started under. It plays to the sound device with its own screen, or renders to a WAV
// file or to nothing when ZEM_OUTPUT says so.
#include <alsa/asoundlib.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>
#include <random>
#include <string_view>

#include "console/console_factory.h"
#include "platform/dos_file_system.h"
#include "platform/programs.h"
#include "player/child_command.h"
#include "player/failure_pause.h"
#include "player/player.h"
#include "player/player_screen.h"
#include "player/program_identity.h"
#include "player/screen_text.h"
#include "player/text_report.h"
#include "player/wrapped_text.h"

namespace {

constexpr int kUsageError = 2;
constexpr int kSmallestConsole = 25;

struct ScreenRows {
  int console;  // 25, 43 or 50
  int screen;   // what the player draws in: the console's rows, or the terminal's when fewer
};

// The rows the launch asked for (VORIREVA_ROWS, set by MODE or the shell), as far as the
// terminal holds them; without a request, the largest screen height that fits. Without a
// terminal (a scripted run) the request stands.
ScreenRows screenRows() {
  const char* asked = std::getenv(zem::kRowsVariable);
  int requested = asked ? std::atoi(asked) : 0;
  if (requested != 25 && requested != 43 && requested != 50) requested = 0;
  winsize size{};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) != 0 || size.ws_row == 0)
    return {requested ? requested : kSmallestConsole, requested ? requested : kSmallestConsole};
  const int terminal = size.ws_row;
  if (terminal < kSmallestConsole) return {kSmallestConsole, terminal};
  const int fits = terminal >= 50 ? 50 : terminal >= 43 ? 43 : 25;
  const int rows = requested ? std::min(requested, fits) : fits;
  return {rows, rows};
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

// The name the screen shows: the file's DOS name, whatever form the path was given in.
std::string dosSongName(zem::DosFileSystem& files, const std::string& path) {
  std::optional<std::filesystem::path> host = files.hostPath(path);
  std::optional<std::string> dos = host ? files.dosPath(*host) : std::nullopt;
  const std::string& text = dos ? *dos : path;
  return text.substr(text.find_last_of("\\:/") + 1);
}

// Each message once, in the order they came; what they quote of a file as plain text.
void reportMessages(const std::string& program, const std::vector<std::string>& messages) {
  std::vector<std::string> told;
  for (const std::string& message : messages) {
    if (std::find(told.begin(), told.end(), message) != told.end()) continue;
    told.push_back(message);
    std::cerr << program << ": " << zem::plainText(message) << '\n';
  }
}

// For the shell that started the player: the song it ended on, so that its list comes
// back there.
void noteLastSong(zem::DosFileSystem& files, const zem::Player& player) {
  const char* note = std::getenv(zem::kLastSongVariable);
  std::optional<std::string> song = player.lastSong();
  if (note && *note && song) files.writeFile(note, *song + "\r\n");
}

// A player run as a command outside the home finds the interpreter installed beside it.
std::optional<std::filesystem::path> interpreterBesideProgram() {
  std::error_code error;
  std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
  std::filesystem::path beside = self.parent_path() / "COMMAND.COM";
  if (error || !std::filesystem::exists(beside, error)) return std::nullopt;
  return beside;
}

int playLive(zem::PlayerSetup& setup, zem::DosFileSystem& files, zem::AudioOutput& output,
             const zem::ProgramIdentity& program) {
  std::vector<std::string> messages;
  int status = 0;
  {
    std::unique_ptr<zem::Console> console = zem::makeConsole();
    // A terminal smaller than the smallest console keeps the console unsized, so that it
    // is drawn without asking for more rows than the terminal has.
    const ScreenRows rows = screenRows();
    if (rows.screen == rows.console) console->setRows(rows.console);
    zem::PlayerScreen screen(*console,
                             {program.name, zem::engineDescription(program.engine), zem::Player::outputFormat(setup),
                              effectName(setup), setup.options},
                             rows.screen);
    zem::ChildCommand child;
    screen.setCommand(
        [&](std::string& error) {
          std::optional<std::filesystem::path> interpreter =
              files.fileExists("COMMAND.COM") ? files.hostPath("COMMAND.COM") : interpreterBesideProgram();
          if (!interpreter) {
            error = "COMMAND.COM is not in the current directory";
            return false;
          }
          return child.start(*interpreter, zem::commandArguments(setup.options.command), error);
        },
        [&] { return child.running(); });
    screen.setSizeSource([] {
      const ScreenRows now = screenRows();
      return zem::ScreenSize{now.console, now.screen};
    });
    zem::Player player(setup, files, output, screen);
    player.setCommandStarter([&] { screen.runCommand(); });
    status = player.run();
    noteLastSong(files, player);
    messages = screen.messages();
    // An empty screen with the cursor at the top: whatever follows starts on a clean line.
    console->setColours(7, 0);
    console->clear();
    console->flush();
  }
  // Left on the terminal once it is given back, as the launch screen shows them.
  reportMessages(program.name, messages);
  return status;
}

// Started by a name without extension (zem, not ZEM.EXE), as a command from the PATH
// rather than by the shell: host paths and any number of songs.
bool startedAsCommand(const std::string& argv0) {
  std::string name = argv0.substr(argv0.find_last_of('/') + 1);
  return name.find('.') == std::string::npos;
}

std::optional<std::string> hostFileText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The effect names: ZEM.INI of the current directory, as under the shell. A command
// outside the home falls back on the user's home, then on the installed copy.
std::string effectDefinitionsText(zem::DosFileSystem& files, bool command) {
  if (std::optional<std::string> here = files.readFile("ZEM.INI")) return *here;
  if (!command) return {};
  namespace fs = std::filesystem;
  std::vector<fs::path> places;
  const char* data = std::getenv("XDG_DATA_HOME");
  const char* home = std::getenv("HOME");
  if (data && *data) places.push_back(fs::path(data) / "vorireva/ZEM.INI");
  else if (home && *home) places.push_back(fs::path(home) / ".local/share/vorireva/ZEM.INI");
  std::error_code error;
  fs::path self = fs::read_symlink("/proc/self/exe", error);
  if (!error) places.push_back(self.parent_path() / "../../share/vorireva/ZEM.INI");
  for (const fs::path& place : places)
    if (std::optional<std::string> text = hostFileText(place)) return *text;
  return {};
}

void printVersion(const std::string& program) {
  std::cout << program << " (ZEM Shell) " << VORIREVA_VERSION << '\n'
            << zem::engineDescription(zem::Engine::OpenMpt) << '\n'
            << zem::engineDescription(zem::Engine::Xmp) << '\n'
            << "ALSA " << snd_asoundlib_version() << '\n';
}

bool screenSwitchedOff() {
  const char* setting = std::getenv("ZEM_SCREEN");
  return setting && std::string_view(setting) == "off";
}

}  // namespace

int play(int argc, char** argv) {
  const std::string invokedAs = argc > 0 ? argv[0] : "ZEM";
  const zem::ProgramIdentity program = zem::identifyProgram(invokedAs);
  const bool command = startedAsCommand(invokedAs);
  if (argc == 2 && std::string_view(argv[1]) == "--version") {
    printVersion(program.name);
    return zem::kPlayedAll;
  }
  zem::ParsedOptions parsed =
      zem::parsePlayerOptions(std::vector<std::string>(argv + 1, argv + argc), command);
  if (parsed.help) {
    std::cout << zem::usageText(program.name);
    return zem::kPlayedAll;
  }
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
  if (std::string problem = zem::targetProblem(setup.options, files); !problem.empty()) {
    std::cerr << program.name << ": " << problem << '\n';
    return zem::kSongFailed;
  }
  setup.effects = zem::parseEffectDefinitions(effectDefinitionsText(files, command));
  setup.songName = [&files](const std::string& path) { return dosSongName(files, path); };

  zem::OutputChoice choice = zem::chooseOutput(std::getenv("ZEM_OUTPUT"));
  std::string error = choice.error;
  if (choice.output && !choice.output->open(zem::Player::outputFormat(setup), error)) {
    std::cerr << zem::wrapWords(program.name + ": " + error);
    if (choice.output->isLive())
      std::cerr << zem::wrapWords(program.name + ": Choose a sound device with "
                                  "ZEM_OUTPUT=device:NAME, or render with ZEM_OUTPUT=wav:FILE "
                                  "or ZEM_OUTPUT=null");
    return zem::kOutputFailed;
  }
  if (!choice.output) {
    std::cerr << program.name << ": " << error << '\n';
    return zem::kOutputFailed;
  }
  if (choice.output->isLive() && !screenSwitchedOff()) return playLive(setup, files, *choice.output, program);
  zem::TextReport report(std::cout, std::cerr);
  zem::Player player(setup, files, *choice.output, report);
  int status = player.run();
  noteLastSong(files, player);
  return status;
}

int main(int argc, char** argv) {
  int status = play(argc, argv);
  if (status != zem::kPlayedAll) zem::pauseAfterFailure(STDIN_FILENO, stderr);
  return status;
}
