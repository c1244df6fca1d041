// The player programs run as the shell runs them, rendering demo songs to WAV files, and
// on the sound device steered by scripted keys.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>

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

// The demo tune: 4 orders of 16 rows at speed 6 and tempo 125, 2.5 / 125 s a tick.
constexpr double kTuneSeconds = 4 * 16 * 6 * 2.5 / 125;

// What readWav returns; a file it does not recognise leaves every field at its default.
struct Wav {
  int formatTag = 0, channels = 0, rate = 0, bits = 0;
  std::vector<double> samples;  // -1..1
  // The samples of all channels lie in one sequence, so the count is divided by the channels as
  // well as the rate: 84000 samples at 2 channels and 21000 Hz last 2 seconds. For a default Wav
  // this is 0/0, a NaN, which fails the EXPECT_NEAR and EXPECT_GT checks made on it.
  double seconds() const { return static_cast<double>(samples.size()) / channels / rate; }
  // Root mean square, the measure of loudness here. No samples give 0, so a check for sound above
  // 0.01 fails on an empty file as well as on a silent one.
  double rms() const {
    double sum = 0;
    for (double s : samples) sum += s * s;
    return samples.empty() ? 0 : std::sqrt(sum / samples.size());
  }
};

// Reads up to four bytes, lowest first: 0x44 0xAC gives 0xAC44, which is 44100. The cast to
// uint8_t keeps a byte above 127 from being extended with its sign. The caller must make sure that
// at + count lies within the bytes.
uint32_t little(const std::string& bytes, size_t at, int count) {
  uint32_t value = 0;
  for (int i = 0; i < count; ++i) value |= uint32_t(uint8_t(bytes[at + i])) << (8 * i);
  return value;
}

// Brings each sample form to the range -1..1. Eight-bit WAV samples are unsigned with silence at
// 128, 16-bit ones are signed, and any other width is read as a 32-bit float.
double sampleAt(const std::string& bytes, size_t at, int bits) {
  switch (bits) {
    case 8: return (uint8_t(bytes[at]) - 128) / 128.0;
    case 16: return int16_t(little(bytes, at, 2)) / 32768.0;
    default: return std::bit_cast<float>(little(bytes, at, 4));
  }
}

// Expects the plain 44-byte header with the data right behind it; it does not search for chunks,
// so a header with extra ones would be misread.
Wav readWav(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(file)), {});
  Wav wav;
  // compare returns 0 for equal text, so a nonzero result here means that a tag differs.
  if (bytes.size() < 44 || bytes.compare(0, 4, "RIFF") || bytes.compare(8, 4, "WAVE")) return wav;
  wav.formatTag = little(bytes, 20, 2);
  wav.channels = little(bytes, 22, 2);
  wav.rate = little(bytes, 24, 4);
  wav.bits = little(bytes, 34, 2);
  const uint32_t dataBytes = little(bytes, 40, 4);
  // The size in the header has to cover exactly the rest of the file, which also shows that it was
  // filled in once the length of the sound was known.
  EXPECT_EQ(dataBytes, bytes.size() - 44) << "the header's data size";
  // The condition looks at the end of the sample, so leftover bytes too few for a whole one are
  // not read.
  for (size_t at = 44; at + wav.bits / 8 <= bytes.size(); at += wav.bits / 8)
    wav.samples.push_back(sampleAt(bytes, at, wav.bits));
  return wav;
}

// Adds to the base fixture the step most of these tests share: run a program and measure the WAV
// it leaves.
class PlayerProgram : public PlayerRunTest {
 protected:
  // For runs that must succeed. A test that expects a message or another exit status calls run
  // itself and reads the file afterwards. The Wav holds its own samples, so a test can keep one
  // and compare it with a later render.
  Wav render(const std::string& program, std::vector<std::string> arguments) {
    Outcome result = run(program, arguments);
    EXPECT_EQ(result.status, 0) << result.errors;
    return readWav(wavPath());
  }

};


// Pairs a file name, with the extension of its format, with the function that writes the tune in
// that format.
struct FormatCase {
  const char* name;
  std::string (*write)(const demo::Song&);
};

