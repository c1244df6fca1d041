/*
 * Runs identifyModule and showSongInfo on module files built byte by byte and on the demo songs,
 * then checks the returned figures, the screen text, the colours and the number of reads. Shell
 * ties the parts together: a test names one entry, adds bytes under that name, calls show or
 * identify, and reads the screen back. The message area starts out full of text, so a blank in an
 * expected row also shows that the area was cleared. Expected rows are 41 characters wide, with a
 * second column that starts 22 characters in.
 */
#include "songinfo/song_info.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "demo/demo_songs.h"
#include "songinfo/module_fixture.h"
#include "testing/fake_platform.h"
#include "testing/test_screen.h"

namespace zem {
namespace {

using testing::FakeFileSystem;
using testing::ModuleFixture;
using testing::TestScreen;

// Attribute values with a background of 0, so both colours stand on black.
constexpr int kWhite = 15;
constexpr int kYellow = 14;
const std::string kEmptyRow(41, ' ');

// One file in C:\MODS\, listed as entry 1, and a message area full of left-over text.
struct Shell {
  FakeFileSystem files;
  Catalogue catalogue;
  TestScreen screen;

  // The file itself is not created here, so a test that skips add() has a listed entry with no
  // file behind it.
  explicit Shell(const std::string& name) {
    catalogue.currentPath = "C:\\MODS\\";
    catalogue.entries = {{name, std::string(24, ' '), 2}};
    // The left-over text is yellow on colour 1, so a blank cell with the plain white attribute
    // shows that clearing recoloured it too.
    screen.console.setColours(kYellow, 1);
    for (int row = 46; row <= 48; ++row) {
      screen.console.moveTo(row, 3);
      screen.console.write(std::string(42, 'X'));  // column 44 lies beyond the area
    }
  }
  void add(const std::string& name, const std::string& bytes) { files.addFile("C:\\MODS\\" + name, bytes); }
  ModuleStats show() { return showSongInfo(screen.console, files, catalogue, 1); }
  ModuleStats identify() { return identifyModule(screen.console, files, catalogue, 1); }
  std::string row(int row) const { return screen.text(row, 3, 41); }
  int attribute(int row, int column, int length) const {
    return testing::attributeOf(screen.console, row, column, length);
  }
  // Reading a header, a part or a whole file logs a line that starts with "read ", also when it
  // fails, so this counts attempts of all three kinds.
  int reads() const {
    return static_cast<int>(std::count_if(files.log().begin(), files.log().end(),
                                          [](const std::string& line) { return line.starts_with("read "); }));
  }
};

// The marks are 30 bytes apart, at 42, 72 and 102, and stand for the three used instruments out of
// 31. The 23 at 950 comes back as the pattern count.
const std::string kMod =
    ModuleFixture(2000).put(1080, "M.K.").put(950, {23}).mark(42, 30, {0, 1, 2});

TEST(ShowSongInfo, WritesNameAndFiguresInTheMessageArea) {
  Shell shell("SONG.MOD");
  shell.add("SONG.MOD", kMod);
  ModuleStats stats = shell.show();
  EXPECT_EQ(stats.channels, 4);
  EXPECT_EQ(stats.instrumentSlots, 31);

  EXPECT_EQ(shell.row(46), "ProTracker-type MOD" + std::string(22, ' '));
  EXPECT_EQ(shell.row(47), "Channels: 4 " + std::string(10, ' ') + "Patterns: 23 " + std::string(6, ' '));
  EXPECT_EQ(shell.row(48), "Instruments: 3 of 31 " + std::string(20, ' '));
  EXPECT_EQ(shell.attribute(46, 3, 41), kWhite);
  EXPECT_EQ(shell.attribute(47, 3, 9), kWhite);    // Channels:
  // A number is written with a blank on either side, and both blanks take its yellow: " 4 " fills
  // columns 12 to 14, right behind the nine characters of the label.
  EXPECT_EQ(shell.attribute(47, 12, 3), kYellow);  // 4
  EXPECT_EQ(shell.attribute(47, 25, 9), kWhite);   // Patterns:
  EXPECT_EQ(shell.attribute(47, 34, 4), kYellow);  // 23
  EXPECT_EQ(shell.attribute(48, 3, 12), kWhite);   // Instruments:
  EXPECT_EQ(shell.attribute(48, 15, 3), kYellow);  // 3
  EXPECT_EQ(shell.attribute(48, 18, 2), kWhite);   // of
  EXPECT_EQ(shell.attribute(48, 20, 4), kYellow);  // 31
  EXPECT_EQ(shell.screen.text(46, 44, 1), "X");    // beyond the message area
  EXPECT_EQ(shell.reads(), 1);
}

TEST(ShowSongInfo, AFigureOfZeroHidesItsLine) {
  struct Case {
    std::string name, file, row47, row48;
  };
  // The three files lack different figures: FAR shows no instrument line, STM no pattern count,
  // S3M neither channels nor instruments. In the S3M row the pattern count keeps its place 22
  // characters in, though nothing stands before it.
  const std::vector<Case> cases = {
      {"SONG.FAR", ModuleFixture(5000).put(49, {16}).put(4711, {7}),
       "Channels: 16 " + std::string(9, ' ') + "Patterns: 7 " + std::string(7, ' '), kEmptyRow},
      {"SONG.STM", ModuleFixture(1200).put(1040, {99}).mark(64, 32, {3}),
       "Channels: 4 " + std::string(29, ' '), "Instruments: 1 of 31 " + std::string(20, ' ')},
      {"SONG.S3M", ModuleFixture(500).put(32, {5}).put(44, "S").put(64, {255}),
       std::string(22, ' ') + "Patterns: 5 " + std::string(7, ' '), kEmptyRow},
  };
  for (const auto& c : cases) {
    Shell shell(c.name);
    shell.add(c.name, c.file);
    shell.show();
    EXPECT_EQ(shell.row(47), c.row47) << c.name;
    EXPECT_EQ(shell.row(48), c.row48) << c.name;
  }
}

TEST(IdentifyModule, SilentUseWritesTheNameOnly) {
  Shell shell("SONG.MOD");
  shell.add("SONG.MOD", kMod);
  ModuleStats stats = shell.identify();
  EXPECT_EQ(stats.channels, 4);
  EXPECT_EQ(stats.instrumentSlots, 31);  // declared, not used
  EXPECT_EQ(stats.usedInstruments, 3);
  EXPECT_EQ(shell.row(46), "ProTracker-type MOD" + std::string(22, ' '));
  // The figures above are returned in full although these rows stay blank, so a caller can use
  // them without showing the statistics.
  EXPECT_EQ(shell.row(47), kEmptyRow);
  EXPECT_EQ(shell.row(48), kEmptyRow);
  EXPECT_EQ(shell.attribute(47, 3, 41), kWhite);  // cleared in white on black
}

TEST(ShowSongInfo, OtherExtensionsLeaveTheAreaBlankAndTheFileUnread) {
  // Each file holds the same bytes that are shown as a MOD elsewhere, so the extension alone
  // decides. The empty log shows that this is settled before any read.
  for (const char* name : {"SONGS.ZIP", "SONGS.ARJ", "SONGS.LZH", "README.TXT"}) {
    Shell shell(name);
    shell.add(name, kMod);
    ModuleStats stats = shell.show();
    EXPECT_EQ(stats.formatName, "") << name;
    EXPECT_EQ(stats.channels + stats.patterns + stats.instrumentSlots, 0) << name;
    for (int row = 46; row <= 48; ++row) EXPECT_EQ(shell.row(row), kEmptyRow) << name;
    EXPECT_TRUE(shell.files.log().empty()) << name;
  }
}

TEST(ShowSongInfo, AFileThatCannotBeReadIsNamedAndNotCreated) {
  Shell gone("GONE.MOD");
  Shell locked("LOCKED.S3M");
  locked.add("LOCKED.S3M", kMod);
  locked.files.makeUnreadable("C:\\MODS\\LOCKED.S3M");
  for (Shell* shell : {&gone, &locked}) {
    const std::string name = shell->catalogue.entry(1).fileName.str();
    ModuleStats stats = shell->show();
    EXPECT_EQ(stats.channels + stats.patterns + stats.instrumentSlots, 0) << name;
    const std::string message = "Cannot read " + name;
    // For GONE.MOD the message takes 12 + 8 = 20 characters, and 21 blanks fill the row.
    EXPECT_EQ(shell->row(46), message + std::string(41 - message.size(), ' '));
    EXPECT_EQ(shell->attribute(46, 3, static_cast<int>(message.size())), kWhite);
    EXPECT_EQ(shell->row(47), kEmptyRow) << name;
    EXPECT_EQ(shell->row(48), kEmptyRow) << name;
  }
  // contents() is not logged, so this look leaves the log checked next unchanged.
  EXPECT_FALSE(gone.files.contents("C:\\MODS\\GONE.MOD"));
  // Exactly one attempt, with no second try and no write.
  EXPECT_EQ(gone.files.log(), std::vector<std::string>{"read C:\\MODS\\GONE.MOD"});
}

TEST(ShowSongInfo, RecordsBehindTheFirstBytesAreReadOnRequest) {
  // 200 samples: the last markers lie far behind the 669 header.
  Shell shell("MANY.669");
  // With 25 bytes to a sample the marks fall at 510, 4260 and 5485. All three must be counted,
  // which takes a second read; the demo 669 with its 4 samples needs only one.
  shell.add("MANY.669", ModuleFixture(8000).put(110, {200}).put(113, {255}).mark(510, 25, {0, 150, 199}));
  ModuleStats stats = shell.show();
  EXPECT_EQ(stats.usedInstruments, 3);
  EXPECT_EQ(stats.instrumentSlots, 200);
  EXPECT_EQ(shell.reads(), 2);
}

std::string blanks(size_t count) { return std::string(count, ' '); }

// Two patterns of 9-byte headers, then two instruments of 2 and 1 samples.
const std::string kXm = ModuleFixture(1200)
                            .put(0, "Extended Module: Layout")
                            .put(60, {20, 1, 0, 0})  // 276: the patterns begin at 336
                            .put(64, {3, 0})         // orders
                            .put(68, {6, 0, 2, 0, 2, 0})
                            .put(336, {9, 0, 0, 0, 0, 64, 0, 10, 0})  // 10 packed bytes
                            .put(355, {9, 0, 0, 0, 0, 64, 0, 0, 0})
                            .put(364, {7, 1, 0, 0}).put(391, {2, 0, 40, 0, 0, 0})
                            .put(627, {100}).put(667, {50})  // 150 bytes of data
                            .put(857, {7, 1, 0, 0}).put(884, {1, 0, 40, 0, 0, 0})
                            .put(1120, {10});

// Orders 0, a skip, 1 and two end markers; instruments on; every channel switched on in
// the table, the patterns writing to channels 6 (the last) and 2; channel 10 names no data.
const std::string kIt = ModuleFixture(400)
                            .put(0, "IMPMLayout")
                            .put(32, {5, 0, 1, 0, 2, 0, 2, 0})
                            .put(44, {4})
                            .put(192, {0, 254, 1, 255, 255})
                            .put(209, {44, 1, 0, 0})  // pattern 0 at 300; pattern 1 empty
                            .put(300, {15, 0, 64, 0})
                            .put(308, {0x86, 0x01, 60, 0, 0x06, 61, 0, 0x82, 0x08, 1, 2, 0,
                                       0x8A, 0x00, 0});

// The XM sample total needs a walk through the instruments. The first starts at 364 with a
// 263-byte header (7 + 1 * 256), two 40-byte sample headers and 150 bytes of data, so the second
// starts at 364 + 263 + 80 + 150 = 857. Their 2 and 1 samples make 3.
TEST(ShowSongInfo, XmAndItShowOrdersPatternsInstrumentsAndSamples) {
  struct Case {
    std::string name, file, row46, row47, row48;
    int channels;
  };
  // The IT bytes give three orders because the skip counts as a position and the end markers do
  // not. The .MPT and .MED entries hold the same bytes as SONG.IT, so their different names and
  // the missing MED figures come from the extension.
  const std::vector<Case> cases = {
      {"DALI.XM", kXm, "FastTracker II XM" + blanks(5) + "Orders: 3 " + blanks(9),
       "Channels: 6 " + blanks(10) + "Patterns: 2 " + blanks(7),
       "Instruments: 2 " + blanks(7) + "Samples: 3 " + blanks(8), 6},
      {"SONG.IT", kIt, "Impulse Tracker IT" + blanks(4) + "Orders: 3 " + blanks(9),
       "Channels: 6 " + blanks(10) + "Patterns: 2 " + blanks(7),
       "Instruments: 1 " + blanks(7) + "Samples: 2 " + blanks(8), 6},
      {"SONG~1.MPT", kIt, "OpenMPT MPTM" + blanks(10) + "Orders: 3 " + blanks(9),
       "Channels: 6 " + blanks(10) + "Patterns: 2 " + blanks(7),
       "Instruments: 1 " + blanks(7) + "Samples: 2 " + blanks(8), 6},
      // Instruments off: the samples play alone.
      {"SAMPLES.IT", ModuleFixture(kIt).put(44, {0}),
       "Impulse Tracker IT" + blanks(4) + "Orders: 3 " + blanks(9),
       "Channels: 6 " + blanks(10) + "Patterns: 2 " + blanks(7),
       blanks(22) + "Samples: 2 " + blanks(8), 6},
      // A later format whose figures are not read shows its name alone.
      {"SONG.MED", kIt, "OctaMED MED" + blanks(30), kEmptyRow, kEmptyRow, 0},
  };
  for (const auto& c : cases) {
    Shell shell(c.name);
    shell.add(c.name, c.file);
    ModuleStats stats = shell.show();
    EXPECT_EQ(shell.row(46), c.row46) << c.name;
    EXPECT_EQ(shell.row(47), c.row47) << c.name;
    EXPECT_EQ(shell.row(48), c.row48) << c.name;
    EXPECT_EQ(stats.channels, c.channels) << c.name;
  }
  Shell shell("DALI.XM");
  shell.add("DALI.XM", kXm);
  shell.show();
  EXPECT_EQ(shell.attribute(46, 25, 7), kWhite);   // Orders:
  EXPECT_EQ(shell.attribute(46, 32, 3), kYellow);  // 3
  EXPECT_EQ(shell.attribute(48, 25, 8), kWhite);   // Samples:
  EXPECT_EQ(shell.attribute(48, 33, 3), kYellow);  // 3
}

TEST(ShowSongInfo, DemoXmAndItShowTheFiguresTheirWritersGaveThem) {
  struct Case {
    const char* name;
    const char* formatName;
    int channels, orders, patterns, instruments, samples;
  };
  const std::vector<Case> cases = {
      {"SONG9.XM", "FastTracker II XM", 8, 4, 3, 4, 4},
      {"impulse_island.it", "Impulse Tracker IT", 8, 4, 3, 0, 4},  // sample mode
  };
  const auto demo = demo::demoSongFiles();
  for (const auto& c : cases) {
    auto file = std::find_if(demo.begin(), demo.end(), [&](const auto& f) { return f.name == c.name; });
    // Ends the whole test when a name is not among the demo songs, so the end iterator is not
    // dereferenced below.
    ASSERT_NE(file, demo.end()) << c.name;
    Shell shell(c.name);
    // The name may be in lower case here; the fake file system upper-cases the path both when it
    // stores a file and when it looks one up, so the file is found either way.
    shell.add(c.name, file->bytes);
    ModuleStats stats = shell.show();
    EXPECT_EQ(stats.formatName, c.formatName);
    EXPECT_EQ(stats.channels, c.channels) << c.name;
    EXPECT_EQ(stats.orders, c.orders) << c.name;
    EXPECT_EQ(stats.patterns, c.patterns) << c.name;
    EXPECT_EQ(stats.instrumentSlots, c.instruments) << c.name;
    EXPECT_EQ(stats.samples, c.samples) << c.name;
  }
}

TEST(IdentifyModule, SilentUseOfAnXmHandsItsChannelsAndInstruments) {
  Shell shell("DALI.XM");
  shell.add("DALI.XM", kXm);
  ModuleStats stats = shell.identify();
  EXPECT_EQ(stats.channels, 6);
  EXPECT_EQ(stats.instrumentSlots, 2);
  // The order count on row 46 comes from showSongInfo, so here 24 blanks follow the 17 characters
  // of the name.
  EXPECT_EQ(shell.row(46), "FastTracker II XM" + blanks(24));
  EXPECT_EQ(shell.row(47), kEmptyRow);
}

std::string upper(std::string text) {
  // The parameter is unsigned char because std::toupper is undefined for negative values other
  // than EOF, which a plain char can hold.
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::toupper(c); });
  return text;
}

