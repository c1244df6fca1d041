// The players' screen as the programs draw it while a song plays on the sound device
// (ALSA's null device, in real time), read back from the screen files of scripted runs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstring>

#include "demo/amf_writer.h"
#include "demo/far_writer.h"
#include "demo/mtm_writer.h"
#include "demo/nst_writer.h"
#include "demo/s3m_writer.h"
#include "demo/six_six_nine_writer.h"
#include "demo/stm_writer.h"
#include "player/player_run.h"

namespace zem {
namespace {

// A screen file: its rows of 80 glyphs, each glyph as UTF-8.
struct ScreenDump {
  int rows = 0;
  std::vector<std::vector<std::string>> glyphs;

  std::string text(int row, int column, int length) const {
    std::string out;
    for (int c = column; c < column + length && c <= 80; ++c) out += glyphs[row - 1][c - 1];
    return out;
  }
  std::string row(int number) const { return text(number, 1, 80); }
  bool shows(int number, const std::string& what) const { return row(number).find(what) != std::string::npos; }
};

std::vector<std::string> splitGlyphs(const std::string& line) {
  std::vector<std::string> glyphs;
  for (const char c : line) {
    if ((static_cast<unsigned char>(c) & 0xc0) == 0x80 && !glyphs.empty()) {
      glyphs.back() += c;
    } else {
      glyphs.emplace_back(1, c);
    }
  }
  glyphs.resize(80, " ");
  return glyphs;
}

ScreenDump readDump(const fs::path& path) {
  const std::vector<std::string> text = lines(readText(path));
  ScreenDump dump;
  if (text.empty() || !text[0].starts_with("rows=")) return dump;
  dump.rows = std::atoi(text[0].c_str() + 5);
  for (int row = 1; row <= dump.rows && row < static_cast<int>(text.size()); ++row)
    dump.glyphs.push_back(splitGlyphs(text[static_cast<size_t>(row)]));
  dump.glyphs.resize(static_cast<size_t>(dump.rows), std::vector<std::string>(80, " "));
  return dump;
}

std::string pauses(int count) {
  std::string keys;
  for (int i = 0; i < count; ++i) keys += "Tab ";  // a key the player does nothing with
  return keys;
}

bool isLit(const std::string& glyph) { return glyph == "\u2588" || glyph == "\u258c" || glyph == "\u2590"; }

// The meter cells of the first `channels` channel rows.
std::vector<std::string> meters(const ScreenDump& dump, int channels) {
  std::vector<std::string> cells;
  for (int channel = 1; channel <= channels; ++channel)
    for (int column = 5; column <= 29; ++column) cells.push_back(dump.text(4 + channel, column, 1));
  return cells;
}

std::string rightAligned(int number) {
  std::string text = std::to_string(number);
  return std::string(3 - text.size(), ' ') + text;
}

// The demo tune's four names, down the left column of the names list and on at the top
// of the right one.
void expectNamesInTwoColumns(const ScreenDump& dump, const std::string& label) {
  int first = 0;
  for (int row = 5; row <= dump.rows && !first; ++row)
    if (dump.text(row, 1, 15) == "  1 Square lead") first = row;
  ASSERT_NE(first, 0) << label;
  int leftRows = 0;
  while (first + leftRows <= dump.rows && dump.text(first + leftRows, 1, 3) == rightAligned(leftRows + 1)) ++leftRows;
  const char* names[] = {"Square lead", "Saw bass", "Noise drum", "Sine pad"};
  for (int n = 1; n <= 4; ++n) {
    const int row = first + (n - 1) % leftRows;
    const int column = n <= leftRows ? 1 : 41;
    EXPECT_EQ(dump.text(row, column, 4 + static_cast<int>(std::strlen(names[n - 1]))),
              rightAligned(n) + " " + names[n - 1])
        << label << "\n" << dump.row(row);
  }
  EXPECT_EQ(dump.text(first, 41, 3), rightAligned(leftRows + 1)) << label << ": the right column goes on";
}

// The demo tune with instruments that play once and fade out over their length: a
// channel's level changes all the time, so two looks at the meters a moment apart differ.
demo::Song fadingTune(const demo::TuneShape& shape) {
  demo::Song tune = demo::demoTune(shape);
  for (demo::Instrument& instrument : tune.instruments) {
    instrument.loopStart = 0;
    instrument.loopLength = 0;
    const size_t length = instrument.data.size();
    for (size_t i = 0; i < length; ++i)
      instrument.data[i] = static_cast<int8_t>(instrument.data[i] * static_cast<int>(length - i) / static_cast<int>(length));
  }
  return tune;
}

struct FormatRun {
  const char* file;
  std::string (*write)(const demo::Song&);
  int channels;
  const char* program;
  int rows;
  bool namesCut;  // too many names for the rows left beside the channels
};

// Every format, each engine at more than one height and each height in more than one
// engine: the rows the shell asks for, a row per channel whose meters move, the names.
TEST_F(PlayerRunTest, EveryFormatShowsItsChannelsMetersAndNames) {
  for (const FormatRun& run : {FormatRun{"SONG.MOD", demo::writeMod, 4, "ZEM.EXE", 25, false},
                               FormatRun{"SONG.NST", demo::writeNst, 4, "VOK.EXE", 25, false},
                               FormatRun{"SONG.S3M", demo::writeS3m, 8, "ZEM32.EXE", 50, false},
                               FormatRun{"SONG.STM", demo::writeStm, 4, "ZEM.EXE", 43, false},
                               FormatRun{"SONG.MTM", demo::writeMtm, 8, "VOK.EXE", 25, true},
                               FormatRun{"SONG.669", demo::writeSixSixNine, 8, "ZEM.EXE", 50, false},
                               FormatRun{"SONG.FAR", demo::writeFar, 16, "ZEM32.EXE", 43, false},
                               FormatRun{"SONG.AMF", demo::writeAmf, 16, "VOK.EXE", 50, false}}) {
    const std::string label = std::string(run.program) + " " + run.file + " at " + std::to_string(run.rows);
    demo::TuneShape shape;
    shape.title = "Screen Tune";
    shape.channels = run.channels;
    const std::string path = song(run.file, run.write(fadingTune(shape)));
    Outcome result = playScripted(run.program, {path}, pauses(6) + "Dump " + pauses(8) + "Dump Esc",
                                  {{"VORIREVA_ROWS", std::to_string(run.rows)}});
    EXPECT_EQ(result.status, 0) << label << ": " << result.errors;
    const ScreenDump first = readDump(screenFile(1)), second = readDump(screenFile(2));
    ASSERT_EQ(first.rows, run.rows) << label;
    ASSERT_EQ(second.rows, run.rows) << label;
    const std::string name = std::string(run.program).substr(0, std::string(run.program).find('.'));
    EXPECT_TRUE(first.shows(1, " " + name + " module player  (")) << label << "\n" << first.row(1);
    EXPECT_TRUE(first.shows(2, "Title Screen Tune ")) << label;
    for (int channel = 1; channel <= run.channels; ++channel) {
      EXPECT_EQ(first.text(4 + channel, 1, 4), rightAligned(channel) + " ") << label;
      EXPECT_EQ(first.text(4 + channel, 17, 1), "\u2502") << label << ": the meter's middle";
    }
    EXPECT_NE(first.text(5 + run.channels, 1, 4), rightAligned(run.channels + 1) + " ") << label;
    const std::vector<std::string> before = meters(first, run.channels), after = meters(second, run.channels);
    EXPECT_TRUE(std::any_of(before.begin(), before.end(), isLit)) << label << "\n" << first.row(5);
    EXPECT_TRUE(std::any_of(after.begin(), after.end(), isLit)) << label << "\n" << second.row(5);
    EXPECT_NE(before, after) << label << ": the meters move";
    expectNamesInTwoColumns(first, label);
    bool marker = false;
    for (int row = 5; row < run.rows; ++row) marker = marker || first.text(row, 1, 9) == " Names 1-";
    EXPECT_EQ(marker, run.namesCut) << label;
    EXPECT_TRUE(first.shows(run.rows, " F1 Help  Esc Back")) << label << "\n" << first.row(run.rows);
  }
}

// 32 channels and 99 instruments at 25 rows: both lists are cut, say how much is off
// screen, and move with their keys.
TEST_F(PlayerRunTest, ListsThatDoNotFitScrollWithTheirKeys) {
  demo::TuneShape shape;
  shape.channels = 32;
  demo::Song tune = demo::demoTune(shape);
  while (tune.instruments.size() < 99) {
    demo::Instrument greeting = tune.instruments[tune.instruments.size() % 4];
    greeting.name = "Greeting " + std::to_string(tune.instruments.size() + 1);
    tune.instruments.push_back(greeting);
  }
  const std::string path = song("WIDE.S3M", demo::writeS3m(tune));
  for (const char* program : {"ZEM.EXE", "VOK.EXE"}) {
    Outcome result = playScripted(program, {path}, pauses(4) + "Dump PgDn Dump Down Dump Esc",
                                  {{"VORIREVA_ROWS", "25"}});
    EXPECT_EQ(result.status, 0) << program << ": " << result.errors;
    const ScreenDump top = readDump(screenFile(1)), paged = readDump(screenFile(2)), moved = readDump(screenFile(3));
    EXPECT_TRUE(top.shows(14, " Channels 1-9 of 32   \u25bc 23 below")) << program << "\n" << top.row(14);
    EXPECT_EQ(top.text(15, 1, 15), "  1 Square lead") << program;
    EXPECT_EQ(top.text(15, 41, 15), " 10 Greeting 10") << program;
    EXPECT_TRUE(top.shows(24, " Names 1-18 of 99   \u25bc 81 names below   PgUp PgDn")) << program << "\n" << top.row(24);
    EXPECT_EQ(paged.text(15, 1, 15), " 19 Greeting 19") << program;
    EXPECT_TRUE(paged.shows(24, "\u25b2 18 names above   \u25bc 63 names below")) << program << "\n" << paged.row(24);
    EXPECT_EQ(paged.text(5, 1, 4), "  1 ") << program;
    EXPECT_EQ(moved.text(5, 1, 4), "  2 ") << program;
    EXPECT_TRUE(moved.shows(14, " Channels 2-10 of 32   \u25b2 1 above")) << program << "\n" << moved.row(14);
    EXPECT_TRUE(moved.shows(25, " F1 Help")) << program;
  }
}

// Right and Left move to the next and the previous order position, sound and screen.
TEST_F(PlayerRunTest, TheOrderKeysMoveThroughTheSong) {
  const std::string path = modSong("SONG.MOD");
  for (const char* program : {"ZEM.EXE", "VOK.EXE"}) {
    Outcome result = playScripted(program, {path}, "Dump Right Dump Right Dump Left Dump Esc");
    EXPECT_EQ(result.status, 0) << program << ": " << result.errors;
    struct Step {
      const char* order;
      const char* time;
    };
    int dump = 1;
    for (const Step& step : {Step{"Order 1 of 4 ", "0:00 of 0:07"}, Step{"Order 2 of 4 ", "0:01 of 0:07"},
                             Step{"Order 3 of 4 ", "0:03 of 0:07"}, Step{"Order 2 of 4 ", "0:01 of 0:07"}}) {
      const ScreenDump screen = readDump(screenFile(dump++));
      EXPECT_TRUE(screen.shows(4, step.order)) << program << " " << dump - 1 << "\n" << screen.row(4);
      EXPECT_TRUE(screen.shows(4, step.time)) << program << " " << dump - 1 << "\n" << screen.row(4);
    }
  }
}

// A list goes on past the songs it cannot play, telling why on the screen; every song
// shows its file by its DOS name, however the list wrote it.
TEST_F(PlayerRunTest, AListGoesOnPastTheSongsItCannotPlay) {
  demo::TuneShape shape;
  shape.title = "First";
  const std::string first = modSong("S1.MOD", shape);
  const std::string bad = song("BAD.MOD", std::string(2000, 'x'));
  const std::string missing = dosPath(dir_.path()) + "\\NONE.MOD";
  shape.title = "Last";
  std::string last = modSong("s2.mod", shape);
  std::transform(last.begin(), last.end(), last.begin(), [](unsigned char c) { return std::tolower(c); });
  const std::string list = dosPath(dir_.write("VORIREVA.@@@", first + "\r\n" + bad + "\r\n" + missing + "\r\n" + last + "\r\n"));
  for (const char* program : {"ZEM.EXE", "VOK.EXE"}) {
    Outcome result = playScripted(program, {"@" + list}, "Tab Tab \"n\" Tab Tab Dump \"n\" Dump \"p\" Tab Dump Esc");
    EXPECT_EQ(result.status, 1) << program << ": a song could not be played";
    const ScreenDump skipped = readDump(screenFile(1)), stayed = readDump(screenFile(2)), back = readDump(screenFile(3));
    EXPECT_TRUE(skipped.shows(1, "Song 4 of 4  Playing")) << program << "\n" << skipped.row(1);
    EXPECT_TRUE(skipped.shows(2, " File S2.MOD ")) << program << "\n" << skipped.row(2);
    EXPECT_TRUE(skipped.shows(2, "Title Last ")) << program;
    EXPECT_EQ(skipped.row(24).substr(0, 13 + missing.size()), " Cannot find " + missing) << program;
    EXPECT_TRUE(stayed.shows(1, "Song 4 of 4  Playing")) << program << ": N on the last song";
    EXPECT_TRUE(back.shows(1, "Song 1 of 4  Playing")) << program << "\n" << back.row(1);
    EXPECT_TRUE(back.shows(2, " File S1.MOD ")) << program << "\n" << back.row(2);
    // Each reason once on the terminal, though P passed both songs again.
    const std::vector<std::string> told = lines(result.errors);
    ASSERT_EQ(told.size(), 2u) << program << ": " << result.errors;
    const std::string name = std::string(program).substr(0, 3);
    const std::string unplayable = name + ": " + bad + ": Not a playable module";
    EXPECT_EQ(told[0].substr(0, unplayable.size()), unplayable) << program;
    EXPECT_EQ(told[1], name + ": Cannot find " + missing) << program;
  }
}

// The time row 4 shows played, in seconds; -1 when it shows none.
int shownSeconds(const ScreenDump& dump) {
  const std::string row = dump.row(4);
  const size_t of = row.find(" of ", row.find("Volume"));
  if (of == std::string::npos) return -1;
  const size_t start = row.rfind(' ', of - 1) + 1;
  const size_t colon = row.find(':', start);
  return std::atoi(row.c_str() + start) * 60 + std::atoi(row.c_str() + colon + 1);
}

demo::TuneShape longTune() {
  demo::TuneShape shape;
  shape.order.clear();
  for (int i = 0; i < 6; ++i) shape.order.insert(shape.order.end(), {0, 1, 0, 2});  // about 45 s
  return shape;
}

// The seek keys move the time by their step at once, within the song; Home starts it
// again.
TEST_F(PlayerRunTest, TheSeekKeysMoveTheTimeByTheirStep) {
  const std::string path = modSong("LONG.MOD", longTune());
  for (const char* program : {"ZEM.EXE", "ZEM32.EXE", "VOK.EXE"}) {
    Outcome result = playScripted(program, {path}, "Dump \".\" Dump \".\" Dump \",\" Dump \">\" Dump \"<\" Dump Home Dump Esc");
    EXPECT_EQ(result.status, 0) << program << ": " << result.errors;
    struct Step {
      int from;   // the dump before
      int moved;  // the seconds it moves
    };
    for (const Step& step : {Step{1, 5}, Step{2, 5}, Step{3, -5}, Step{4, 30}, Step{5, -30}}) {
      const ScreenDump before = readDump(screenFile(step.from)), after = readDump(screenFile(step.from + 1));
      const int moved = shownSeconds(after) - shownSeconds(before);
      EXPECT_GE(moved, step.moved) << program << " dump " << step.from << "\n" << before.row(4) << "\n" << after.row(4);
      EXPECT_LE(moved, step.moved + 1) << program << " dump " << step.from << "\n" << before.row(4) << "\n" << after.row(4);
    }
    const ScreenDump start = readDump(screenFile(7));
    EXPECT_TRUE(start.shows(4, " 0:00 of 0:4")) << program << "\n" << start.row(4);
    EXPECT_TRUE(start.shows(4, "Order 1 of 24 ")) << program << "\n" << start.row(4);
  }
}

// A digit mutes its channel and again lets it sound; Shift and a digit solos it, U lets
// them all sound. A muted channel's meter stays empty while the others move.
TEST_F(PlayerRunTest, TheDigitKeysMuteAndSoloChannels) {
  const std::string path = song("FADE.MOD", demo::writeMod(fadingTune({})));
  for (const char* program : {"ZEM.EXE", "VOK.EXE"}) {
    Outcome result = playScripted(program, {path},
                                  "\"2\" " + pauses(6) + "Dump " + pauses(8) + "Dump \"@\" " + pauses(4) + "Dump \"u\" " +
                                      pauses(4) + "Dump \"3\" \"3\" Dump Esc");
    EXPECT_EQ(result.status, 0) << program << ": " << result.errors;
    const ScreenDump first = readDump(screenFile(1)), second = readDump(screenFile(2));
    for (const ScreenDump* dump : {&first, &second}) {
      EXPECT_EQ(dump->text(6, 1, 4), "  2M") << program;
      EXPECT_TRUE(dump->shows(6, "(muted)")) << program << "\n" << dump->row(6);
      for (int column = 5; column <= 29; ++column) EXPECT_FALSE(isLit(dump->text(6, column, 1))) << program;
      for (int row : {5, 7, 8}) EXPECT_FALSE(dump->shows(row, "(muted)")) << program << "\n" << dump->row(row);
    }
    std::vector<std::string> before = meters(first, 4), after = meters(second, 4);
    EXPECT_TRUE(std::any_of(before.begin(), before.end(), isLit)) << program;
    EXPECT_NE(before, after) << program << ": the others move";
    const ScreenDump solo = readDump(screenFile(3)), all = readDump(screenFile(4)), again = readDump(screenFile(5));
    for (int channel = 1; channel <= 4; ++channel) {
      EXPECT_EQ(solo.shows(4 + channel, "(muted)"), channel != 2) << program << " solo\n" << solo.row(4 + channel);
      EXPECT_FALSE(all.shows(4 + channel, "(muted)")) << program << " all\n" << all.row(4 + channel);
      EXPECT_FALSE(again.shows(4 + channel, "(muted)")) << program << " twice\n" << again.row(4 + channel);
    }
  }
}

// A looping song shows the time within it and how often it has looped.
TEST_F(PlayerRunTest, ALoopingSongShowsItsTimeWithinAndItsLoops) {
  const std::string path = modSong("SONG.MOD");
  for (const char* program : {"ZEM.EXE", "VOK.EXE"}) {
    Outcome result = playScripted(program, {path}, "Dump \".\" " + pauses(60) + "Dump Esc");
    EXPECT_EQ(result.status, 0) << program << ": " << result.errors;
    const ScreenDump first = readDump(screenFile(1)), looped = readDump(screenFile(2));
    EXPECT_FALSE(first.shows(1, "Loop")) << program << "\n" << first.row(1);
    EXPECT_TRUE(looped.shows(1, "Loop 1  Playing")) << program << "\n" << looped.row(1);
    EXPECT_TRUE(looped.shows(4, " of 0:07 ")) << program << "\n" << looped.row(4);
    EXPECT_LT(shownSeconds(looped), 4) << program << "\n" << looped.row(4);
  }
}

// The demo song with a jump back to its start at the end of its second order: its last
// two orders are a second song of the file, which players find and offer on their own.
std::string twoSubsongMod() {
  std::string bytes = demo::writeMod(demo::demoTune({}));
  constexpr size_t kPatterns = 1084, kPatternBytes = 64 * 4 * 4;
  // Pattern 1's last row played (its 16th, which breaks to the next order), channel 4.
  const size_t cell = kPatterns + 1 * kPatternBytes + 15 * 16 + 3 * 4;
  bytes[cell + 2] = static_cast<char>((bytes[cell + 2] & 0xf0) | 0x0b);  // Bxx: jump to order xx
  bytes[cell + 3] = 0;
  return bytes;
}

// [ and ] choose the subsong; the head tells which, and each starts at its own order.
TEST_F(PlayerRunTest, TheSubsongKeysChooseTheSongOfTheFile) {
  const std::string path = song("TWO.MOD", twoSubsongMod());
  const std::string plain = modSong("ONE.MOD");
  for (const char* program : {"ZEM.EXE", "VOK.EXE"}) {
    Outcome result = playScripted(program, {path}, "Dump \"]\" Dump \"]\" Dump \"[\" Dump \"[\" Dump Esc");
    EXPECT_EQ(result.status, 0) << program << ": " << result.errors;
    struct Step {
      const char* subsong;
      const char* order;
    };
    int dump = 1;
    for (const Step& step : {Step{"Subsong 1 of 2  Song 1 of 1", "Order 1 of 4 "}, Step{"Subsong 2 of 2  Song 1 of 1", "Order 3 of 4 "},
                             Step{"Subsong 2 of 2  Song 1 of 1", "Order 3 of 4 "}, Step{"Subsong 1 of 2  Song 1 of 1", "Order 1 of 4 "},
                             Step{"Subsong 1 of 2  Song 1 of 1", "Order 1 of 4 "}}) {
      const ScreenDump screen = readDump(screenFile(dump++));
      EXPECT_TRUE(screen.shows(1, step.subsong)) << program << " " << dump - 1 << "\n" << screen.row(1);
      EXPECT_TRUE(screen.shows(4, step.order)) << program << " " << dump - 1 << "\n" << screen.row(4);
      EXPECT_TRUE(screen.shows(4, " 0:00 of 0:03 ")) << program << " " << dump - 1 << "\n" << screen.row(4);
    }
    result = playScripted(program, {plain}, "Dump Esc");
    EXPECT_FALSE(readDump(screenFile(1)).shows(1, "Subsong")) << program << ": a file of one song";
  }
}

// With -u a run plays the file's subsongs one after the other; without it, the first.
TEST_F(PlayerRunTest, AllSubsongsPlayInTurnWhenAskedFor) {
  const std::string path = song("TWO.MOD", twoSubsongMod());
  for (const char* program : {"ZEM.EXE", "VOK.EXE"}) {
    Outcome first = run(program, {path, "-l"});
    const size_t firstBytes = readText(wavPath()).size();
    Outcome all = run(program, {path, "-l", "-u"});
    const size_t allBytes = readText(wavPath()).size();
    EXPECT_EQ(first.status, 0) << program << ": " << first.errors;
    EXPECT_EQ(lines(first.out), std::vector<std::string>{"Playing 1 of 1: " + path + ", subsong 1 of 2"}) << program;
    EXPECT_EQ(lines(all.out), (std::vector<std::string>{"Playing 1 of 1: " + path + ", subsong 1 of 2",
                                                         "Playing 1 of 1: " + path + ", subsong 2 of 2"}))
        << program;
    EXPECT_GT(allBytes, firstBytes * 18 / 10) << program << ": both songs rendered";
  }
}

}  // namespace
}  // namespace zem
