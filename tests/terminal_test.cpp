// The shell in a real terminal: what the user sees, and the terminal given back intact.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <set>
#include <sstream>
#include <thread>
#include <vector>

#include "shell_run.h"
#include "tmux_session.h"

namespace zem::testing::terminal_test {
namespace {

std::string modFile(const std::string& title) {
  std::string bytes = title;
  bytes.resize(4096, '\0');
  return bytes;
}

// Runs the shell in the pane between two `stty -a` readings; "SHELL-<run>-ENDED" shows
// the end (typed with quotes inside, so the typed line itself never matches). The shell's
// process id lands in pid.txt and its exit status in status.txt.
std::string shellCommand(const ShellWorld& world, const std::string& arguments, int run = 1) {
  std::string root = world.root().string();
  return "stty -a > " + root + "/before.txt; cd " + world.home().string() +
         " && HOME=" + root + " VORIREVA_DRIVES=C=" + root + " sh -c 'echo $$ > " + root +
         "/pid.txt; exec \"$0\" \"$@\"' " + VORIREVA_BUILD_DIR + "/vorireva " + arguments +
         "; echo $? > " + root + "/status.txt; stty -a > " + root +
         "/after.txt; echo SHELL-\"\"" + std::to_string(run) + "-ENDED";
}

// A world with three songs in C:\MODS, and the shell showing them in the pane.
struct ShellInPane {
  ShellInPane() {
    world.write("MODS/ALPHA.MOD", modFile("Alpha Tune"));
    world.write("MODS/BETA.MOD", modFile("Beta Tune"));
    world.write("MODS/gamma long name.mod", modFile("Gamma Tune"));
    tmux.type(shellCommand(world, "C:\\\\MODS"));
    tmux.key("Enter");
  }
  bool listShown() { return tmux.waitFor("Gamma Tune"); }
  bool ended() { return tmux.waitFor("SHELL-1-ENDED"); }
  bool modesIntact() const {
    return !world.read("before.txt").empty() && world.read("before.txt") == world.read("after.txt");
  }

