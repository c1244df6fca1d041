// The file list in a real terminal, cell for cell: the shell runs in a tmux pane, and after
// each step of keys the pane must show exactly the screen that a headless run of the same
// keys dumps, glyphs and colours, in each colour depth: the bar's moves, the page moved
// one row by Down at its last row and Up at its first, and the page jumps.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "shell_run.h"
#include "tmux_session.h"

namespace zem::testing::list_scroll_terminal_test {
namespace {

constexpr int kSongs = 100;

// Songs of 1 to 7 KB whose names and titles differ from their neighbours' in all but
// the first letter, so that a page's move changes most of the list's cells.
void writeSongs(const ShellWorld& world) {
  for (int k = 1; k <= kSongs; ++k) {
    std::string name(8, ' ');
    std::string title(20, ' ');
    for (std::size_t i = 0; i < name.size(); ++i) name[i] = char('A' + (k * 5 + i) % 26);
    name[0] = char('A' + k / 26);  // in the list's order
    name[1] = char('A' + k % 26);
    for (std::size_t i = 0; i < title.size(); ++i) title[i] = char('a' + (k * 7 + i * 3) % 26);
    std::string bytes = title;
    bytes.resize(std::size_t(1024 * (k % 7 + 1)), '\0');
    world.write("MODS/" + name + ".MOD", bytes);
  }
}

// One step: the keys as tmux names them, and as the headless key script does.
struct Step {
  std::string key;
  int times;
};

std::string scriptName(const std::string& tmuxKey) {
  static const std::map<std::string, std::string> names = {
      {"NPage", "PgDn"}, {"PPage", "PgUp"}};
  const auto found = names.find(tmuxKey);
  return found == names.end() ? tmuxKey : found->second;
}

const std::vector<Step> kSteps = {
    {"Down", 39},  // the bar to the page's last row
    {"Down", 1},   // the page moves one row
    {"Down", 1},   {"Space", 1}, {"Down", 2},
    {"Up", 39},    // the bar to the page's first row
    {"Up", 1},     // the page moves one row the other way
    {"Up", 1},     {"NPage", 1}, {"NPage", 1}, {"PPage", 1},
    {"End", 1},    {"Up", 39},   {"Up", 1},    {"Home", 1},
};

std::string headlessKeys() {
  std::string keys = "Dump\n";
  for (const Step& step : kSteps) {
    for (int k = 0; k < step.times; ++k) keys += scriptName(step.key) + " ";
    keys += "Dump\n";
  }
  return keys;
}

// A cell as capture-pane -e shows it: the glyph and the colour parameters in force
// ("" for the terminal's default colour). Cells past a row's last glyph are not shown.
struct PaneCell {
  char32_t glyph = U' ';
  std::string foreground, background, other;
  bool shown = false;
};
using Pane = std::vector<std::vector<PaneCell>>;

void applyColours(const std::u32string& sequence, PaneCell& pen) {
  std::vector<std::string> parameters(1);
  for (const char32_t c : sequence) {
    if (c == U';') {
      parameters.emplace_back();
    } else {
      parameters.back() += static_cast<char>(c);
    }
  }
  for (std::size_t i = 0; i < parameters.size(); ++i) {
    const std::string& p = parameters[i];
    const int code = p.empty() ? 0 : std::stoi(p);
    if ((code == 38 || code == 48) && i + 1 < parameters.size()) {
      const std::size_t count = parameters[i + 1] == "5" ? 2 : 4;
      std::string colour = p;
      for (std::size_t k = 1; k <= count && i + k < parameters.size(); ++k) {
        colour += ";" + parameters[i + k];
      }
      (code == 38 ? pen.foreground : pen.background) = colour;
      i += count;
    } else if (code == 0) {
      pen = {};
    } else if (code == 39) {
      pen.foreground.clear();
    } else if (code == 49) {
      pen.background.clear();
    } else if ((code >= 30 && code <= 37) || (code >= 90 && code <= 97)) {
      pen.foreground = p;
    } else if ((code >= 40 && code <= 47) || (code >= 100 && code <= 107)) {
      pen.background = p;
    } else {
      pen.other += p + ";";  // bold, reverse, ...: never sent
    }
  }
}

Pane readPane(const std::string& capture) {
  Pane pane(1);
  PaneCell pen;
  const std::u32string text = ScreenDump::decodeUtf8(capture);
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == U'\n') {
      pane.emplace_back();
    } else if (text[i] == U'\x1b' && i + 1 < text.size() && text[i + 1] == U'[') {
      const std::size_t end = text.find(U'm', i);
      if (end == std::u32string::npos) break;
      applyColours(text.substr(i + 2, end - i - 2), pen);
      i = end;
    } else {
      PaneCell cell = pen;
      cell.glyph = text[i];
      cell.shown = true;
      pane.back().push_back(cell);
    }
  }
  return pane;
}