// Every format the shell lists plays in each engine, not silent, and the engines agree
// on how long the song lasts.
TEST_F(PlayerProgram, EveryFormatPlaysInEveryEngine) {
  // One tune is written in all the formats, which makes the lengths comparable.
  const demo::Song tune = demo::demoTune({});
  for (const FormatCase& format : {FormatCase{"SONG.MOD", demo::writeMod}, FormatCase{"SONG.NST", demo::writeNst},
                                   FormatCase{"SONG.S3M", demo::writeS3m}, FormatCase{"SONG.STM", demo::writeStm},
                                   FormatCase{"SONG.MTM", demo::writeMtm}, FormatCase{"SONG.669", demo::writeSixSixNine},
                                   FormatCase{"SONG.FAR", demo::writeFar}, FormatCase{"SONG.AMF", demo::writeAmf}}) {
    const std::string path = song(format.name, format.write(tune));
    std::map<std::string, double> seconds;
    for (const char* program : {"ZEM.EXE", "ZEM32.EXE", "VOK.EXE"}) {
      Wav wav = render(program, {path, "-l"});
      EXPECT_GT(wav.rms(), 0.01) << program << " " << format.name;
      seconds[program] = wav.seconds();
    }
    // The tune lasts 4 * 16 * 6 = 384 ticks of 0.02 s, which is 7.68 s, so VOK.EXE must reach 7.48
    // s. Only this lower bound is tied to the tune; the two lines below tie the other programs to
    // it, loosely between the two engines and tightly between ZEM.EXE and ZEM32.EXE.
    EXPECT_GT(seconds["VOK.EXE"], kTuneSeconds - 0.2) << format.name;
    EXPECT_NEAR(seconds["ZEM.EXE"], seconds["VOK.EXE"], 0.25) << format.name;
    EXPECT_NEAR(seconds["ZEM32.EXE"], seconds["ZEM.EXE"], 0.01) << format.name;
  }
}

TEST_F(PlayerProgram, TheOptionsSetTheFormOfTheSound) {
  // formatTag is the WAV header's code: 1 for integer PCM and 3 for floating point.
  struct Case {
    const char* program;
    std::vector<std::string> options;
    int formatTag, channels, rate, bits;
  };
  const std::string path = modSong("SONG.MOD");
  // Without -s the rate is 21000 from the default of 21. ZEM32.EXE writes 32-bit floats unless -8
  // is given, which turns its output into 8-bit PCM like that of the others.
  for (const Case& c : {Case{"ZEM.EXE", {}, 1, 2, 21000, 16}, Case{"ZEM.EXE", {"-s44"}, 1, 2, 44100, 16},
                        Case{"VOK.EXE", {"-s22"}, 1, 2, 22050, 16}, Case{"ZEM.EXE", {"-s11"}, 1, 2, 11025, 16},
                        Case{"ZEM.EXE", {"-m"}, 1, 1, 21000, 16}, Case{"VOK.EXE", {"-8", "-m"}, 1, 1, 21000, 8},
                        Case{"ZEM32.EXE", {"-s44"}, 3, 2, 44100, 32}, Case{"ZEM32.EXE", {"-8"}, 1, 2, 21000, 8}}) {
    std::vector<std::string> arguments = {path, "-l"};
    // The varied options follow the fixed ones, so -l holds in every case and each render ends
    // after one pass.
    arguments.insert(arguments.end(), c.options.begin(), c.options.end());
    Wav wav = render(c.program, arguments);
    const std::string label = std::string(c.program) + " " + (c.options.empty() ? "" : c.options[0]);
    EXPECT_EQ(wav.formatTag, c.formatTag) << label;
    EXPECT_EQ(wav.channels, c.channels) << label;
    EXPECT_EQ(wav.rate, c.rate) << label;
    EXPECT_EQ(wav.bits, c.bits) << label;
    // Rate, channels and width may change the form of the sound but not how long it lasts.
    EXPECT_NEAR(wav.seconds(), kTuneSeconds, 0.2) << label;
    EXPECT_GT(wav.rms(), 0.01) << label;
  }
}

