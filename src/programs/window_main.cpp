// vorireva-window: the shell (or the command after "--") in a window of its own, on a
// pseudo-terminal of 80 columns drawn in the VGA font, whatever terminal started it.
#include <signal.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "window/window_session.h"

namespace {

constexpr int kPumpMs = 10;
constexpr int kStartRows = 50;

volatile sig_atomic_t stopAsked = 0;

void askStop(int) { stopAsked = 1; }

// The shell installed or built beside this program.
std::string shellBesideUs() {
  char self[PATH_MAX];
  const ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
  if (length <= 0) return "vorireva";
  self[length] = '\0';
  return (std::filesystem::path(self).parent_path() / "vorireva").string();
}

std::vector<std::string> commandFrom(int argc, char** argv) {
  std::vector<std::string> command;
  int first = 1;
  if (argc > 1 && std::strcmp(argv[1], "--") == 0) {
    first = 2;
  } else {
    command.push_back(shellBesideUs());
  }
  for (int i = first; i < argc; ++i) command.push_back(argv[i]);
  return command;
}

// Being ended from outside ends what runs inside as closing the window does.
void stopOnSignals() {
  struct sigaction stop {};
  stop.sa_handler = askStop;
  sigemptyset(&stop.sa_mask);
  for (int number : {SIGTERM, SIGHUP, SIGINT}) sigaction(number, &stop, nullptr);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
    std::printf("vorireva-window (ZEM Shell) %s\n", VORIREVA_VERSION);
    return 0;
  }
  if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
    std::printf("Usage: vorireva-window [shell options] [folder]\n"
                "       vorireva-window -- program [arguments]\n"
                "Alt+Enter fills the screen and back.\n");
    return 0;
  }
  zem::window::SessionOptions options;
  options.command.arguments = commandFrom(argc, argv);
  if (options.command.arguments.empty()) {
    std::fprintf(stderr, "vorireva-window: no program after --\n");
    return 2;
  }
  options.command.rows = kStartRows;
  stopOnSignals();
  std::string error;
  auto session = zem::window::WindowSession::start(options, error);
  if (!session) {
    std::fprintf(stderr, "vorireva-window: %s\n", error.c_str());
    return 1;
  }
  while (session->pump(kPumpMs))
    if (stopAsked) session->close();
  return session->exitStatus().value_or(1);
}