// What the pane shows for each DOS colour: one colour each, and no two alike.
struct ColourNames {
  std::map<int, std::string> byDos;
  std::map<std::string, int> byName;

  bool agree(int dos, const std::string& name) {
    const auto [atDos, newDos] = byDos.emplace(dos, name);
    const auto [atName, newName] = byName.emplace(name, dos);
    return atDos->second == name && atName->second == dos;
  }
};

std::string describe(int row, int column, const std::string& what) {
  return "row " + std::to_string(row) + " column " + std::to_string(column) + ": " + what;
}

// Where the pane differs from the dump; empty when it shows the dump exactly. Blank cells
// after a row's last glyph are not in a capture; their colours go unchecked.
std::string difference(const Pane& pane, const ScreenDump& dump) {
  ColourNames foregrounds, backgrounds;
  for (int row = 1; row <= dump.rows; ++row) {
    for (int column = 1; column <= 80; ++column) {
      const std::vector<PaneCell>* line =
          std::size_t(row) <= pane.size() ? &pane[std::size_t(row - 1)] : nullptr;
      const PaneCell cell = line && std::size_t(column) <= line->size()
                                ? (*line)[std::size_t(column - 1)]
                                : PaneCell{};
      if (cell.glyph != dump.glyphAt(row, column)) return describe(row, column, "glyph");
      if (!cell.shown) continue;
      const int attribute = dump.attributeAt(row, column);
      if (!cell.other.empty()) return describe(row, column, "attributes " + cell.other);
      if (!foregrounds.agree(attribute & 15, cell.foreground)) {
        return describe(row, column, "foreground " + cell.foreground);
      }
      if (!backgrounds.agree((attribute >> 4) & 7, cell.background)) {
        return describe(row, column, "background " + cell.background);
      }
    }
  }
  return {};
}

// Waits until the pane shows the dump; the last difference seen otherwise.
std::string waitForScreen(TmuxSession& tmux, const ScreenDump& dump) {
  std::string last;
  for (int i = 0; i < 200; ++i) {
    last = difference(readPane(tmux.capture(true)), dump);
    if (last.empty()) return last;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return last;
}

// The shell in the pane, in the colours `colours` make it choose.
std::string shellCommand(const ShellWorld& world, const std::string& colours) {
  const std::string root = world.root().string();
  return "cd " + world.home().string() + " && env " + colours + " HOME=" + root +
         " VORIREVA_DRIVES=C=" + root + " " + VORIREVA_BUILD_DIR +
         "/vorireva C:\\\\MODS; echo SCROLL-\"\"ENDED";
}

TEST(ListScrollTerminal, PaneShowsTheGridAfterEveryPageMove) {
  if (!TmuxSession::available()) GTEST_SKIP() << "tmux is not installed";
  ShellWorld headless;
  writeSongs(headless);
  const ShellRun expected = headless.run({"C:\\MODS"}, headlessKeys());
  ASSERT_EQ(expected.dumps.size(), kSteps.size() + 1) << expected.output;

  const char* const depths[] = {"TERM=screen", "TERM=xterm-256color",
                                "TERM=xterm-256color COLORTERM=truecolor"};
  for (const char* depth : depths) {
    SCOPED_TRACE(depth);
    ShellWorld world;
    writeSongs(world);
    TmuxSession tmux;
    tmux.type(shellCommand(world, depth));
    tmux.key("Enter");
    ASSERT_EQ(waitForScreen(tmux, expected.dumps[0]), "") << tmux.capture();
    for (std::size_t s = 0; s < kSteps.size(); ++s) {
      for (int k = 0; k < kSteps[s].times; ++k) tmux.key(kSteps[s].key);
      ASSERT_EQ(waitForScreen(tmux, expected.dumps[s + 1]), "")
          << "after step " << s + 1 << " (" << kSteps[s].key << ")\n"
          << tmux.capture();
    }
    tmux.key("Escape");
    ASSERT_TRUE(tmux.waitFor("SCROLL-ENDED")) << tmux.capture();
  }
}

}  // namespace
}  // namespace zem::testing::list_scroll_terminal_test