TEST_F(PlayerProgram, HalfTheVolumeIsSixDecibelsQuieter) {
  const std::string path = modSong("SONG.MOD");
  for (const char* program : {"ZEM.EXE", "VOK.EXE"}) {
    const double full = render(program, {path, "-l", "-a64"}).rms();
    const double half = render(program, {path, "-l", "-a32"}).rms();
    // Halving the amplitude is 20 * log10(0.5) = -6.02 dB. Taking the ratio of two renders makes
    // the check independent of how loud the tune itself is.
    EXPECT_NEAR(20 * std::log10(half / full), -6.02, 0.3) << program;
  }
}

TEST_F(PlayerProgram, EffectsChangeTheSoundAndAMissingOneIsReported) {
  const std::string path = modSong("SONG.MOD");
  // -f0 asks for no effect, so this render is what the others are compared with.
  const Wav plain = render("ZEM.EXE", {path, "-l", "-f0"});
  for (const char* effect : {"-f1", "-f2", "-f3"}) {
    const Wav changed = render("ZEM.EXE", {path, "-l", effect});
    // An effect has to alter the samples without lengthening or shortening the render.
    EXPECT_EQ(changed.samples.size(), plain.samples.size()) << effect;
    EXPECT_NE(changed.samples, plain.samples) << effect;
  }
  // An effect number that is not set is only reported: the exit status stays 0 and the samples are
  // exactly those of the plain render.
  Outcome missing = run("ZEM.EXE", {path, "-l", "-f7"});
  EXPECT_EQ(missing.status, 0);
  EXPECT_EQ(missing.errors, "Effect 7 is not set in ZEM.INI\n");
  EXPECT_EQ(readWav(wavPath()).samples, plain.samples);
}

// A ZEM.INI number the effect cannot take leaves the song as it is without the effect.
TEST_F(PlayerProgram, AnEffectWithABadNumberIsReportedAndLeftOut) {
  const std::string path = modSong("SONG.MOD");
  const Wav plain = render("ZEM.EXE", {path, "-l", "-f0"});
  // These are texts that read as numbers but are of no use to an effect: not a number, infinity,
  // and a value beyond the range of a double.
  for (const char* settings : {"Echo delay=nan", "Echo feedback=nan", "Reverb room=-inf", "Echo delay=1e400"}) {
    // Each pass writes the settings again with one bad value under entry 1, which -f1 then
    // selects.
    dir_.write("ZEM.INI", std::string("[Digital effects]\r\nEffect1 = Odd\r\nSettings1 = ") + settings + "\r\n");
    Outcome result = run("ZEM.EXE", {path, "-l", "-f1"});
    EXPECT_EQ(result.status, 0) << settings << ": " << result.errors;
    const std::string told = "Effect \"Odd\" in ZEM.INI: ";
    EXPECT_EQ(result.errors.substr(0, told.size()), told) << settings;
    // The wording after the effect's name is left open, but the report must stay a single line.
    EXPECT_EQ(std::count(result.errors.begin(), result.errors.end(), '\n'), 1) << result.errors;
    // Equal samples show that the whole effect is left out, not run with some substitute value.
    EXPECT_EQ(readWav(wavPath()).samples, plain.samples) << settings;
  }
}

TEST_F(PlayerProgram, ALoopingSongRendersOnceOrForTheSecondsSet) {
  const std::string path = modSong("SONG.MOD");
  struct Case {
    std::vector<std::string> arguments;
    std::string seconds;
    double expected;
  };
  // The tune lasts 7.68 s. Looping, it ends after one pass when no limit is set and goes on to 10
  // s when that is the limit. With -l the limit can only shorten it: 10 changes nothing and 2.5
  // cuts it off.
  for (const Case& c : {Case{{path}, "", kTuneSeconds}, Case{{path}, "10", 10.0}, Case{{path, "-l"}, "10", kTuneSeconds},
                        Case{{path, "-l"}, "2.5", 2.5}}) {
    Outcome result = run("VOK.EXE", c.arguments, {{"ZEM_SECONDS", c.seconds}});
    EXPECT_EQ(result.status, 0) << result.errors;
    EXPECT_NEAR(readWav(wavPath()).seconds(), c.expected, 0.05) << c.seconds << " " << c.arguments.size();
  }
}

