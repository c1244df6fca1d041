/*
 * Checks the command-line parser on lines written as plain text. A line is split at blanks, passed
 * to parsePlayerOptions and judged by the resulting fields or by the exact error message. Lines
 * expected to succeed in the one-song form mostly go through parsed, which reports a refusal as a
 * test failure; tests of refusals, help and several songs call the parser directly. The usage text
 * and the conversion from kHz to Hz are checked at the end.
 */
#include "player/player_options.h"

#include <gtest/gtest.h>

#include <sstream>

namespace zem {
namespace {

// Runs of blanks count as one separator and there is no quoting, so a test line cannot produce an
// empty word or one with a blank in it.
std::vector<std::string> words(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> out;
  for (std::string word; in >> word;) out.push_back(word);
  return out;
}

PlayerOptions parsed(const std::string& line) {
  ParsedOptions result = parsePlayerOptions(words(line));
  // A fatal ASSERT cannot be used in a function that returns a value. The check is recorded as
  // failed and default options are returned, so the caller can finish its comparisons.
  EXPECT_TRUE(result.options) << line << ": " << result.error;
  return result.options.value_or(PlayerOptions{});
}

// -a64 repeats the default volume, so the line changes nothing but the target.
TEST(PlayerOptions, TheShellsDefaultLineKeepsThePlayersDefaults) {
  PlayerOptions options = parsed("C:\\MUSIC\\SONG.MOD -a64");
  EXPECT_EQ(options.target, "C:\\MUSIC\\SONG.MOD");
  EXPECT_FALSE(options.targetIsList);
  EXPECT_EQ(options.samplingRate, 21);
  EXPECT_EQ(options.stereoPanning, 64);
  EXPECT_EQ(options.effect, -1);
  EXPECT_FALSE(options.playOnce);
  EXPECT_FALSE(options.mono);
  EXPECT_EQ(options.volume, 64);
  EXPECT_FALSE(options.hasCommand);
  EXPECT_TRUE(options.inertOptions.empty());
}

TEST(PlayerOptions, EveryOptionTheShellWritesIsTaken) {
  PlayerOptions options = parsed(
      "@VORIREVA.@@@ -c1 -p220 -i7 -d1 -s44 -n100 -f0 -l -o -q -m -8 -g -gt -a32 -t4096 -e -b -w");
  EXPECT_TRUE(options.targetIsList);
  // Only the first "@" is removed; those in the file's extension stay.
  EXPECT_EQ(options.target, "VORIREVA.@@@");
  EXPECT_EQ(options.samplingRate, 44);
  EXPECT_EQ(options.stereoPanning, 100);
  EXPECT_EQ(options.effect, 0);
  EXPECT_TRUE(options.playOnce && options.randomOrder && options.highQuality && options.mono &&
              options.eightBit);
  EXPECT_EQ(options.volume, 32);
  EXPECT_EQ(options.bufferFrames, 4096);
  EXPECT_TRUE(options.hasCommand);
  // A bare -w gives an empty text, so hasCommand is what tells it from no -w at all.
  EXPECT_EQ(options.command, "");
  // The words are kept whole and in the order of the line. That -g and -gt both appear shows that
  // the shorter name does not swallow the longer one.
  EXPECT_EQ(options.inertOptions,
            (std::vector<std::string>{"-c1", "-p220", "-i7", "-d1", "-g", "-gt", "-e", "-b"}));
}

TEST(PlayerOptions, TheCommandTakesTheRestOfTheLine) {
  PlayerOptions options = parsed("SONG.MOD -a64 -wCOMMAND /C DIR -l");
  EXPECT_EQ(options.command, "COMMAND /C DIR -l");
  // The -l stands after -w and is therefore part of the command, not a setting of the player.
  EXPECT_FALSE(options.playOnce);
}

TEST(PlayerOptions, ValuesAreKeptWithinTheirRanges) {
  struct Case {
    std::string line;
    int volume, panning;
  };
  // The first two lines go beyond the limits at each end: volume 0 rises to 1 and 99 falls to 64,
  // while panning -4 becomes 0 and 80 becomes 100. The third lies inside both ranges and passes
  // unchanged.
  for (const Case& c : {Case{"S -a0 -n-4", 1, 0}, Case{"S -a99 -n80", 64, 100}, Case{"S -a17 -n36", 17, 36}}) {
    PlayerOptions options = parsed(c.line);
    EXPECT_EQ(options.volume, c.volume) << c.line;
    EXPECT_EQ(options.stereoPanning, c.panning) << c.line;
  }
  EXPECT_EQ(parsed("S -p-5").inertOptions, std::vector<std::string>{"-p-5"});
}

TEST(PlayerOptions, BadLinesAreRefusedWithAMessage) {
  struct Case {
    std::string line, error;
  };
  // "-a64" names no target while "@" names an empty one; both end in the same message. "-lq" shows
  // that flags cannot be joined in one word.
  for (const Case& c : {
           Case{"SONG.MOD -x", "Unknown option: -x"},
           Case{"SONG.MOD -lq", "Unknown option: -lq"},
           Case{"SONG.MOD -s", "Option -s needs a number: -s"},
           Case{"SONG.MOD -a3x", "Option -a needs a number: -a3x"},
           Case{"-a64", "No song given: ZEM song | @listfile [options]"},
           Case{"@", "No song given: ZEM song | @listfile [options]"},
           Case{"A.MOD B.MOD", "Only one song or list may be given: B.MOD"},
       }) {
    ParsedOptions result = parsePlayerOptions(words(c.line));
    EXPECT_FALSE(result.options) << c.line;
    EXPECT_EQ(result.error, c.error) << c.line;
  }
}

// As a host command (zem ~/mods/*.xm) the songs may be many; a list stays alone.
TEST(PlayerOptions, SeveralSongsOnlyWhenAskedForAndNeverBesideAList) {
  ParsedOptions several = parsePlayerOptions(words("A.MOD -l B.MOD C.XM -a30"), true);
  // Must be fatal, because the following lines dereference the options.
  ASSERT_TRUE(several.options) << several.error;
  EXPECT_EQ(several.options->target, "A.MOD");
  EXPECT_EQ(several.options->moreSongs, (std::vector<std::string>{"B.MOD", "C.XM"}));
  EXPECT_TRUE(several.options->playOnce);
  EXPECT_EQ(several.options->volume, 30);
  // Both orders are needed, as different conditions refuse them: in the first the target is
  // already a list, in the second the later word starts with "@".
  for (const char* line : {"@LIST A.MOD", "A.MOD @LIST"}) {
    ParsedOptions mixed = parsePlayerOptions(words(line), true);
    EXPECT_FALSE(mixed.options) << line;
    // 35 is the length of the message up to its colon; the refused word after it differs between
    // the two lines.
    EXPECT_EQ(mixed.error.substr(0, 35), "Only one song or list may be given:") << line;
  }
  EXPECT_TRUE(parsePlayerOptions(words("A.MOD")).options->moreSongs.empty());
}

TEST(PlayerOptions, HelpIsAskedForInTheUsualWaysButNotInsideTheCommand) {
  // The last line holds an unknown option after -h, which is never reached because help returns at
  // once.
  for (const char* line : {"--help", "-h", "-?", "/?", "SONG.MOD -a64 /?", "-h -x"}) {
    ParsedOptions result = parsePlayerOptions(words(line));
    EXPECT_TRUE(result.help) << line;
    EXPECT_FALSE(result.options) << line;
  }
  // After -w the "/?" is text for the command and must not bring up the player's help.
  ParsedOptions command = parsePlayerOptions(words("SONG.MOD -wDIR /?"));
  EXPECT_FALSE(command.help);
  ASSERT_TRUE(command.options);
  EXPECT_EQ(command.options->command, "DIR /?");
  EXPECT_FALSE(parsePlayerOptions(words("SONG.MOD -x")).help);
}

TEST(PlayerOptions, TheUsageNamesTheProgramAndTheSettings) {
  const std::string usage = usageText("VOK");
  EXPECT_EQ(usage.substr(0, 29), "VOK plays tracker modules: MO");
  for (const char* part : {"Usage: VOK song [options]", "VOK @listfile", "-wTEXT", "ZEM_OUTPUT=device:NAME",
                           "ZEM_OUTPUT=wav:FILE", "ZEM_OUTPUT=null", "ZEM_SECONDS=N", "F1 or ?"})
    EXPECT_NE(usage.find(part), std::string::npos) << part;
}

TEST(PlayerOptions, SamplingRatesInHertz) {
  struct Case {
    int option, hertz;
  };
  // 21 and 4 have no case of their own and show the plain multiplication by 1000.
  for (const Case& c : {Case{44, 44100}, Case{22, 22050}, Case{11, 11025}, Case{21, 21000}, Case{4, 4000}})
    EXPECT_EQ(samplingRateHz(c.option), c.hertz) << c.option;
}

}  // namespace
}  // namespace zem
