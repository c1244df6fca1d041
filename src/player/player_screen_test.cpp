/*
 * Drives a PlayerScreen over a scripted console and checks the text and colour of the cells it
 * draws. A test builds a ScreenTest with the keys to be pressed, hands it a made-up song through
 * songStarted, and then feeds it playback states with update or key presses with poll. Drawing and
 * reading share one Console, so a result can be read back right after the call that caused it. The
 * songs and states are plain data from two helpers, and the expected numbers below follow from the
 * values set there.
 */
#include "player/player_screen.h"

#include <gtest/gtest.h>

#include "console/scripted_backend.h"
#include "testing/screen_reading.h"

namespace zem {
namespace {

using testing::textAt;

// Owns the console and the screen that draws on it. The order of the members matters: the screen's
// initialiser calls makeScreen, which already uses the console, so the console has to be declared,
// and thus constructed, first.
struct ScreenTest {
  // `keys` is the script that poll reads, one key a call. With `screenRows` left at 0 the layout
  // takes the console's own height; another value lays the screen out in that many rows.
  explicit ScreenTest(int rows, std::vector<Key> keys = {}, int screenRows = 0)
      : console(std::make_unique<ScriptedBackend>(keys)), screen(makeScreen(rows, screenRows)) {}

  // Sets the console's height before the screen is constructed, so that the screen meets the final
  // number of rows.
  PlayerScreen makeScreen(int rows, int screenRows) {
    console.setRows(rows);
    ScreenFacts facts{"ZEM", "libopenmpt 0.6", {}, "", {}};
    // Shown in the head as "44100 Hz stereo 16-bit".
    facts.format = {44100, 2, SampleType::Signed16, 0};
    return PlayerScreen(console, facts, screenRows);
  }

  // Rows and columns count from 1, and the text covers the full 80 columns. Offsets into the
  // returned string count from 0, so column 64 is offset 63.
  std::string row(int number) const { return textAt(console, number, 1, 80); }
  bool shows(int number, const std::string& text) const { return row(number).find(text) != std::string::npos; }

