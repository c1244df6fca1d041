/*
 * Checks the settings file in both directions: bytes decoded into fields, fields encoded back, and
 * the messages for files or values that cannot be used. kEdgeFile is the shared sample, a complete
 * record whose values include line-end characters and bytes above 127. Most cases use a fake file
 * system and compare its contents after the call, so a refused save is seen to leave the old bytes
 * in place. The last case works on a real folder, where inode and time reveal a rewrite.
 */
#include "config/settings_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <map>
#include <tuple>

#include "platform/dos_file_system.h"
#include "testing/fake_platform.h"
#include "testing/temp_dir.h"

namespace zem {
namespace {

// Builds a file image from byte values and the path text. The caller supplies all 23 layout bytes;
// a missing one would shift the path into the layout.
std::string layout(std::initializer_list<int> bytes, const std::string& path) {
  std::string file;
  for (int b : bytes) file += static_cast<char>(b);
  return file + path;
}

// soundCard..effect in file order, with 10, 13, 26 and 100 among the values.
const std::string kEdgeFile =
    layout({1, 220, 7, 1, 26, 255, 255, 100, 50, 13, 10, 0, 1, 1, 0, 1, 1, 0, 1, 1, 2, 3, 4},
           "C:\\PLAYERS\\ZEM.EXE");

TEST(SettingsFile, LoadsEveryFieldFromItsOffset) {
  PlayerSettings s;
  ASSERT_EQ(decodeSettings(kEdgeFile, s), DecodeResult::Loaded);
  EXPECT_EQ(s.soundCard, 1);
  EXPECT_EQ(s.port, 220);
  EXPECT_EQ(s.irq, 7);
  EXPECT_EQ(s.samplingRate, 26);
  // Bytes 5 and 6 are both 255, which join to 0xFFFF, or -1 as a signed 16-bit value.
  EXPECT_EQ(s.dmaBuffer, -1);
  EXPECT_EQ(s.stereoPanning, 100);
  EXPECT_EQ(s.screenHeight, 50);
  EXPECT_EQ(s.defaultVolume, 13);
  EXPECT_EQ(s.randomPlay, 10);
  EXPECT_EQ(s.qualityMode, 0);
  EXPECT_EQ(s.sortOrder, 1);
  EXPECT_EQ(s.eightBitMode, 0);
  EXPECT_EQ(s.player, 2);
  EXPECT_EQ(s.swapCount, 3);
  EXPECT_EQ(s.effect, 4);
  EXPECT_EQ(s.playerPath[2], "C:\\PLAYERS\\ZEM.EXE");
  // Only the path of the chosen player, here 2, comes from the file; the other two keep their
  // initial values.
  EXPECT_EQ(s.playerPath[1], "ZEM.EXE");
  EXPECT_EQ(s.playerPath[3], "VOK.EXE");
}

TEST(SettingsFile, SavesBackByteForByte) {
  testing::FakeFileSystem files;
  files.addFile("VORIREVA.CFG", kEdgeFile);
  PlayerSettings s;
  ASSERT_EQ(loadSettings(files, s).error, "");
  testing::FakeFileSystem saved;
  // Saved into a second, empty file system, so the bytes compared must come from the encoder and
  // not from the loaded file.
  ASSERT_EQ(saveSettings(saved, s), "");
  EXPECT_EQ(saved.contents("VORIREVA.CFG"), kEdgeFile);
  EXPECT_EQ(saved.contents("VORIREVA.CFG")->size(), 23u + 18u);
}

TEST(SettingsFile, PlayerPathFollowsTheItemRule) {
  struct Case {
    std::string stored;
    std::string loaded;
  } cases[] = {
      {"  ZEM.EXE", "ZEM.EXE"},           {"ZEM.EXE\r\n", "ZEM.EXE"},
      {"A.EXE,B", "A.EXE"},               {"\"C:\\A B\\Z.EXE\"x", "C:\\A B\\Z.EXE"},
      {"", ""},                           {"\"OPEN", "OPEN"},
  };
  // An empty stored path also counts as a value: it replaces the initial "ZEM.EXE" of player 1.
  for (const Case& c : cases) {
    PlayerSettings s;
    ASSERT_EQ(decodeSettings(layout({0, 0, 0, 0, 21, 0, 0, 64, 25, 64, 0, 0, 1, 1, 1, 1,
                                     0, 0, 1, 1, 1, 0, 11},
                                    c.stored),
                             s),
              DecodeResult::Loaded);
    EXPECT_EQ(s.playerPath[1], c.loaded) << c.stored;
  }
}

TEST(SettingsFile, RefusesAFileTooShortForTheLayout) {
  PlayerSettings s;
  // 22 bytes is one short of the layout, the largest size that is refused.
  EXPECT_EQ(decodeSettings(std::string(22, '\1'), s), DecodeResult::TooShort);

  testing::FakeFileSystem files;
  files.addFile("VORIREVA.CFG", "short");
  SettingsLoad load = loadSettings(files, s);
  EXPECT_EQ(load.error, "Error: VORIREVA.CFG is damaged (5 bytes); it was left as it is.");
  EXPECT_EQ(files.contents("VORIREVA.CFG"), "short");
}

// The stored path belonged to a player the shell does not know, so player 1 keeps its
// own; everything else is taken from the file, and the next save is a valid file.
TEST(SettingsFile, AnUnknownPlayerBecomesPlayerOneForTheRun) {
  // 0 and 4 lie just outside 1..3, and 255 is the largest value the byte can hold.
  for (int named : {0, 4, 255}) {
    SCOPED_TRACE(named);
    std::string bytes = kEdgeFile;
    bytes[20] = static_cast<char>(named);
    PlayerSettings s;
    EXPECT_EQ(decodeSettings(bytes, s), DecodeResult::UnknownPlayer);
    EXPECT_EQ(s.player, 1);
    EXPECT_EQ(s.playerPath[1], "ZEM.EXE");
    EXPECT_EQ(s.port, 220);
    EXPECT_EQ(s.effect, 4);

    testing::FakeFileSystem files;
    files.addFile("VORIREVA.CFG", bytes);
    PlayerSettings loaded;
    SettingsLoad load = loadSettings(files, loaded);
    EXPECT_EQ(load.error, "");
    EXPECT_EQ(load.notice, "VORIREVA.CFG named player " + std::to_string(named) + "; using 1.");
    EXPECT_LE(load.notice.size(), 41u);  // one line of the message area
    // Loading alone does not correct the file; the number changes on disk only with the save
    // below.
    EXPECT_EQ(files.contents("VORIREVA.CFG"), bytes);

    ASSERT_EQ(saveSettings(files, loaded), "");
    std::string saved = *files.contents("VORIREVA.CFG");
    // Player and path are replaced together, so the saved record pairs player 1 with that player's
    // own path.
    EXPECT_EQ(saved[20], 1);
    EXPECT_EQ(saved.substr(23), "ZEM.EXE");
    PlayerSettings again;
    EXPECT_EQ(decodeSettings(saved, again), DecodeResult::Loaded);
    EXPECT_EQ(loadSettings(files, again).notice, "");
  }
}

TEST(SettingsFile, NeverStoresAValueThatDoesNotFitItsByte) {
  testing::FakeFileSystem files;
  files.addFile("VORIREVA.CFG", kEdgeFile);
  PlayerSettings s;
  // 0x220 is 544, above 255. Cut to its low byte it would be stored as 32, a different port.
  s.port = 0x220;
  EXPECT_EQ(saveSettings(files, s), "Settings not saved: Port Address 544 does not fit VORIREVA.CFG.");
  EXPECT_EQ(files.contents("VORIREVA.CFG"), kEdgeFile);
}

TEST(SettingsFile, PathsTheItemRuleWouldCutAreSavedInQuotes) {
  const struct {
    std::string path, stored;
  } cases[] = {
      {"C:\\PLAYERS\\ZEM.EXE", "C:\\PLAYERS\\ZEM.EXE"},
      {"C:\\A,B\\ZEM.EXE", "\"C:\\A,B\\ZEM.EXE\""},
      {" ZEM.EXE", "\" ZEM.EXE\""},
      {"ZEM.EXE /X", "ZEM.EXE /X"},
      {"A\"B.EXE", "A\"B.EXE"},  // a quote inside is given back unquoted
      {"", ""},
  };
  // Each path goes through a save and a load, so the quoting rule of the writer is tested against
  // the reader that has to undo it.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    PlayerSettings s;
    // Player 3 is not the default, so the loaded path lands in entry 3 only if the player byte was
    // stored as well.
    s.player = 3;
    s.playerPath[3] = c.path;
    testing::FakeFileSystem files;
    ASSERT_EQ(saveSettings(files, s), "");
    EXPECT_EQ(files.contents("VORIREVA.CFG")->substr(23), c.stored);
    PlayerSettings loaded;
    ASSERT_EQ(loadSettings(files, loaded).error, "");
    EXPECT_EQ(loaded.playerPath[3], c.path);
  }
}

TEST(SettingsFile, APathThatNeedsQuotesAndHoldsOneIsNotSaved) {
  // The first path needs quotes because it begins with one, the second because of its comma;
  // neither can be wrapped, as the inner quote would end the item early.
  for (const std::string path : {"\"ZEM.EXE", "A,\"B.EXE"}) {
    testing::FakeFileSystem files;
    files.addFile("VORIREVA.CFG", kEdgeFile);
    PlayerSettings s;
    s.playerPath[1] = path;
    EXPECT_EQ(saveSettings(files, s),
              "Settings not saved: the player path " + path + " holds a double quote.");
    EXPECT_EQ(files.contents("VORIREVA.CFG"), kEdgeFile);
  }
}

TEST(SettingsFile, SwapCountStopsAtTheLargestByte) {
  PlayerSettings s;
  s.swapCount = 254;
  s.countSwapOut();
  EXPECT_EQ(s.swapCount, 255);
  s.countSwapOut();
  EXPECT_EQ(s.swapCount, 255);
  // The cast is needed where char is signed: the stored byte would otherwise compare as -1.
  EXPECT_EQ(static_cast<uint8_t>(encodeSettings(s).bytes[21]), 255);
  EXPECT_EQ(encodeSettings(s).unfitField, "");
}

TEST(SettingsFile, AFailedWriteIsReported) {
  testing::FakeFileSystem files;
  files.addFile("VORIREVA.CFG", kEdgeFile);
  // The default settings differ from kEdgeFile, so the save gets past the comparison with the held
  // bytes and reaches the failing write.
  files.writesFail = true;
  EXPECT_EQ(saveSettings(files, PlayerSettings{}),
            "Settings not saved: VORIREVA.CFG cannot be written.");
  EXPECT_EQ(files.contents("VORIREVA.CFG"), kEdgeFile);
}

// On a real folder: a save of the bytes the file holds leaves the file itself alone (same
// inode, same time), and a save that differs in one byte, or in the file's length only,
// replaces it.
TEST(SettingsFile, ASaveRewritesTheFileOnlyWhenItsBytesWouldDiffer) {
  namespace fs = std::filesystem;
  testing::TempDir temp;
  // The current folder belongs to the whole process, so it is kept here and put back at the end
  // for the tests that follow.
  const fs::path previous = fs::current_path();
  fs::current_path(temp.path());
  DosFileSystem files{std::map<char, fs::path>{{'C', temp.path()}}};
  const std::string host = (temp.path() / "VORIREVA.CFG").string();
  auto fileNow = [&] {
    struct stat st{};
    EXPECT_EQ(stat(host.c_str(), &st), 0);
    // Inode and time are compared as one value: a change in either counts as a rewrite.
    // Nanoseconds matter because the saves can fall within the same second.
    return std::make_tuple(st.st_ino, st.st_mtim.tv_sec, st.st_mtim.tv_nsec);
  };

  temp.write("VORIREVA.CFG", kEdgeFile);
  PlayerSettings s;
  ASSERT_EQ(loadSettings(files, s).error, "");
  const auto before = fileNow();
  EXPECT_EQ(saveSettings(files, s), "");
  EXPECT_EQ(fileNow(), before);
  EXPECT_EQ(temp.read("VORIREVA.CFG"), kEdgeFile);

  // The sample's bytes are all there in front, so a comparison limited to the encoded length would
  // wrongly find the file unchanged.
  temp.write("VORIREVA.CFG", kEdgeFile + "x");  // the same bytes and one more
  const auto longer = fileNow();
  EXPECT_EQ(saveSettings(files, s), "");
  EXPECT_NE(fileNow(), longer);
  EXPECT_EQ(temp.read("VORIREVA.CFG"), kEdgeFile);

  const auto same = fileNow();
  // Turns 0 into 1 and 1 into 0, so exactly one byte of the record differs and the length stays
  // the same.
  s.sortOrder = static_cast<int16_t>(1 - s.sortOrder);
  EXPECT_EQ(saveSettings(files, s), "");
  EXPECT_NE(fileNow(), same);
  EXPECT_EQ(temp.read("VORIREVA.CFG"), encodeSettings(s).bytes);
  EXPECT_NE(temp.read("VORIREVA.CFG"), kEdgeFile);
  fs::current_path(previous);
}

}  // namespace
}  // namespace zem