// Adds list files whose songs differ in length and title, so both the printed lines and the total
// time tell which songs were played.
class PlayerListTest : public PlayerProgram {
 protected:
  // Songs of 1 to `count` orders, each titled by its length; the list file's DOS path.
  std::string listOf(int count, std::vector<std::string>& paths, const std::string& missing = "") {
    std::string list;
    for (int n = 1; n <= count; ++n) {
      demo::TuneShape shape;
      shape.title = "Orders " + std::to_string(n);
      // The order list repeats pattern 0 n times, so song n lasts n times as long as song 1.
      shape.order.assign(n, 0);
      // paths receives only the songs that exist, in list order; the missing name goes into the
      // list file alone.
      paths.push_back(modSong("S" + std::to_string(n) + ".MOD", shape));
      list += paths.back() + "\r\n";
      // The missing song becomes the second entry, so the player has to get past it to reach the
      // later ones.
      if (n == 1 && !missing.empty()) list += missing + "\r\n";
    }
    return dosPath(dir_.write("VORIREVA.@@@", list));
  }

  // Turns a line such as "Playing 1 of 3: PATH (TITLE)" into "PATH (TITLE)". The search includes
  // the blank after the colon, so the cut comes after the count and not at the colon of a drive
  // letter.
  static std::vector<std::string> played(const Outcome& run) {
    std::vector<std::string> songs;
    for (const std::string& line : lines(run.out)) songs.push_back(line.substr(line.find(": ") + 2));
    return songs;
  }
};

// One order of the tune, 7.68 / 4 = 1.92 s.
constexpr double kOrderSeconds = kTuneSeconds / 4;

TEST_F(PlayerListTest, EverySongOfTheListPlaysInOrderIntoOneFile) {
  std::vector<std::string> paths;
  const std::string missing = dosPath(dir_.path()) + "\\NONE.MOD";
  std::string list = listOf(3, paths, missing);
  Outcome result = run("ZEM.EXE", {"@" + list, "-l"});
  // A missing song is reported and turns the exit status to 1, but the rest of the list still
  // plays.
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.errors, "Cannot find " + missing + "\n");
  EXPECT_EQ(played(result), (std::vector<std::string>{paths[0] + " (Orders 1)", paths[1] + " (Orders 2)",
                                                      paths[2] + " (Orders 3)"}));
  // The second line printed belongs to the third entry: the missing song keeps its place in the
  // count.
  EXPECT_EQ(lines(result.out)[1].substr(0, 15), "Playing 3 of 4:");  // the place in the list
  // Songs of 1, 2 and 3 orders make 6 orders, about 11.52 s, so the one file holds all three.
  EXPECT_NEAR(readWav(wavPath()).seconds(), 6 * kOrderSeconds, 0.5);
}

TEST_F(PlayerListTest, RandomOrderPlaysEverySongOnce) {
  std::vector<std::string> paths;
  std::string list = listOf(4, paths);
  Outcome result = run("VOK.EXE", {"@" + list, "-l", "-o"});
  EXPECT_EQ(result.status, 0) << result.errors;
  std::vector<std::string> songs = played(result);
  // Drops the title, leaving just the path to compare.
  for (std::string& line : songs) line = line.substr(0, line.find(" ("));
  std::sort(songs.begin(), songs.end());
  // Sorted, the songs must equal paths, which is already in order from S1 to S4. A song played
  // twice or left out would show here, whatever order was drawn.
  EXPECT_EQ(songs, paths);
  // 1 + 2 + 3 + 4 orders make 10, about 19.2 s.
  EXPECT_NEAR(readWav(wavPath()).seconds(), 10 * kOrderSeconds, 0.1);
}