TEST(ShowSongInfo, DemoSongsShowTheirFiguresFromOneRead) {
  struct Case {
    const char* name;
    const char* formatName;
    int channels, patterns, slots, used;
  };
  // The two NST files share an extension but differ in format name and slots (15 and 31), so the
  // content takes part in the choice of format.
  const std::vector<Case> cases = {
      {"SONG1.MOD", "ProTracker-type MOD", 4, 4, 31, 4},
      {"SONG2.NST", "SoundTracker MOD", 4, 4, 15, 4},
      {"noise_tracker_tune.nst", "NoiseTracker NST", 4, 4, 31, 4},
      {"space_walk.s3m", "ScreamTracker 3.0 S3M", 8, 4, 4, 4},
      {"SONG4.STM", "ScreamTracker STM", 4, 4, 31, 4},
      {"multi_track_marvel.mtm", "MultiTracker MTM", 8, 4, 31, 4},
      {"SONG6.669", "Composer 669", 8, 4, 4, 4},
      {"far_and_away.far", "Farandole Composer FAR", 16, 4, 0, 0},
      {"SONG8.AMF", "AMF", 16, 8, 4, 4},
  };
  const auto demo = demo::demoSongFiles();
  for (const auto& c : cases) {
    auto file = std::find_if(demo.begin(), demo.end(), [&](const auto& f) { return f.name == c.name; });
    ASSERT_NE(file, demo.end()) << c.name;
    Shell shell(upper(c.name));
    shell.add(upper(c.name), file->bytes);
    ModuleStats stats = shell.show();
    EXPECT_EQ(stats.formatName, c.formatName);
    EXPECT_EQ(shell.screen.text(46, 3, static_cast<int>(stats.formatName.size())), c.formatName);
    EXPECT_EQ(stats.channels, c.channels) << c.name;
    EXPECT_EQ(stats.patterns, c.patterns) << c.name;
    EXPECT_EQ(stats.instrumentSlots, c.slots) << c.name;
    EXPECT_EQ(stats.usedInstruments, c.used) << c.name;
    EXPECT_EQ(shell.reads(), 1) << c.name;
  }
}

}  // namespace
}  // namespace zem