  Console console;
  PlayerScreen screen;
};

// `names` instruments are called "Name 1", "Name 2" and so on, which lets a test tell from a row's
// text which entry landed there. The 100 seconds appear as 1:40, and number and count as "Song 2
// of 3".
NowPlaying song(int channels, int names, const std::string& message = "") {
  NowPlaying now;
  now.path = "C:\\MODS\\SONG.MOD";
  now.name = "SONG.MOD";
  now.info.title = "Test Tune";
  now.info.format = "ProTracker MOD (M.K.)";
  now.info.channels = channels;
  now.info.orders = 4;
  now.info.seconds = 100;
  for (int n = 1; n <= names; ++n) now.info.instrumentNames.push_back("Name " + std::to_string(n));
  now.info.message = message;
  now.number = 2;
  now.count = 3;
  return now;
}

// A state halfway through the song that song() makes: 50 of its 100 seconds. Tests vary the
// channels and the pause.
PlayerStatus playing(const std::vector<ChannelState>& channels, bool paused = false) {
  PlayerStatus status;
  // Order and row count from 0 here but from 1 on the screen: 1 is shown as "Order 2" and 8 as
  // "Row 9 of 64". The pattern, 7, is shown as it is. Then come speed 6, tempo 125 and the 50
  // seconds, shown as 0:50.
  status.position = {1, 7, 8, 64, 6, 125, 50};
  status.volume = 48;
  status.paused = paused;
  status.channels = channels;
  return status;
}

TEST(PlayerScreen, TheHeadTellsTheSongAndWhereItIs) {
  ScreenTest test(25);
  test.screen.songStarted(song(4, 31));
  std::vector<ChannelState> channels(4);
  test.screen.update(playing(channels));
  EXPECT_EQ(test.row(1), " ZEM module player  (libopenmpt 0.6)                       Song 2 of 3  Playing ");
  // An attribute is the foreground colour plus 16 times the background: 15 + 16 * 1 is bright
  // white on blue.
  EXPECT_EQ(test.console.cellAttribute(1, 1), 15 + 16 * 1);
  EXPECT_EQ(test.row(2).substr(0, 59), " File SONG.MOD      Title Test Tune                        ");
  EXPECT_TRUE(test.shows(2, "Speed 6   Tempo 125")) << test.row(2);
  EXPECT_TRUE(test.shows(3, " Format ProTracker MOD (M.K.) ")) << test.row(3);
  EXPECT_TRUE(test.shows(3, "Output 44100 Hz stereo 16-bit ")) << test.row(3);
  EXPECT_TRUE(test.shows(4, " Order 2 of 4  Pattern 7  Row 9 of 64  Volume 48  0:50 of 1:40 ")) << test.row(4);
  // Half the song has played: half the progress bar is lit.
  const std::string bar = test.row(4).substr(63, 16);
  // The bar is 16 cells wide, columns 64 to 79, so 50 of 100 seconds light 8 of them.
  EXPECT_EQ(std::count(bar.begin(), bar.end(), '\xdb'), 8) << test.row(4);
  test.screen.update(playing(channels, true));
  EXPECT_TRUE(test.shows(1, "Song 2 of 3  Paused  ")) << test.row(1);
  // Column 73 is the first letter of "Paused", which turns yellow (14) on the same blue.
  EXPECT_EQ(test.console.cellAttribute(1, 73), 14 + 16 * 1);
}

TEST(PlayerScreen, OneRowPerChannelWithItsMetersAndWhatItPlays) {
  ScreenTest test(25);
  test.screen.songStarted(song(4, 31));
  std::vector<ChannelState> channels(4);
  // Left level, right level, note, instrument, volume and effect. Note 61 reads C-5, since notes
  // count from 1 at C-0: 5 * 12 + 1. Instrument 2 also brings its name, "Name 2", to the end of
  // the row.
  channels[0] = {1.0f, 0.0f, 61, 2, 40, "C40"};
  // A level of 0.5 lights 6 of the 12 cells on the right. A note-off shows as ===, and the volume
  // of -1 leaves its column blank.
  channels[1] = {0.0f, 0.5f, kNoteOff, 1, -1, ""};
  test.screen.update(playing(channels));
  EXPECT_EQ(test.row(5), "  1 \xdb\xdb\xdb\xdb\xdb\xdb\xdb\xdb\xdb\xdb\xdb\xdb\xb3\xfa\xfa\xfa\xfa\xfa\xfa\xfa\xfa\xfa\xfa\xfa\xfa"
                         " C-5   2 40 C40  Name 2                            ");
  EXPECT_EQ(test.row(6).substr(0, 46),
            "  2 \xfa\xfa\xfa\xfa\xfa\xfa\xfa\xfa\xfa\xfa\xfa\xfa\xb3\xdb\xdb\xdb\xdb\xdb\xdb\xfa\xfa\xfa\xfa\xfa\xfa ===   1         ");
  EXPECT_EQ(test.row(7).substr(0, 33), "  3 \xfa\xfa\xfa\xfa\xfa\xfa\xfa\xfa\xfa\xfa\xfa\xfa\xb3\xfa\xfa\xfa\xfa\xfa\xfa\xfa\xfa\xfa\xfa\xfa\xfa \xfa\xfa\xfa");
  // Both meters grow outwards from the bar in column 17. The left one covers columns 5 to 16, so
  // its loudest cell is column 5 and its quietest column 16.
  EXPECT_EQ(test.console.cellAttribute(5, 5), 12) << "the far end of a full meter is red";
  EXPECT_EQ(test.console.cellAttribute(5, 16), 10) << "green next to the middle";
  // The next update moves the meters.
  channels[0].left = 0.25f;
  test.screen.update(playing(channels));
  // 0.25 of 12 cells is 3, and they are the ones nearest the middle.
  EXPECT_EQ(textAt(test.console, 5, 5, 12), "\xfa\xfa\xfa\xfa\xfa\xfa\xfa\xfa\xfa\xdb\xdb\xdb");
}

TEST(PlayerScreen, TheNamesStandInTwoColumnsAndFitAt25RowsBesideFourChannels) {
  ScreenTest test(25);
  test.screen.songStarted(song(4, 31));
  // The head takes rows 1 to 4 and the channels 5 to 8, which leaves rows 9 to 24 for names. The
  // 31 names fill the left column with 16 and go on at 17 in the right one, so no row is needed to
  // tell of hidden names.
  EXPECT_EQ(test.row(9), "  1 Name 1                               17 Name 17                             ");
  EXPECT_EQ(test.row(24).substr(0, 44), " 16 Name 16                                 ");
  EXPECT_TRUE(test.shows(25, "F1 Help  Esc Back  Space Pause")) << test.row(25);
}

TEST(PlayerScreen, ListsThatDoNotFitSayWhatIsOffScreenAndScroll) {
  // Each poll below takes the next key of this script, so the order of the polls must match it.
  ScreenTest test(25, {keys::PgDn, keys::Down, keys::PgDn, keys::PgUp});
  test.screen.songStarted(song(32, 99));
  std::vector<ChannelState> channels(32);
  test.screen.update(playing(channels));
  // Ten rows each: nine lines and the line of what is off screen.
  EXPECT_EQ(test.row(5).substr(0, 4), "  1 ");
  EXPECT_EQ(test.row(13).substr(0, 4), "  9 ");
  // The padding completes the row to 80 columns, which also proves that nothing else is written on
  // it. Nine of 32 channels are shown, so 23 are below.
  EXPECT_EQ(test.row(14), std::string(" Channels 1-9 of 32   \x1f 23 below   \x18\x19 scroll").append(36, ' '));
  EXPECT_EQ(test.row(15).substr(0, 51), "  1 Name 1                               10 Name 10");
  // Nine lines of two columns show 18 names, leaving 81 of the 99.
  EXPECT_EQ(test.row(24), std::string(" Names 1-18 of 99   \x1f 81 names below   PgUp PgDn").append(32, ' '));
  EXPECT_TRUE(test.shows(25, "F1 Help")) << "the keys row stays";

  EXPECT_EQ(test.screen.poll(), PlayerAction::None);  // PgDn: the next page of names
  // A page is the 18 names on show, so the next one starts at 19. The poll itself redraws: no
  // update comes between it and the check.
  EXPECT_EQ(test.row(15).substr(0, 51), " 19 Name 19                              28 Name 28");
  EXPECT_TRUE(test.shows(24, " Names 19-36 of 99   \x1e 18 names above   \x1f 63 names below")) << test.row(24);
  EXPECT_EQ(test.row(5).substr(0, 4), "  1 ") << "the channels stay";

  EXPECT_EQ(test.screen.poll(), PlayerAction::None);  // Down: the channels move a row
  EXPECT_EQ(test.row(5).substr(0, 4), "  2 ");
  EXPECT_TRUE(test.shows(14, " Channels 2-10 of 32   \x1e 1 above   \x1f 22 below")) << test.row(14);

  test.screen.poll();
  test.screen.poll();
  EXPECT_EQ(test.row(15).substr(0, 51), " 19 Name 19                              28 Name 28") << "PgDn, then PgUp";
}

TEST(PlayerScreen, TheSongMessageFollowsTheNames) {
  ScreenTest test(50);
  // The line break \r\n counts as one, so the second line of the message follows directly without
  // an empty row.
  test.screen.songStarted(song(4, 4, "Greetings to\r\nall trackers"));
  EXPECT_EQ(test.row(10).substr(0, 50), "  1 Name 1                                3 Name 3");
  EXPECT_EQ(test.row(12).substr(0, 14), " Song message ");
  EXPECT_EQ(test.row(13).substr(0, 14), " Greetings to ");
  EXPECT_EQ(test.row(14).substr(0, 14), " all trackers ");
}

TEST(PlayerScreen, AMessageTakesTheRowAboveTheKeys) {
  ScreenTest test(25);
  test.screen.songStarted(song(4, 31));
  test.screen.message("Cannot find C:\\MODS\\GONE.MOD");
  EXPECT_EQ(test.row(24), std::string(" Cannot find C:\\MODS\\GONE.MOD").append(51, ' '));
  EXPECT_EQ(test.console.cellAttribute(24, 2), 12);
  // With row 24 taken, 31 names no longer fit: rows 9 to 22 hold 14 * 2 = 28 of them, and row 23
  // tells of the other 3.
  EXPECT_TRUE(test.shows(23, " Names 1-28 of 31   \x1f 3 names below")) << "the names give up a row: " << test.row(23);
  EXPECT_TRUE(test.shows(25, "F1 Help"));
  test.screen.message("Second");
  EXPECT_TRUE(test.shows(24, " Second ")) << "the latest message";
}

TEST(PlayerScreen, HelpShowsTheKeysUntilTheNextKey) {
  // Extended code 59 is F1. Each of the two keys gets a fresh screen and script.
  for (Key help : {Key::plain('?'), Key::extended(59)}) {
    ScreenTest test(25, {help, keys::Space, Key::plain('N')});
    test.screen.songStarted(song(4, 31));
    EXPECT_EQ(test.screen.poll(), PlayerAction::None);
    EXPECT_TRUE(test.shows(5, "  Keys")) << test.row(5);
    EXPECT_TRUE(test.shows(9, "\x1b  \x1a        Previous / next order position")) << test.row(9);
    EXPECT_TRUE(test.shows(2, "File SONG.MOD")) << "the head stays";
    // Space would otherwise pause the song; here it closes the help and is used up, while the N
    // after it acts as usual.
    EXPECT_EQ(test.screen.poll(), PlayerAction::None) << "the key that ends the help does nothing else";
    EXPECT_EQ(test.row(9).substr(0, 9), "  1 Name ");
    EXPECT_EQ(test.screen.poll(), PlayerAction::Next);
  }
}

TEST(PlayerScreen, TheKeysOfThePlayGoToThePlayLoop) {
  // Both Q and Esc quit, and = raises the volume as the unshifted + key. D yields no action
  // because these facts carry no command.
  ScreenTest test(25, {keys::Left, keys::Right, Key::plain('q'), keys::Esc, Key::plain('='), Key::plain('d')});
  test.screen.songStarted(song(4, 31));
  for (PlayerAction expected : {PlayerAction::PreviousOrder, PlayerAction::NextOrder, PlayerAction::Quit,
                                PlayerAction::Quit, PlayerAction::VolumeUp, PlayerAction::None})
    EXPECT_EQ(test.screen.poll(), expected);
}

// A terminal of 24 rows: the screen is laid out in them, and the console's 25th row
// repeats the keys, so that a terminal which puts it on its last row shows them there.
TEST(PlayerScreen, FewerRowsThanTheConsoleKeepTheKeysOnTheLastOne) {
  ScreenTest test(25, {}, 24);
  test.screen.songStarted(song(4, 31));
  EXPECT_TRUE(test.shows(24, "F1 Help  Esc Back")) << test.row(24);
  EXPECT_EQ(test.row(25), test.row(24));
  // The text alone would not show a difference in colour, so the attributes are compared cell by
  // cell.
  for (int column = 1; column <= 80; ++column)
    EXPECT_EQ(test.console.cellAttribute(25, column), test.console.cellAttribute(24, column));
  EXPECT_TRUE(test.shows(23, " Names 1-28 of 31")) << test.row(23);
}

// The seek, channel and subsong keys; a digit or a Shifted digit also tells its channel.
TEST(PlayerScreen, TheSeekChannelAndSubsongKeysGoToThePlayLoop) {
  struct Case {
    Key key;
    PlayerAction action;
    // Counted from 0: key 1 tells channel 0, and 0 stands for the tenth, channel 9. The shifted
    // digits are those of a US keyboard, so # is Shift and 3 and tells channel 2.
    int channel;  // -1: none told
  };
  const Case cases[] = {
      {Key::plain(','), PlayerAction::SeekBack, -1},      {Key::plain('.'), PlayerAction::SeekForward, -1},
      {Key::plain('<'), PlayerAction::SeekBackFar, -1},   {Key::plain('>'), PlayerAction::SeekForwardFar, -1},
      {keys::Home, PlayerAction::SeekStart, -1},          {Key::plain('U'), PlayerAction::UnmuteAll, -1},
      {Key::plain('u'), PlayerAction::UnmuteAll, -1},     {Key::plain('['), PlayerAction::PreviousSubsong, -1},
      {Key::plain(']'), PlayerAction::NextSubsong, -1},   {Key::plain('1'), PlayerAction::ToggleMute, 0},
      {Key::plain('3'), PlayerAction::ToggleMute, 2},     {Key::plain('0'), PlayerAction::ToggleMute, 9},
      {Key::plain('!'), PlayerAction::Solo, 0},           {Key::plain('#'), PlayerAction::Solo, 2},
      {Key::plain(')'), PlayerAction::Solo, 9},
  };
  std::vector<Key> script;
  for (const Case& c : cases) script.push_back(c.key);
  ScreenTest test(25, script);
  // Twelve channels, so that the tenth, which 0 and ) address, exists.
  test.screen.songStarted(song(12, 4));
  for (const Case& c : cases) {
    EXPECT_EQ(test.screen.poll(), c.action) << c.key.code;
    if (c.channel >= 0) {
      // Read before the next poll, while it still belongs to the action just returned.
      EXPECT_EQ(test.screen.actionChannel(), c.channel) << c.key.code;
    }
  }
}

// The help lists every key, D even without -w, and how the engine mixes; the keys row
// takes the seek keys where they fit.
TEST(PlayerScreen, TheHelpListsEveryKeyAndTheMixing) {
  ScreenTest test(25, {Key::plain('?')});
  test.screen.songStarted(song(4, 31));
  EXPECT_TRUE(test.shows(25, "+/- Volume  ,. Seek ")) << test.row(25);
  test.screen.poll();
  std::string help;
  // The line breaks keep a match from running over from one row into the next.
  for (int row = 5; row <= 24; ++row) help += test.row(row) + "\n";
  for (const char* line : {"    Home ,. <>  The song's start; back / on 5 seconds; with Shift, 30 seconds",
                           "    1-9 0  U    Mute / unmute channel 1-10; Shift and the digit: solo; U: all on",
                           "    [  ]        Previous / next subsong of the file",
                           "    D           Runs the command of -w; none was given",
                           "  Mixing  separation 64 (full), linear interpolation, default ramping "})
    EXPECT_NE(help.find(line), std::string::npos) << line << "\n" << help;

  // Built by hand, because ScreenTest gives its screen default options and these have to be set
  // before the screen is constructed.
  Console console(std::make_unique<ScriptedBackend>(std::vector<Key>{Key::plain('?')}));
  console.setRows(25);
  ScreenFacts facts{"ZEM", "libopenmpt 0.6", {44100, 2, SampleType::Signed16, 0}, "", {}};
  facts.options.stereoPanning = 100;
  facts.options.highQuality = true;
  facts.options.hasCommand = true;
  PlayerScreen screen(console, facts);
  screen.songStarted(song(4, 31));
  // With a command given, D joins the keys row and the seek keys drop out, though the first
  // screen, without one, shows them.
  EXPECT_FALSE(textAt(console, 25, 1, 80).find("Seek") != std::string::npos) << "D takes the room";
  screen.poll();
  std::string mixing;
  for (int row = 5; row <= 24; ++row) mixing += textAt(console, row, 1, 80);
  EXPECT_NE(mixing.find("  Mixing  separation 100 (surround), high-quality interpolation, default ramping"),
            std::string::npos)
      << mixing;
}

}  // namespace
}  // namespace zem