// A song or list that is not there is found before the sound device is opened (here one
// that cannot be), so it is what the user hears about.
TEST_F(PlayerProgram, BadRunsSayWhatIsWrong) {
  const std::string path = modSong("SONG.MOD");
  // Has the extension of a module but only the letter x inside, so it is the content that gets it
  // refused.
  const std::string text = song("NOTES.MOD", std::string(2000, 'x'));
  struct Case {
    std::vector<std::string> arguments;
    std::string output;
    int status;
    std::string errors;
    int lines;
  };
  // The statuses differ by cause: 2 for the command line, 4 for the sound output, 1 for a song or
  // list that cannot be found or played. The two missing files are paired with a device that
  // cannot be opened, so a status of 4 there would mean that the device was tried first.
  for (const Case& c : {
           Case{{path, "-x"}, "", 2, "ZEM: Unknown option: -x\n", 1},
           Case{{}, "", 2, "ZEM: No song given: ZEM song | @listfile [options]\n", 1},
           Case{{path}, "pipe", 4, "ZEM: ZEM_OUTPUT must be wav:FILE, null or device:NAME, not pipe\n", 1},
           Case{{"@C:\\NO\\LIST.@@@"}, "device:hw:99", 1, "ZEM: Cannot find the list file C:\\NO\\LIST.@@@\n", 1},
           Case{{"C:\\NO\\SONG.MOD", "-a32"}, "device:hw:99", 1, "ZEM: Cannot find C:\\NO\\SONG.MOD\n", 1},
           Case{{text}, "", 1, text + ": Not a playable module", 1},
       }) {
    // Cases that do not care about the output render to nothing.
    Outcome result = run("ZEM.EXE", c.arguments, {{"ZEM_OUTPUT", c.output.empty() ? "null" : c.output}});
    EXPECT_EQ(result.status, c.status) << result.errors;
    // Compares only the beginning, because the message for the unplayable file may go on after the
    // part given here.
    EXPECT_EQ(result.errors.substr(0, c.errors.size()), c.errors);
    EXPECT_EQ(std::count(result.errors.begin(), result.errors.end(), '\n'), c.lines) << result.errors;
  }
}

// The plain text never hands a terminal a control sequence from a file: a title that
// once set the terminal's title and cleared its screen shows its control bytes as the
// code page 437 glyphs the console shows for them, and so does a song named by a list,
// in the report of a render and in the messages a screen run leaves behind.
TEST_F(PlayerProgram, ControlBytesOfAFileReachNoTerminal) {
  demo::TuneShape shape;
  // The title holds the escape character twice and the bell once. The expected glyphs are a left
  // arrow for each escape and a bullet for the bell.
  shape.title = "\x1b]0;X\x07\x1b[2J";
  const std::string path = modSong("HOSTILE.MOD", shape);
  // The first entry is a missing song with an escape character in its name, the second the real
  // song with the odd title, so one run tests both the error message and the report of the song.
  const std::string list = dosPath(dir_.write("HOSTILE.@@@", "C:\\NO\\\x1b[2J.MOD\r\n" + path + "\r\n"));
  const std::string missing = "Cannot find C:\\NO\\\u2190[2J.MOD\n";
  // Counts control bytes other than line ends. The cast matters: the glyphs are UTF-8 with bytes
  // above 127, which would compare as below 32 where char is signed.
  const auto controls = [](const std::string& text) {
    return std::count_if(text.begin(), text.end(), [](char c) { return c != '\n' && (uint8_t(c) < 32 || c == 127); });
  };
  for (const std::string program : {"ZEM", "ZEM32", "VOK"}) {
    Outcome rendered = run(program + ".EXE", {"@" + list, "-l"}, {{"ZEM_OUTPUT", "null"}});
    EXPECT_EQ(rendered.status, 1) << program << ": " << rendered.errors;
    EXPECT_EQ(controls(rendered.out), 0) << program << ": " << rendered.out;
    // Only the song that exists gets a line, and its title must not break that line in two.
    EXPECT_EQ(lines(rendered.out).size(), 1u) << program << ": " << rendered.out;
    EXPECT_EQ(rendered.errors, missing) << program;
    // The same list on the screen: the message is seen after the screen is gone, now with the
    // program's name before it.
    Outcome shown = playScripted(program + ".EXE", {"@" + list, "-l"}, "Esc");
    EXPECT_EQ(shown.status, 1) << program << ": " << shown.errors;
    EXPECT_EQ(shown.errors, program + ": " + missing) << program;
  }
  // libopenmpt hands the title's bytes over; libxmp's are blanked before they come.
  EXPECT_EQ(run("ZEM.EXE", {path, "-l"}, {{"ZEM_OUTPUT", "null"}}).out,
            "Playing 1 of 1: " + path + " (\u2190]0;X\u2022\u2190[2J)\n");
}

