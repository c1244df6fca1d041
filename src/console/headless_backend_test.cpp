// The headless backend: key scripts, the screen file format, dumps and the ends of a run.
#include "console/headless_backend.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "console/console.h"
#include "testing/temp_dir.h"

namespace zem {
namespace {

std::vector<ScriptStep> keysOf(std::vector<Key> keys) {
  std::vector<ScriptStep> steps;
  for (Key key : keys) steps.push_back({false, key});
  return steps;
}

TEST(KeyScript, Tokens) {
  const ScriptStep dump{true, Key::none()};
  struct Case {
    std::string text;
    std::vector<ScriptStep> steps;
  };
  // The row with an empty text shows that it adds no step: the Dump comes first in the result.
  const Case cases[] = {
      {"Up Down Left Right", keysOf({keys::Up, keys::Down, keys::Left, keys::Right})},
      {"Home\nEnd\r\nPgUp\tPgDn", keysOf({keys::Home, keys::End, keys::PgUp, keys::PgDn})},
      {"  tab ENTER esc Space backspace ",
       keysOf({keys::Tab, keys::Enter, keys::Esc, keys::Space, keys::Backspace})},
      {"\"mods\"", keysOf({Key::plain('m'), Key::plain('o'), Key::plain('d'), Key::plain('s')})},
      {"\"a b\"Enter", keysOf({Key::plain('a'), Key::plain(' '), Key::plain('b'), keys::Enter})},
      {"\"\" Dump Esc", {dump, {false, keys::Esc}}},
      {"", {}},
  };
  for (const Case& c : cases) {
    std::string error;
    const auto steps = parseKeyScript(c.text, error);
    ASSERT_TRUE(steps) << c.text << ": " << error;
    EXPECT_EQ(*steps, c.steps) << c.text;
  }
}

TEST(KeyScript, RefusesWhatItDoesNotKnow) {
  // An unknown word after a good one, a text with no closing quote, and a bare letter, which would
  // have to be quoted to be typed.
  for (const std::string text : {"Up Foo", "Enter \"open", "x"}) {
    std::string error;
    EXPECT_FALSE(parseKeyScript(text, error)) << text;
    EXPECT_FALSE(error.empty()) << text;
  }
}

TEST(ScreenFile, Format) {
  // The expected text relies on a fresh grid having 25 rows of blanks with attribute 07.
  ScreenGrid grid;
  grid.at(1, 1) = {'A', 0x4f};
  grid.at(1, 2) = {26, 0x07};
  grid.at(25, 80) = {219, 0xe1};
  grid.cursorRow = 2;
  grid.cursorColumn = 3;
  const std::string text = formatScreen(grid);
  const std::string blankRow(80, ' ');
  const std::string greyRow = [] {
    std::string row;
    for (int i = 0; i < 80; ++i) row += "07";
    return row;
  }();
  std::string expected = "rows=25 cursor=2,3\n";
  // Two glyphs and 78 blanks make the 80 cells of row 1; its attribute line below swaps the first
  // two of 160 digits for "4f".
  expected += "A→" + std::string(78, ' ') + "\n";
  for (int r = 2; r <= 24; ++r) expected += blankRow + "\n";
  expected += std::string(79, ' ') + "█\n--\n";
  expected += "4f" + greyRow.substr(2) + "\n";
  for (int r = 2; r <= 24; ++r) expected += greyRow + "\n";
  expected += greyRow.substr(2) + "e1\n";
  EXPECT_EQ(text, expected);
}

class HeadlessRun : public ::testing::Test {
 protected:
  std::string screen() const { return (dir.path() / "screen").string(); }
  std::string read(const std::string& name) const { return dir.read(name); }
  bool exists(const std::string& name) const {
    return std::filesystem::exists(dir.path() / name);
  }
  // The script must parse: the steps are dereferenced without a check.
  std::unique_ptr<Console> console(const std::string& script) const {
    std::string error;
    auto steps = parseKeyScript(script, error);
    return std::make_unique<Console>(
        std::make_unique<HeadlessBackend>(std::move(*steps), screen()));
  }

  zem::testing::TempDir dir;
};

// The inner block destroys the console, which writes the final screen before the files are read.
// Both dumps run inside the second readKey, after the move to 3,4 and before "end" is written, so
// they are identical.
TEST_F(HeadlessRun, DumpsNumberedAndFinalScreen) {
  {
    auto c = console("\"x\" Dump Dump Enter");
    c->setRows(25);
    EXPECT_EQ(c->readKey(), Key::plain('x'));
    c->write("x");
    c->moveTo(3, 4);
    EXPECT_EQ(c->readKey(), keys::Enter);
    c->write("end");
  }
  EXPECT_EQ(read("screen.1").substr(0, 20), "rows=25 cursor=3,4\nx");
  EXPECT_EQ(read("screen.1"), read("screen.2"));
  EXPECT_FALSE(exists("screen.3"));
  const std::string last = read("screen");
  EXPECT_EQ(last.substr(0, 19), "rows=25 cursor=3,7\n");
  // Column 4 puts three blanks before "end" on its line.
  EXPECT_NE(last.find("\n   end"), std::string::npos);
}

// EXPECT_EXIT runs the block in a child process; the file it leaves in the temporary directory is
// read by the parent. The second readKey finds no key, and the seven letters of "waiting" have
// left the cursor in column 8.
TEST_F(HeadlessRun, ExhaustedKeysWriteTheScreenAndExit3) {
  EXPECT_EXIT(
      {
        auto c = console("Esc");
        c->setRows(50);
        c->write("waiting");
        c->readKey();
        c->readKey();
      },
      ::testing::ExitedWithCode(kKeysExhaustedStatus), "");
  const std::string last = read("screen");
  EXPECT_EQ(last.substr(0, 27), "rows=50 cursor=1,8\nwaiting ");
}

// Status 1 marks a wrong answer from the first two polls, so it can't be mistaken for the expected
// 3. The endless loop ends only through the limit on empty polls.
TEST_F(HeadlessRun, PollingEndsOnceTheScriptIsEmpty) {
  EXPECT_EXIT(
      {
        auto c = console("Tab");
        if (c->pollKey() != keys::Tab) std::exit(1);
        if (!c->pollKey().isNone()) std::exit(1);
        for (;;) c->pollKey();
      },
      ::testing::ExitedWithCode(kKeysExhaustedStatus), "");
  EXPECT_TRUE(exists("screen"));
}

// std::exit skips the destructor of the local console, so only the exit hook can write the file.
// The message has 30 characters, hence cursor column 31; the header line of 20 characters and the
// message make up the 50 compared.
TEST_F(HeadlessRun, ExitWhileTheConsoleLivesStillWritesTheScreen) {
  EXPECT_EXIT(
      {
        auto c = console("");
        c->write("Error: VORIREVA.CFG not found!");
        std::exit(0);
      },
      ::testing::ExitedWithCode(0), "");
  EXPECT_EQ(read("screen").substr(0, 50),
            "rows=25 cursor=1,31\nError: VORIREVA.CFG not found!");
}

TEST_F(HeadlessRun, TextBeforeTakeOverGoesToStdout) {
  ::testing::internal::CaptureStdout();
  {
    auto c = console("");
    c->writeLine("Swapper disabled.");
    // These two bytes must reach stdout as they are, not turned into UTF-8 as they would be in a
    // screen file.
    c->write(std::string("\x82t\xe9"));
    // clear() ends the streaming, so the text written after it must be absent from the captured
    // output.
    c->clear();
    c->write("not streamed");
  }
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "Swapper disabled.\n\x82t\xe9");
}

}  // namespace
}  // namespace zem
