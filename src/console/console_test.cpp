// The console model: writing, wrapping, scrolling, number form, tabs and typed replies.
#include "console/console.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "console/scripted_backend.h"

namespace zem {
namespace {

// Drives a Console with scripted keys and reads the outcome back through its public getters:
// characters with rowText, colours with cellAttribute, and the cursor. consoleTyping supplies a
// console whose screen is already taken over; tests that must watch the backend itself derive one
// from ScriptedBackend and build the Console on it. Each test makes its own consoles, so nothing
// carries over between them. Replies are typed into the grid by the read calls, so a script has to
// hold enough keys to finish every read the test makes.
std::string rowText(const Console& console, int row, int from = 1, int to = 80) {
  std::string text;
  for (int c = from; c <= to; ++c) text += char(console.cellCharacter(row, c));
  return text;
}

// setRows takes the screen over, so later writes go to the grid without being streamed. It also
// leaves a known start: 25 blank rows in colours 7 on 0, with the cursor at 1,1.
std::unique_ptr<Console> consoleTyping(std::vector<Key> keys) {
  auto console = std::make_unique<Console>(std::make_unique<ScriptedBackend>(std::move(keys)));
  console->setRows(25);
  return console;
}

// Lets a script be spelled as typed text + kEnter. The left side is taken by value and extended,
// so a shared constant such as kEnter is left as it was.
std::vector<Key> operator+(std::vector<Key> a, const std::vector<Key>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

const std::vector<Key> kEnter = {keys::Enter};

TEST(ConsoleWriteNumber, PrintForm) {
  struct Case {
    int16_t value;
    std::string text;
  };
  // The sign's place holds a blank from zero up, and a blank follows the digits. -32768 is the
  // edge case: its magnitude does not fit an int16_t, so it has to be widened before it is
  // negated.
  const Case cases[] = {{0, " 0 "},           {5, " 5 "},        {-4, "-4 "},
                        {100, " 100 "},       {32000, " 32000 "}, {32767, " 32767 "},
                        {-32768, "-32768 "}};
  for (const Case& c : cases) {
    auto console = consoleTyping({});
    console->moveTo(3, 10);
    console->writeNumber(c.value);
    // A text of n characters from column 10 fills columns 10 to 9 + n: " 0 " fills 10 to 12 and
    // leaves the cursor at 13.
    EXPECT_EQ(rowText(*console, 3, 10, 9 + int(c.text.size())), c.text) << c.value;
    EXPECT_EQ(console->cursorColumn(), 10 + int(c.text.size())) << c.value;
  }
}

TEST(ConsoleTabTo, PadsOrStartsNextRow) {
  struct Case {
    int startColumn;
    int target;
    int endRow;
    int endColumn;
    int blanksOnStartRow;
  };
  const Case cases[] = {
      {5, 20, 2, 20, 15},  // pads forward on the same row
      {20, 20, 2, 20, 0},  // already there: nothing written
      {30, 20, 3, 20, 0},  // beyond: next row, padded from column 1
  };
  for (const Case& c : cases) {
    auto console = consoleTyping({});
    // Clearing in one pair of colours and writing in another makes the blanks tabTo writes tell
    // apart from those clear left; their characters are the same.
    console->setColours(15, 0);
    console->clear();
    console->setColours(14, 1);
    console->moveTo(2, c.startColumn);
    console->tabTo(c.target);
    EXPECT_EQ(console->cursorRow(), c.endRow) << c.startColumn;
    EXPECT_EQ(console->cursorColumn(), c.endColumn) << c.startColumn;
    int painted = 0;
    // An attribute is foreground + 16 * background, so 14 on 1 is 30. The comparison adds 1 for
    // each cell painted in it.
    for (int col = 1; col <= 80; ++col) painted += console->cellAttribute(2, col) == 14 + 16;
    EXPECT_EQ(painted, c.blanksOnStartRow) << c.startColumn;
    // Going from column 30 to 20 starts row 3 and writes 19 blanks, columns 1 to 19. Column 20,
    // where the cursor stops, keeps the cleared attribute 15.
    if (c.endRow == 3) {
      EXPECT_EQ(console->cellAttribute(3, 1), 14 + 16);
      EXPECT_EQ(console->cellAttribute(3, 19), 14 + 16);
      EXPECT_EQ(console->cellAttribute(3, 20), 15);
    }
  }
}

TEST(ConsoleWrite, WrapsPastColumn80AndKeepsGlyphCodes) {
  auto console = consoleTyping({});
  console->moveTo(4, 78);
  // Three characters fit in columns 78 to 80 and two wrap. The codes 0x1a and 0x1b must land in
  // cells as glyphs and not act as control characters.
  console->write(std::string("ab\x1a\x1b") + "\xdb");
  EXPECT_EQ(rowText(*console, 4, 78, 80), "ab\x1a");
  EXPECT_EQ(rowText(*console, 5, 1, 2), "\x1b\xdb");
  EXPECT_EQ(console->cursorRow(), 5);
  EXPECT_EQ(console->cursorColumn(), 3);
}

// A text is written a row's stretch at a time; it must leave every cell, the cursor and a
// pending wrap as writing its characters one by one does: ending short of the last
// column, on it, across several rows and scrolling off the bottom.
TEST(ConsoleWrite, AWholeTextLeavesTheScreenAsItsCharactersOneByOne) {
  struct Case {
    int row, column;
    size_t length;
  };
  // The lengths sit around the row's edge: from column 1, 79 stops short of the last column, 80
  // leaves a wrap pending and 81 uses it. From 24,70 a text of 95 puts 11 characters in row 24 and
  // 80 in row 25, then scrolls once for the last 4. From 25,5 a text of 400 scrolls five times.
  const Case cases[] = {{3, 1, 0},   {3, 1, 79},  {3, 1, 80},  {3, 1, 81},  {3, 80, 1},
                        {3, 80, 2},  {10, 41, 160}, {24, 70, 95}, {25, 1, 80}, {25, 5, 400}};
  for (const Case& c : cases) {
    std::string text;
    // The pattern repeats after 90 characters and a row holds 80, so neighbouring full rows differ
    // and a row in the wrong place is noticed.
    for (size_t k = 0; k < c.length; ++k) text += static_cast<char>('!' + k % 90);
    auto whole = consoleTyping({});
    auto single = consoleTyping({});
    for (Console* console : {whole.get(), single.get()}) {
      console->moveTo(1, 1);
      // The cases write from row 3 down, so this row changes through scrolling alone and shows a
      // scroll too many or too few.
      console->write("top row");
      console->setColours(14, 1);
      console->moveTo(c.row, c.column);
    }
    whole->write(text);
    for (char character : text) single->write(std::string_view(&character, 1));
    // The cursor reads 80 both when column 80 is still free and when it was just filled. One more
    // character tells the two apart: it lands in column 80 in the first case and in column 1 of
    // the next row in the second.
    for (Console* console : {whole.get(), single.get()}) console->write("#");  // a pending wrap
    const std::string what = std::to_string(c.row) + "," + std::to_string(c.column) + " + " +
                             std::to_string(c.length);
    for (int row = 1; row <= 25; ++row) {
      ASSERT_EQ(rowText(*whole, row), rowText(*single, row)) << what << ", row " << row;
      for (int column = 1; column <= 80; ++column)
        ASSERT_EQ(whole->cellAttribute(row, column), single->cellAttribute(row, column)) << what;
    }
    EXPECT_EQ(whole->cursorRow(), single->cursorRow()) << what;
    EXPECT_EQ(whole->cursorColumn(), single->cursorColumn()) << what;
  }
}

TEST(ConsoleWrite, FullRowThenLineEndAdvancesOneRow) {
  auto console = consoleTyping({});
  // The 80th character leaves the cursor in row 1 with a wrap pending, and the line end uses up
  // that wrap. Were the wrap made at once, the line end would add a second step and leave row 2
  // blank.
  console->writeLine(std::string(80, 'x'));
  console->writeLine("next");
  EXPECT_EQ(rowText(*console, 2, 1, 4), "next");
  EXPECT_EQ(console->cursorRow(), 3);
}

TEST(ConsoleWrite, BottomRightCellDoesNotScroll) {
  auto console = consoleTyping({});
  console->moveTo(1, 1);
  console->write("top");
  console->moveTo(25, 80);
  // Filling the last cell must not scroll, or a full-screen picture would lose its top row.
  console->write("z");
  EXPECT_EQ(rowText(*console, 1, 1, 3), "top");
  EXPECT_EQ(console->cellCharacter(25, 80), 'z');
  console->write("y");  // only the next character scrolls
  EXPECT_EQ(rowText(*console, 24, 80, 80), "z");
  EXPECT_EQ(console->cellCharacter(25, 1), 'y');
}

TEST(ConsoleWriteLine, LastRowScrollsInCurrentColours) {
  auto console = consoleTyping({});
  console->moveTo(1, 1);
  console->write("first");
  console->moveTo(2, 1);
  console->write("second");
  console->setColours(14, 1);
  console->moveTo(25, 1);
  // The line end on row 25 moves the rows up by one: "second" reaches row 1 and "last" row 24. The
  // fresh bottom row takes the colours current at the scroll, 14 on 1.
  console->writeLine("last");
  EXPECT_EQ(rowText(*console, 1, 1, 6), "second");
  EXPECT_EQ(rowText(*console, 24, 1, 4), "last");
  EXPECT_EQ(rowText(*console, 25), std::string(80, ' '));
  EXPECT_EQ(console->cellAttribute(25, 1), 14 + 16);
  EXPECT_EQ(console->cursorRow(), 25);
  EXPECT_EQ(console->cursorColumn(), 1);
}

TEST(ConsoleSetRows, ResizesAndClearsInCurrentColours) {
  auto console = consoleTyping({});
  console->write("junk");
  // The colours are set first because setRows fills the new grid with the attribute current at
  // that moment, here 8 + 16 = 24.
  console->setColours(8, 1);
  console->setRows(50);
  EXPECT_EQ(console->rows(), 50);
  EXPECT_EQ(console->cellCharacter(50, 80), ' ');
  EXPECT_EQ(console->cellAttribute(50, 80), 8 + 16);
  EXPECT_EQ(console->cellAttribute(1, 1), 8 + 16);
  EXPECT_EQ(console->cursorRow(), 1);
}

TEST(ConsoleReadInteger, RepliesAndRefusals) {
  struct Case {
    std::vector<Key> keys;
    int16_t value;
  };
  // A refused reply makes readInteger go on reading, so a case with a bad reply holds a further
  // one that ends it. "32768" is one past the range; the bare Enter after it counts as an empty
  // reply and gives 0.
  const Case cases[] = {
      {kEnter, 0},
      {ScriptedBackend::typing("220") + kEnter, 220},
      {ScriptedBackend::typing("-32768") + kEnter, -32768},
      {ScriptedBackend::typing(" 7 ") + kEnter, 7},
      {ScriptedBackend::typing("abc") + kEnter + ScriptedBackend::typing("5") + kEnter, 5},
      {ScriptedBackend::typing("32768") + kEnter + kEnter, 0},
      {ScriptedBackend::typing("99999999") + kEnter + ScriptedBackend::typing("-1") + kEnter,
       -1},
      {ScriptedBackend::typing("1x") + kEnter + ScriptedBackend::typing("12") + kEnter, 12},
      {ScriptedBackend::typing("-") + kEnter + ScriptedBackend::typing("3") + kEnter, 3},
      {ScriptedBackend::typing("19") + std::vector<Key>{keys::Backspace} +
           ScriptedBackend::typing("8") + kEnter,
       18},
  };
  for (const Case& c : cases) {
    auto console = consoleTyping(c.keys);
    console->moveTo(22, 72);
    EXPECT_EQ(console->readInteger(), c.value);
  }
}

// A number's size is its value, not its length: leading zeros count for nothing, and a
// digit string long enough to overflow any machine integer is still just refused.
TEST(ConsoleReadInteger, LeadingZerosAndLongDigitStrings) {
  constexpr int16_t kRefused = -7;  // the reply typed after a refusal
  // The longest replies, about 200 characters, stay under the 255 a reply holds, so they are
  // judged by their value and not by a cut text.
  const struct {
    std::string reply;
    int16_t value;
  } cases[] = {
      {"0000220", 220},
      {"0004096", 4096},
      {" 0000220 ", 220},
      {"0000000", 0},
      {"+00032767", 32767},
      {"-00032768", -32768},
      {"-0000000", 0},
      {std::string(200, '0') + "5", 5},
      {"0032768", kRefused},
      {"-00032769", kRefused},
      {"100000", kRefused},
      {"99999999999999999999", kRefused},
      {std::string(200, '9'), kRefused},
      {"0002x0", kRefused},
      {"000-1", kRefused},
      {"--5", kRefused},
      {"+-5", kRefused},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.reply);
    // The second reply is scripted for each case but read only after a refusal; an accepted first
    // reply returns before it.
    auto console = consoleTyping(ScriptedBackend::typing(c.reply) + kEnter +
                                 ScriptedBackend::typing("-7") + kEnter);
    console->moveTo(22, 72);
    EXPECT_EQ(console->readInteger(), c.value);
  }
}

TEST(ConsoleReadInteger, RefusalShowsMessageAndRetypesInPlace) {
  // The retyped reply must land where the first one started, with the frame intact.
  struct Probe : ScriptedBackend {
    using ScriptedBackend::ScriptedBackend;
    // Null at first, because the backend has to exist before the Console that takes it. The test
    // fills it in before any key is read.
    Console* console = nullptr;
    std::string seenAfterRefusal;
    int waits = 0;
    Key waitKey() override {
      // The look is taken before the base call hands over the key: once readInteger has that key
      // it puts the old grid back and the message is gone.
      if (++waits == 5) {  // after "abc", Enter: the message is on the screen
        // The message has 15 characters and would not fit from column 72, so it starts at 80 - 15
        // + 1 = 66. There it also covers the frame character in column 79.
        for (int c = 66; c <= 80; ++c) seenAfterRefusal += char(console->cellCharacter(22, c));
      }
      return ScriptedBackend::waitKey();
    }
  };
  auto probe = std::make_unique<Probe>(ScriptedBackend::typing("abc") + kEnter +
                                       ScriptedBackend::typing("42") + kEnter);
  // Taken before the move, since the Console then owns the probe. The pointer stays valid as long
  // as `console` lives.
  Probe* seen = probe.get();
  Console console(std::move(probe));
  seen->console = &console;
  console.setRows(50);
  console.moveTo(22, 79);
  console.write("|");
  console.setColours(14, 0);
  console.moveTo(22, 72);
  EXPECT_EQ(console.readInteger(), 42);
  EXPECT_EQ(seen->seenAfterRefusal, "Redo from start");
  // The key that ends the message is also the first of the new reply, so the 4 must not be lost.
  // The "|" is back because the grid saved before the first reply is restored.
  EXPECT_EQ(rowText(console, 22, 72, 79), "42     |");
  EXPECT_EQ(console.cellAttribute(22, 72), 14);
  EXPECT_EQ(console.cursorRow(), 23);
  EXPECT_EQ(console.cursorColumn(), 1);
}

TEST(ConsoleReadText, EchoesWithBackspaceAndEndsOnNextRow) {
  // Backspace takes off the X, and Up, an extended key, adds nothing. The variable does not hide
  // the namespace of the same name: before "::" only namespaces and types are looked up.
  const std::vector<Key> keys = ScriptedBackend::typing("C:\\MOX") +
                                std::vector<Key>{keys::Backspace, keys::Up} +
                                ScriptedBackend::typing("DS") + kEnter;
  auto console = consoleTyping(keys);
  console->setColours(14, 0);
  console->moveTo(18, 56);
  EXPECT_EQ(console->readText(), "C:\\MODS");
  // The seven characters fill columns 56 to 62. The D has replaced the X in column 61, and column
  // 63 was never written.
  EXPECT_EQ(rowText(*console, 18, 56, 63), "C:\\MODS ");
  EXPECT_EQ(console->cellAttribute(18, 56), 14);
  EXPECT_EQ(console->cursorRow(), 19);
  EXPECT_EQ(console->cursorColumn(), 1);
}

TEST(ConsoleReadText, EmptyReplyAndBackspaceAcrossWrap) {
  // With nothing typed, Backspace must leave the cursor alone, or it would eat into the prompt in
  // front of the reply.
  auto empty = consoleTyping(std::vector<Key>{keys::Backspace} + kEnter);
  empty->moveTo(5, 10);
  EXPECT_EQ(empty->readText(), "");
  EXPECT_EQ(rowText(*empty, 5, 9, 10), "  ");

  const std::vector<Key> keys = ScriptedBackend::typing("abc") +
                                std::vector<Key>{keys::Backspace, keys::Backspace} +
                                ScriptedBackend::typing("Z") + kEnter;
  auto wrapped = consoleTyping(keys);
  // The a and b fill columns 79 and 80 and the c wraps to row 6. The first Backspace blanks 6,1,
  // the second steps back to 5,80, and Z lands there. That leaves a wrap pending, so Enter moves
  // on by just one row, to row 6.
  wrapped->moveTo(5, 79);
  EXPECT_EQ(wrapped->readText(), "aZ");
  EXPECT_EQ(rowText(*wrapped, 5, 79, 80), "aZ");
  EXPECT_EQ(wrapped->cellCharacter(6, 1), ' ');
  EXPECT_EQ(wrapped->cursorRow(), 6);
}

// A reply holds 255 characters; one typed past them is dropped, and the caller is told,
// until the next reply, which starts untold. A Backspace after the limit still works.
TEST(ConsoleReadText, CharactersPastTheLimitAreDroppedAndTold) {
  const std::string full(255, 'a');
  // In the last case the b is dropped, Backspace then takes off the last a, and c fills the place:
  // 254 a's and a c. The flag stays set, because it is cleared when a reply starts and not when
  // room is made.
  const struct {
    const char* what;
    std::vector<Key> keys;
    std::string reply;
    bool cut;
  } cases[] = {
      {"255 fit", ScriptedBackend::typing(full) + kEnter, full, false},
      {"one more is dropped", ScriptedBackend::typing(full + "b") + kEnter, full, true},
      {"dropped, though made room for after",
       ScriptedBackend::typing(full + "b") + std::vector<Key>{keys::Backspace} + ScriptedBackend::typing("c") + kEnter,
       full.substr(1) + "c", true},
  };
  for (const auto& c : cases) {
    auto console = consoleTyping(c.keys + ScriptedBackend::typing("next") + kEnter);
    console->moveTo(1, 1);
    EXPECT_EQ(console->readText(), c.reply) << c.what;
    EXPECT_EQ(console->replyWasCut(), c.cut) << c.what;
    EXPECT_EQ(console->readText(), "next") << c.what;
    EXPECT_FALSE(console->replyWasCut()) << c.what;
  }
  // readField keeps its own count of the limit, apart from the loop behind readText, so it is
  // tried separately. The field's six cells limit what is shown, not what is returned.
  auto field = consoleTyping(ScriptedBackend::typing(full + "b") + kEnter);
  field->moveTo(10, 30);
  EXPECT_EQ(field->readField(35), full);
  EXPECT_TRUE(field->replyWasCut());
}

TEST(ConsoleReadInteger, RangeRefusesOutsideLikeANonNumber) {
  struct Case {
    std::vector<Key> keys;
    int16_t value;
  };
  // 256 is a good 16-bit number and is refused by the range alone, while "x" fails as a number;
  // both must lead to another reply.
  const Case cases[] = {
      {ScriptedBackend::typing("0") + kEnter, 0},
      {ScriptedBackend::typing("255") + kEnter, 255},
      {ScriptedBackend::typing("256") + kEnter + ScriptedBackend::typing("7") + kEnter, 7},
      {ScriptedBackend::typing("-1") + kEnter + ScriptedBackend::typing("x") + kEnter +
           ScriptedBackend::typing("12") + kEnter,
       12},
      {kEnter, 0},  // empty is 0, inside the range
  };
  for (const Case& c : cases) {
    auto console = consoleTyping(c.keys);
    console->moveTo(22, 72);
    EXPECT_EQ(console->readInteger(0, 255), c.value);
  }
  // Empty is 0 and refused where 0 lies outside.
  auto console = consoleTyping(kEnter + ScriptedBackend::typing("3") + kEnter);
  EXPECT_EQ(console->readInteger(1, 9), 3);
}

// The message area's prompts: the reply scrolls inside its field, comes back whole, and
// never touches a cell beyond the field.
TEST(ConsoleReadField, LongReplyScrollsInsideTheField) {
  const std::string path = "/home/someone/music/modules/collection/1993";
  auto console = consoleTyping(ScriptedBackend::typing(path + "X") +
                               std::vector<Key>{keys::Backspace} + kEnter);
  console->setColours(15, 0);
  // These texts border the field, just right of it and on the row below, so a reply that spilled
  // over or wrapped would overwrite them.
  console->moveTo(20, 44);
  console->write("|frame");
  console->moveTo(21, 1);
  console->write("below");
  console->setColours(14, 0);
  console->moveTo(20, 28);
  EXPECT_EQ(console->readField(43), path);
  // Columns 28 to 43 are 16 cells, of which the last is kept for the cursor. That leaves 15 for
  // the end of the reply, exactly "collection/1993".
  EXPECT_EQ(rowText(*console, 20, 28, 43), "collection/1993 ");
  EXPECT_EQ(rowText(*console, 20, 44, 49), "|frame");
  EXPECT_EQ(rowText(*console, 21, 1, 5), "below");
  EXPECT_EQ(console->cellAttribute(20, 28), 14);
  EXPECT_EQ(console->cursorRow(), 20);
  EXPECT_EQ(console->cursorColumn(), 43);
}

TEST(ConsoleReadField, ShortReplyBackspaceAndEsc) {
  struct Case {
    const char* what;
    std::vector<Key> keys;
    std::string reply;
    std::string shown;  // columns 30 to 35
    int cursorColumn;
  };
  // Six cells show at most five characters and the cursor. "abcde" still fits whole; with the f
  // the a leaves the view, though the returned reply keeps it.
  const Case cases[] = {
      {"short", ScriptedBackend::typing("ab") + kEnter, "ab", "ab    ", 32},
      {"filled to the last cell", ScriptedBackend::typing("abcde") + kEnter, "abcde", "abcde ",
       35},
      {"one past: the start scrolls out", ScriptedBackend::typing("abcdef") + kEnter,
       "abcdef", "bcdef ", 35},
      {"backspace scrolls back", ScriptedBackend::typing("abcdefg") +
           std::vector<Key>{keys::Backspace, keys::Backspace} + kEnter,
       "abcde", "abcde ", 35},
      {"Esc cancels and blanks the field",
       ScriptedBackend::typing("abcdefg") + std::vector<Key>{keys::Esc}, "", "      ", 30},
      {"Up and other extended keys are not typed",
       std::vector<Key>{keys::Up, keys::Left} + ScriptedBackend::typing("z") + kEnter, "z",
       "z     ", 31},
  };
  for (const Case& c : cases) {
    auto console = consoleTyping(c.keys);
    console->moveTo(10, 36);
    console->write("#");
    console->moveTo(10, 30);
    // Esc ends the read by itself, so its script needs no Enter. No FieldKeys is passed, so Up and
    // Left are ignored and the field is drawn again unchanged.
    EXPECT_EQ(console->readField(35), c.reply) << c.what;
    EXPECT_EQ(rowText(*console, 10, 30, 36), c.shown + "#") << c.what;
    EXPECT_EQ(console->cursorColumn(), c.cursorColumn) << c.what;
  }
}

// Start-up messages are streamed as plain text until the screen is taken over.
TEST(ConsoleTakeOver, StreamsUntilFirstPositioning) {
  // The records are kept through pointers because the Console destroys its backend at the end of
  // the block, and `streamed` is checked after that.
  struct Recorder : ScriptedBackend {
    std::string* streamed;
    int* presents;
    Recorder(std::string* s, int* p) : streamed(s), presents(p) {}
    void streamText(std::string_view text) override { *streamed += text; }
    void present(const ScreenGrid&) override { ++*presents; }
  };
  std::string streamed;
  int presents = 0;
  {
    Console console(std::make_unique<Recorder>(&streamed, &presents));
    console.writeLine("Swapper disabled.");
    console.write("Error: ");
    // Before the screen is taken over, flush returns without calling present, so the count must
    // still be 0.
    console.flush();
    EXPECT_EQ(presents, 0);
    // Positioning takes the screen over for good: "later" goes into the grid and must not appear
    // in the streamed text.
    console.moveTo(7, 4);
    console.write("later");
    console.flush();
    EXPECT_EQ(presents, 1);
  }
  EXPECT_EQ(streamed, "Swapper disabled.\nError: ");
}

TEST(ConsoleShutdown, BackendShutDownOnce) {
  // The count lives outside the backend, which is gone once the Console is destroyed.
  struct Counter : ScriptedBackend {
    int* shutdowns;
    explicit Counter(int* s) : shutdowns(s) {}
    void shutdown(const ScreenGrid&) override { ++*shutdowns; }
  };
  int shutdowns = 0;
  { Console console(std::make_unique<Counter>(&shutdowns)); }
  // This console never took the screen over, so its destructor has nothing to present; shutdown
  // must still come, and once.
  EXPECT_EQ(shutdowns, 1);
}

}  // namespace
}  // namespace zem