// The message comes in lines of at most 80 columns, broken between words; a long device
// name also breaks the line that names it.
TEST_F(PlayerProgram, WithoutASoundDeviceItSaysHowToChooseOneOrRender) {
  const std::string advice = "VOK: Choose a sound device with ZEM_OUTPUT=device:NAME, or render "
                             "with ZEM_OUTPUT=wav:FILE or ZEM_OUTPUT=null";
  // The short name leaves the line breaks to the rest of the message; the long one takes up much
  // of a line by itself.
  for (std::string device : {"hw:99", "hw:CARD=AMachineWithoutThisCardAtAll,DEV=0"}) {
    Outcome result = run("VOK.EXE", {modSong("SONG.MOD")}, {{"ZEM_OUTPUT", "device:" + device}});
    EXPECT_EQ(result.status, 4);
    std::string joined;
    // The lines are joined again with single blanks, so the text can be compared wherever it was
    // broken. The checks on blanks at either end make sure that the joining gives back the
    // original spacing.
    for (const std::string& line : lines(result.errors)) {
      EXPECT_LE(line.size(), 80u) << line;
      EXPECT_FALSE(line.empty() || line.front() == ' ' || line.back() == ' ') << '"' << line << '"';
      joined += (joined.empty() ? "" : " ") + line;
    }
    // Only the beginning and the end are fixed; the reason given between them is not compared.
    const std::string named = "VOK: No usable sound device (" + device + "): ";
    EXPECT_EQ(joined.substr(0, named.size()), named) << result.errors;
    // Fatal, because the subtraction below is unsigned: a shorter text would wrap to a huge
    // position and substr would throw.
    ASSERT_GE(joined.size(), advice.size());
    EXPECT_EQ(joined.substr(joined.size() - advice.size()), advice) << result.errors;
  }
}

TEST_F(PlayerProgram, HelpIsAskedForInTheUsualWays) {
  for (const char* asked : {"--help", "-h", "/?", "-?"}) {
    Outcome result = run("ZEM32.EXE", {asked});
    // Help that was asked for is a success and goes to the normal output, leaving the error output
    // empty.
    EXPECT_EQ(result.status, 0) << asked << ": " << result.errors;
    EXPECT_EQ(result.errors, "") << asked;
    // The name shown is that of the program without its .EXE.
    EXPECT_EQ(result.out.substr(0, 32), "ZEM32 plays tracker modules: MOD") << asked;
    EXPECT_NE(result.out.find("Usage: ZEM32 song [options]\n       ZEM32 @listfile [options]"), std::string::npos);
    EXPECT_NE(result.out.find("ZEM_OUTPUT=wav:FILE"), std::string::npos);
  }
}

// The sound device path, through ALSA's null device, with the keys from a script.
TEST_F(PlayerListTest, TheKeysSteerThePlayerOnTheSoundDevice) {
  std::vector<std::string> paths;
  const std::string list = listOf(2, paths);
  // Each Dump saves the screen as the next numbered file: SCREEN.1 after moving to the next song,
  // SCREEN.2 after the pause and SCREEN.3 after lowering the volume. Esc then ends the run, which
  // has no -l and would otherwise keep looping.
  dir_.write("KEYS", "\"n\" Dump Space Dump \"-\" Dump Esc");
  Outcome result = run("ZEM.EXE", {"@" + list},
                       {{"ZEM_OUTPUT", "device:null"}, {"VORIREVA_KEYS", (dir_.path() / "KEYS").string()},
                        {"VORIREVA_SCREEN", (dir_.path() / "SCREEN").string()}});
  EXPECT_EQ(result.status, 0) << result.errors;
  const std::string next = dumpedScreen(dir_.path() / "SCREEN.1");
  EXPECT_NE(next.find(" ZEM module player  (libopenmpt "), std::string::npos) << next;
  EXPECT_NE(next.find("Song 2 of 2  Playing "), std::string::npos) << next;
  EXPECT_NE(next.find(" File S2.MOD "), std::string::npos) << next;
  EXPECT_NE(next.find("Title Orders 2 "), std::string::npos) << next;
  EXPECT_NE(next.find(" Format ProTracker MOD"), std::string::npos) << next;
  const std::vector<std::string> rows = lines(next);  // rows[0] is the line before row 1
  // Fatal, because rows 8 and 9 are read next.
  ASSERT_GT(rows.size(), 9u);
  // The fourth channel fills the last channel row, and the list of names starts right below it.
  EXPECT_EQ(rows[8].substr(0, 4), "  4 ") << "a row per channel: " << next;
  EXPECT_EQ(rows[9].substr(0, 16), "  1 Square lead ") << "the names follow the four channels: " << next;
  EXPECT_NE(next.find(" F1 Help  Esc Back  Space Pause  ←→ Order  N/P Song  +/- Volume"), std::string::npos);
  const std::string paused = dumpedScreen(dir_.path() / "SCREEN.2");
  EXPECT_NE(paused.find("Song 2 of 2  Paused "), std::string::npos) << paused;
  const std::string quieter = dumpedScreen(dir_.path() / "SCREEN.3");
  // One press of "-" takes the volume from its default of 64 to 60.
  EXPECT_NE(quieter.find(" Volume 60 "), std::string::npos) << quieter;
}