  ShellWorld world;
  TmuxSession tmux;
};

namespace fs = std::filesystem;

std::vector<std::string> lines(const std::string& screen) {
  std::vector<std::string> result;
  std::istringstream in(screen);
  for (std::string line; std::getline(in, line);) result.push_back(line);
  return result;
}

// The first or the last line of the pane that holds `text`; -1 for none.
int firstLineWith(const std::string& screen, const std::string& text) {
  const auto all = lines(screen);
  for (std::size_t i = 0; i < all.size(); ++i)
    if (all[i].find(text) != std::string::npos) return int(i);
  return -1;
}
int lastLineWith(const std::string& screen, const std::string& text) {
  const auto all = lines(screen);
  for (std::size_t i = all.size(); i-- > 0;)
    if (all[i].find(text) != std::string::npos) return int(i);
  return -1;
}

// Cells `from` to `to` (1-based columns) of pane row `row`.
std::u32string cells(const std::string& screen, int row, int from, int to) {
  std::u32string line = ScreenDump::decodeUtf8(lines(screen).at(std::size_t(row - 1)));
  line.resize(80, U' ');
  return line.substr(std::size_t(from - 1), std::size_t(to - from + 1));
}

bool eventually(TmuxSession& tmux, const std::function<bool(const std::string&)>& done) {
  for (int i = 0; i < 200; ++i) {
    if (done(tmux.capture())) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  return false;
}

TEST(Terminal, BrowseTagAndQuitLeavesNoticeAndTerminalIntact) {
  if (!TmuxSession::available()) GTEST_SKIP() << "tmux is not installed";
  ShellWorld world;
  world.write("MODS/ALPHA.MOD", modFile("Alpha Tune"));
  world.write("MODS/BETA.MOD", modFile("Beta Tune"));
  world.write("MODS/gamma long name.mod", modFile("Gamma Tune"));
  TmuxSession tmux;
  tmux.type(shellCommand(world, "C:\\\\MODS"));
  tmux.key("Enter");
  ASSERT_TRUE(tmux.waitFor("Gamma Tune")) << tmux.capture();
  std::string screen = tmux.capture(true);
  EXPECT_NE(screen.find("Zemtone Shell version 2.1"), std::string::npos);
  EXPECT_NE(screen.find("\u2584"), std::string::npos);  // box tops, glyph 220
  EXPECT_NE(screen.find("Alpha Tune"), std::string::npos);
  EXPECT_NE(screen.find("\x1b["), std::string::npos);  // colours reached the terminal

  tmux.key("Down");
  tmux.key("Down");
  tmux.key("Space");
  ASSERT_TRUE(tmux.waitFor("1  GAMMAL~1.MOD")) << tmux.capture();
  tmux.key("Escape");
  ASSERT_TRUE(tmux.waitFor("SHELL-1-ENDED")) << tmux.capture();
  std::string end = tmux.capture();
  EXPECT_NE(end.find("Thank you for using ZEM Shell with ZEM"), std::string::npos) << end;
  EXPECT_EQ(world.read("before.txt"), world.read("after.txt"));
  EXPECT_FALSE(world.read("before.txt").empty());
}

TEST(Terminal, HelpScreenAndMissingFileMessage) {
  if (!TmuxSession::available()) GTEST_SKIP() << "tmux is not installed";
  ShellWorld world;
  TmuxSession tmux;
  tmux.type(shellCommand(world, "-?"));
  tmux.key("Enter");
  ASSERT_TRUE(tmux.waitFor("SHELL-1-ENDED")) << tmux.capture();
  std::string screen = tmux.capture(true);
  EXPECT_NE(screen.find("-ns    Disable swapper"), std::string::npos) << screen;
  EXPECT_NE(screen.find(" Syntax: VORIREVA [options]"), std::string::npos);
  // The pane says it has 256 colours: yellow (14) on magenta (5) as their nearest entries.
  EXPECT_NE(screen.find("\x1b[38;5;227m\x1b[48;5;127m Zemtone Shell version 2.1"),
            std::string::npos)
      << screen;
  EXPECT_EQ(world.read("before.txt"), world.read("after.txt"));

  std::filesystem::remove(world.home() / "ZEMSSWAP.COM");
  tmux.type("clear; " + shellCommand(world, "-ns", 2));
  tmux.key("Enter");
  ASSERT_TRUE(tmux.waitFor("SHELL-2-ENDED")) << tmux.capture();
  EXPECT_NE(tmux.capture().find("Error: ZEMSSWAP.COM not found!SHELL-2-ENDED"),
            std::string::npos)
      << tmux.capture();
  EXPECT_EQ(world.read("before.txt"), world.read("after.txt"));
}

// The help screen comes before the shell chooses a height: it is drawn in the terminal as
// it is, even one smaller than 25 rows, and no other size is asked for.
TEST(Terminal, HelpScreenFitsASmallTerminal) {
  if (!TmuxSession::available()) GTEST_SKIP() << "tmux is not installed";
  ShellWorld world;
  TmuxSession tmux(24);
  tmux.type(shellCommand(world, "/h"));
  tmux.key("Enter");
  ASSERT_TRUE(tmux.waitFor("SHELL-1-ENDED")) << tmux.capture();
  std::string screen = tmux.capture();
  EXPECT_NE(screen.find("-ns    Disable swapper"), std::string::npos) << screen;
  EXPECT_EQ(screen.find("Please make the terminal"), std::string::npos) << screen;
}

// In a terminal too small for the shell, the notice that says so takes Esc as the list
// does: the shell quits, saving its settings, and the terminal is given back.
TEST(Terminal, EscAtTheTooSmallNoticeQuits) {
  if (!TmuxSession::available()) GTEST_SKIP() << "tmux is not installed";
  ShellWorld world;
  world.write("MODS/ALPHA.MOD", modFile("Alpha Tune"));
  constexpr std::size_t kSwapCountOffset = 21;
  std::string settings = world.read("HOME/VORIREVA.CFG");
  settings.at(kSwapCountOffset) = 3;  // a quit saves it as 0
  world.write("HOME/VORIREVA.CFG", settings);
  TmuxSession tmux(24);
  tmux.type(shellCommand(world, "-ns C:\\\\MODS"));
  tmux.key("Enter");
  ASSERT_TRUE(tmux.waitFor("Please make the terminal at least 80 x 50")) << tmux.capture();
  tmux.key("Escape");
  ASSERT_TRUE(tmux.waitFor("SHELL-1-ENDED")) << tmux.capture();
  EXPECT_EQ(world.read("status.txt"), "0\n");
  EXPECT_EQ(world.read("HOME/VORIREVA.CFG").at(kSwapCountOffset), 0);
  EXPECT_NE(tmux.capture().find("Thank you for listening."), std::string::npos) << tmux.capture();
  EXPECT_EQ(world.read("before.txt"), world.read("after.txt"));
  EXPECT_FALSE(world.read("before.txt").empty());
}

// Ctrl-C, Ctrl-\\ and SIGTERM end the shell with the terminal modes back and the cursor
// below its screen, so the next prompt starts on a line of its own.
TEST(Terminal, SignalsEndTheShellBelowItsScreen) {
  if (!TmuxSession::available()) GTEST_SKIP() << "tmux is not installed";
  struct Ending {
    const char* key;  // or nothing: SIGTERM from outside
    const char* status;
  };
  const Ending endings[] = {{"C-c", "130\n"}, {"C-\\", "131\n"}, {nullptr, "143\n"}};
  for (const Ending& ending : endings) {
    SCOPED_TRACE(ending.status);
    ShellInPane shell;
    ASSERT_TRUE(shell.listShown()) << shell.tmux.capture();
    if (ending.key) {
      shell.tmux.key(ending.key);
    } else {
      ::kill(std::stoi(shell.world.read("pid.txt")), SIGTERM);
    }
    ASSERT_TRUE(shell.ended()) << shell.tmux.capture();
    EXPECT_EQ(shell.world.read("status.txt"), ending.status);
    EXPECT_TRUE(shell.modesIntact());
    const std::string screen = shell.tmux.capture();
    EXPECT_GT(firstLineWith(screen, "SHELL-1-ENDED"), lastLineWith(screen, "\u2580")) << screen;
  }
}

// Ctrl-Z stops the shell as any terminal program: the terminal is the user's while it is
// stopped, and fg brings the screen back whole, taking keys again.
TEST(Terminal, CtrlZStopsTheShellAndFgRedrawsIt) {
  if (!TmuxSession::available()) GTEST_SKIP() << "tmux is not installed";
  ShellInPane shell;
  ASSERT_TRUE(shell.listShown()) << shell.tmux.capture();
  shell.tmux.key("C-z");
  ASSERT_TRUE(shell.tmux.waitFor("Stopped")) << shell.tmux.capture();
  const std::string root = shell.world.root().string();
  shell.tmux.type("stty -a > " + root + "/stopped.txt; fg");
  shell.tmux.key("Enter");
  ASSERT_TRUE(eventually(shell.tmux, [](const std::string& screen) {
    return screen.find("Stopped") == std::string::npos &&
           screen.find("Gamma Tune") != std::string::npos;
  })) << shell.tmux.capture();
  EXPECT_EQ(shell.world.read("stopped.txt"), shell.world.read("before.txt"));
  shell.tmux.key("Space");
  ASSERT_TRUE(shell.tmux.waitFor("1  ALPHA.MOD")) << shell.tmux.capture();
  // A stopped job leaves the rest of its command line unrun: the modes are read by hand.
  shell.tmux.key("Escape");
  ASSERT_TRUE(shell.tmux.waitFor("Thank you for listening.")) << shell.tmux.capture();
  shell.tmux.type("stty -a > " + root + "/after.txt; echo SHELL-\"\"1-ENDED");
  shell.tmux.key("Enter");
  ASSERT_TRUE(shell.ended()) << shell.tmux.capture();
  EXPECT_TRUE(shell.modesIntact());
}

// Alt+letter arrives as Esc and the letter at once: one key that means nothing, neither
// the quit that Esc means nor the letter's command.
TEST(Terminal, AltLetterIsNoKey) {
  if (!TmuxSession::available()) GTEST_SKIP() << "tmux is not installed";
  ShellInPane shell;
  ASSERT_TRUE(shell.listShown()) << shell.tmux.capture();
  shell.tmux.key("M-q");
  shell.tmux.key("M-n");
  shell.tmux.key("Space");
  ASSERT_TRUE(shell.tmux.waitFor("1  ALPHA.MOD")) << shell.tmux.capture();
  EXPECT_EQ(shell.tmux.capture().find("Enter full new pathname"), std::string::npos);
  shell.tmux.key("Escape");
  ASSERT_TRUE(shell.ended()) << shell.tmux.capture();
}

// A reply longer than its field scrolls inside the message area (columns 3 to 43 of rows
// 46 to 48), whole as typed; the frame and the key help beside it stay; Esc cancels.
TEST(Terminal, RepliesStayInsideTheMessageArea) {
  if (!TmuxSession::available()) GTEST_SKIP() << "tmux is not installed";
  ShellInPane shell;
  ASSERT_TRUE(shell.listShown()) << shell.tmux.capture();
  const std::string before = shell.tmux.capture();
  shell.tmux.key("n");
  ASSERT_TRUE(shell.tmux.waitFor("Enter full new pathname: ")) << shell.tmux.capture();
  shell.tmux.type("/home/someone/music/modules/collection/1993");
  ASSERT_TRUE(shell.tmux.waitFor("collection/1993")) << shell.tmux.capture();
  std::string typed = shell.tmux.capture();
  EXPECT_EQ(cells(typed, 46, 28, 43), U"collection/1993 ") << typed;
  EXPECT_EQ(cells(typed, 46, 44, 80), cells(before, 46, 44, 80)) << typed;
  EXPECT_EQ(cells(typed, 47, 1, 80), cells(before, 47, 1, 80)) << typed;

  shell.tmux.key("Enter");
  ASSERT_TRUE(shell.tmux.waitFor("Directory not found.")) << shell.tmux.capture();
  typed = shell.tmux.capture();
  EXPECT_EQ(typed.find("1993"), std::string::npos) << typed;
  shell.tmux.key("x");
  ASSERT_TRUE(eventually(shell.tmux, [](const std::string& screen) {
    return screen.find("Directory not found.") == std::string::npos;
  })) << shell.tmux.capture();

  shell.tmux.key("n");
  ASSERT_TRUE(shell.tmux.waitFor("Enter full new pathname: ")) << shell.tmux.capture();
  shell.tmux.type("abc");
  shell.tmux.key("Escape");
  ASSERT_TRUE(eventually(shell.tmux, [](const std::string& screen) {
    return screen.find("Enter full new pathname") == std::string::npos;
  })) << shell.tmux.capture();
  const std::string after = shell.tmux.capture();
  for (int row = 46; row <= 48; ++row)
    EXPECT_EQ(cells(after, row, 1, 80), cells(before, row, 1, 80)) << row << "\n" << after;
  shell.tmux.key("Escape");
  ASSERT_TRUE(shell.ended()) << shell.tmux.capture();
  EXPECT_TRUE(shell.modesIntact());
}

// In a real terminal: a copy that fails stays on its screen with its error until a key;
// a rename to a name in use is refused, so the delete after it takes the file shown; and
// tags keep to their songs through S, so the tagged delete takes exactly those.
TEST(Terminal, FailuresStayReadableAndOnlyTheChosenFilesGo) {
  if (!TmuxSession::available()) GTEST_SKIP() << "tmux is not installed";
  ShellWorld world;
  world.write("MODS/A.MOD", modFile("Zulu"));
  world.write("MODS/B.MOD", modFile("Yankee"));
  world.write("MODS/C.MOD", modFile("Xray"));
  world.write("MODS/D.MOD", modFile("Whiskey"));
  TmuxSession tmux;
  tmux.type(shellCommand(world, "-ns C:\\\\MODS"));
  tmux.key("Enter");
  ASSERT_TRUE(tmux.waitFor("Whiskey")) << tmux.capture();

  tmux.type("c");
  ASSERT_TRUE(tmux.waitFor("Copy A.MOD to: ")) << tmux.capture();
  tmux.type("C:\\NOWHERE\\");
  tmux.key("Enter");
  ASSERT_TRUE(tmux.waitFor("Press any key to return.")) << tmux.capture();
  EXPECT_NE(tmux.capture().find("Invalid directory"), std::string::npos) << tmux.capture();
  tmux.type("x");
  ASSERT_TRUE(eventually(tmux, [](const std::string& screen) {
    return screen.find("Press any key") == std::string::npos && screen.find("Zulu") != std::string::npos;
  })) << tmux.capture();

  tmux.type("r");
  ASSERT_TRUE(tmux.waitFor("New name for A.MOD: ")) << tmux.capture();
  tmux.type("B.MOD");
  tmux.key("Enter");
  ASSERT_TRUE(tmux.waitFor("Not renamed: B.MOD is taken.")) << tmux.capture();
  tmux.type("d");
  ASSERT_TRUE(tmux.waitFor("Delete A.MOD?")) << tmux.capture();
  tmux.type("y");
  ASSERT_TRUE(eventually(tmux, [](const std::string& screen) {
    return screen.find("Zulu") == std::string::npos;
  })) << tmux.capture();
  EXPECT_TRUE(fs::exists(world.root() / "MODS" / "B.MOD"));

  tmux.key("Space");
  tmux.key("Space");
  tmux.type("s");
  ASSERT_TRUE(tmux.waitFor("2  C.MOD")) << tmux.capture();
  EXPECT_NE(tmux.capture().find("1  B.MOD"), std::string::npos) << tmux.capture();
  tmux.type("d");
  ASSERT_TRUE(tmux.waitFor("Delete tagged files?")) << tmux.capture();
  tmux.type("y");
  ASSERT_TRUE(eventually(tmux, [](const std::string& screen) {
    return screen.find("Yankee") == std::string::npos && screen.find("Xray") == std::string::npos &&
           screen.find("Whiskey") != std::string::npos;
  })) << tmux.capture();
  std::set<std::string> left;
  for (const auto& entry : fs::directory_iterator(world.root() / "MODS"))
    left.insert(entry.path().filename().string());
  EXPECT_EQ(left, std::set<std::string>{"D.MOD"});
  tmux.key("Escape");
  ASSERT_TRUE(tmux.waitFor("SHELL-1-ENDED")) << tmux.capture();
  EXPECT_EQ(world.read("before.txt"), world.read("after.txt"));
}

// F1 and the folder picker in a real terminal, and the title naming the folder shown,
// with its host path for an alias, given back at the end.
TEST(Terminal, KeyHelpFolderPickerAndTitle) {
  if (!TmuxSession::available()) GTEST_SKIP() << "tmux is not installed";
  ShellWorld world;
  world.write("MODS/ALPHA.MOD", modFile("Alpha Tune"));
  world.write("MODS/SUB/INNER.MOD", modFile("Inner Tune"));
  world.write("MODS/a long folder/LONG.MOD", modFile("Long Tune"));
  TmuxSession tmux;
  const std::string before = tmux.title();
  tmux.type(shellCommand(world, "C:\\\\MODS"));
  tmux.key("Enter");
  ASSERT_TRUE(tmux.waitFor("Alpha Tune")) << tmux.capture();
  EXPECT_TRUE(eventually(tmux, [&](const std::string&) { return tmux.title() == "C:\\MODS\\ - ZEM Shell"; }))
      << tmux.title();

  tmux.key("F1");
  ASSERT_TRUE(tmux.waitFor("Keys of the file list")) << tmux.capture();
  EXPECT_TRUE(tmux.waitFor("Backspace  the parent folder"));
  tmux.type("x");
  ASSERT_TRUE(eventually(tmux, [](const std::string& screen) {
    return screen.find("Keys of the file list") == std::string::npos &&
           screen.find("Alpha Tune") != std::string::npos;
  })) << tmux.capture();

  tmux.type("f");
  ASSERT_TRUE(tmux.waitFor("ALONGF~1     a long folder")) << tmux.capture();
  const std::string picker = tmux.capture();
  EXPECT_NE(picker.find("C:\\MODS\\"), std::string::npos);
  EXPECT_LT(firstLineWith(picker, ".."), firstLineWith(picker, "ALONGF~1"));
  EXPECT_LT(firstLineWith(picker, "ALONGF~1"), firstLineWith(picker, "SUB"));
  tmux.type("s");
  tmux.key("Enter");
  ASSERT_TRUE(tmux.waitFor("Inner Tune")) << tmux.capture();
  EXPECT_TRUE(eventually(tmux, [&](const std::string&) {
    return tmux.title() == "C:\\MODS\\SUB\\ - ZEM Shell";
  })) << tmux.title();

  tmux.key("BSpace");
  ASSERT_TRUE(tmux.waitFor("Alpha Tune")) << tmux.capture();
  tmux.type("fa");
  tmux.key("Enter");
  ASSERT_TRUE(tmux.waitFor("Long Tune")) << tmux.capture();
  const std::string aliasTitle =
      "C:\\MODS\\ALONGF~1\\ (" + (world.root() / "MODS" / "a long folder").string() + ") - ZEM Shell";
  EXPECT_TRUE(eventually(tmux, [&](const std::string&) { return tmux.title() == aliasTitle; }))
      << tmux.title();

  tmux.key("Escape");
  ASSERT_TRUE(tmux.waitFor("SHELL-1-ENDED")) << tmux.capture();
  EXPECT_EQ(tmux.title(), before);
  EXPECT_EQ(world.read("before.txt"), world.read("after.txt"));
}

}  // namespace
}  // namespace zem::testing::terminal_test