// The default device, made ALSA's null device by the user's own ALSA settings. The help
// tells which options have no effect here.
TEST_F(PlayerProgram, TheDefaultSoundDeviceIsUsedWithoutASetting) {
  const std::string path = modSong("SONG.MOD");
  // ALSA reads this file from the home directory, so HOME has to point at the test's directory in
  // the run below.
  dir_.write(".asoundrc", "pcm.!default { type null }\n");
  // The help is dumped while it is open. The first Esc closes it and the second leaves the player.
  dir_.write("KEYS", "\"?\" Dump Esc Esc");
  // -c1 and -gt are taken without effect and given here only so that the help has something to
  // list.
  Outcome result = run("VOK.EXE", {path, "-c1", "-gt"},
                       {{"ZEM_OUTPUT", ""}, {"HOME", dir_.path().string()},
                        {"VORIREVA_KEYS", (dir_.path() / "KEYS").string()},
                        {"VORIREVA_SCREEN", (dir_.path() / "SCREEN").string()}});
  EXPECT_EQ(result.status, 0) << result.errors;
  const std::string screen = dumpedScreen(dir_.path() / "SCREEN.1");
  EXPECT_NE(screen.find(" VOK module player  (libxmp "), std::string::npos) << screen;
  // The words appear as they were typed, in the order of the command line.
  EXPECT_NE(screen.find("  No effect  -c1 -gt (no such hardware here)"), std::string::npos) << screen;
}

// The -w key runs its command through COMMAND.COM while the song goes on; the help
// tells what it runs.
TEST_F(PlayerProgram, TheCommandKeyRunsTheCommand) {
  const std::string path = modSong("SONG.MOD");
  // Puts COMMAND.COM into the test's directory through a link, for the D key to run.
  fs::create_symlink(home_ / "COMMAND.COM", dir_.path() / "COMMAND.COM");
  // The command runs before the help is opened, so the dump also shows that the player carries on
  // after it.
  dir_.write("KEYS", "\"d\" \"?\" Dump Esc Esc");
  const std::string target = dosPath(dir_.path()) + "\\RAN.TXT";
  // The words after -wECHO are joined again into "ECHO played > " and the target. The ">" reaches
  // the player as an ordinary word, which leaves the redirection to COMMAND.COM.
  Outcome result = run("ZEM.EXE", {path, "-wECHO", "played", ">", target},
                       {{"ZEM_OUTPUT", "device:null"}, {"VORIREVA_KEYS", (dir_.path() / "KEYS").string()},
                        {"VORIREVA_SCREEN", (dir_.path() / "SCREEN").string()}});
  EXPECT_EQ(result.status, 0) << result.errors;
  // The file can exist only if the command was run and its redirection carried out; the line ends
  // in CR LF as DOS writes it.
  EXPECT_EQ(dir_.read("RAN.TXT"), "played\r\n");
  const std::string help = dumpedScreen(dir_.path() / "SCREEN.1");
  EXPECT_NE(help.find("    D           Runs ECHO played > " + target), std::string::npos) << help;
}

}  // namespace
}  // namespace zem
