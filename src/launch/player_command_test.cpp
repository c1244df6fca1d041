/*
 * Checks the whole command text against exact strings, so a changed option order or a missing
 * blank fails too. The first test runs a table of settings over one folder and entry. The second
 * holds the settings at their defaults and varies the folder and the selected entry.
 */
#include "launch/player_command.h"

#include <gtest/gtest.h>

namespace zem {
namespace {

Catalogue musicFolder() {
  Catalogue catalogue;
  catalogue.currentPath = "C:\\MUSIC\\";
  // The tests select by a number counted from 1: index 1 gives SONG.MOD and 2 gives OTHER.S3M.
  catalogue.entries = {{"SONG.MOD", std::string(24, ' '), 20}, {"OTHER.S3M", "", 30}};
  return catalogue;
}

// Every setting at the value the player takes without an option.
PlayerSettings playerDefaults() {
  PlayerSettings settings;
  settings.effect = 11;
  // The volume is written even at this value, so the expected line for untouched settings still
  // carries -a64.
  settings.defaultVolume = 64;
  settings.gusDmaDownload = 1;
  settings.gusTimer = 1;
  return settings;
}

PlayerSettings everyOptionSet() {
  PlayerSettings s;
  s.soundCard = 1, s.port = 220, s.irq = 7, s.dma = 1, s.samplingRate = 44;
  // Effect 0 still gives an option, -f0, while 11 and 12 are expected to give none.
  s.stereoPanning = 100, s.effect = 0;
  // The toggles differ in which value speaks: looping and stereoPlay give -l and -m at 0, while
  // randomPlay, qualityMode and eightBitMode give -o, -q and -8 at 1.
  s.looping = 0, s.randomPlay = 1, s.qualityMode = 1, s.stereoPlay = 0, s.eightBitMode = 1;
  s.gusDmaDownload = 0, s.gusTimer = 0;
  s.defaultVolume = 32, s.dmaBuffer = 4096, s.extendedTempos = 0, s.emsUsage = 0;
  // A lone dot gives a bare -w; other text follows the -w directly, as in -wCOMMAND /C DIR.
  s.dosCommand = ".";
  return s;
}

TEST(PlayerCommand, LinesForTheSettings) {
  // Changes a fresh copy of the defaults, so no case sees another's settings.
  auto with = [](auto change) {
    PlayerSettings s = playerDefaults();
    change(s);
    return s;
  };
  struct Case {
    const char* what;
    PlayerSettings settings;
    bool playList;
    const char* line;
  } cases[] = {
      {"defaults", playerDefaults(), false, "ZEM.EXE C:\\MUSIC\\SONG.MOD -a64"},
      {"tagged", playerDefaults(), true, "ZEM.EXE @VORIREVA.@@@ -a64"},
      {"every option", everyOptionSet(), false,
       "ZEM.EXE C:\\MUSIC\\SONG.MOD -c1 -p220 -i7 -d1 -s44 -n100 -f0 -l -o -q -m -8 -g -gt "
       "-a32 -t4096 -e -b -w"},
      {"negative port keeps its sign", with([](auto& s) { s.port = -5; }), false,
       "ZEM.EXE C:\\MUSIC\\SONG.MOD -p-5 -a64"},
      {"negative buffer, no effects", with([](auto& s) { s.dmaBuffer = -1, s.effect = 12; }),
       false, "ZEM.EXE C:\\MUSIC\\SONG.MOD -a64"},
      {"toggles other than 0 and 1 give nothing",
       with([](auto& s) { s.looping = 2, s.randomPlay = 2, s.emsUsage = -1; }), false,
       "ZEM.EXE C:\\MUSIC\\SONG.MOD -a64"},
      {"command after -w", with([](auto& s) { s.dosCommand = "COMMAND /C DIR"; }), false,
       "ZEM.EXE C:\\MUSIC\\SONG.MOD -a64 -wCOMMAND /C DIR"},
      {"second player", with([](auto& s) { s.player = 3; }), false,
       "VOK.EXE C:\\MUSIC\\SONG.MOD -a64"},
  };
  Catalogue catalogue = musicFolder();
  for (const Case& c : cases)
    EXPECT_EQ(buildPlayerCommand(c.settings, catalogue, 1, c.playList), c.line) << c.what;
}

TEST(PlayerCommand, PlaysTheSelectedEntryOfTheBrowsedFolder) {
  Catalogue catalogue = musicFolder();
  catalogue.currentPath = "C:\\MUSIC\\$ARC\\";  // an opened archive
  EXPECT_EQ(buildPlayerCommand(playerDefaults(), catalogue, 2, false),
            "ZEM.EXE C:\\MUSIC\\$ARC\\OTHER.S3M -a64");
  // A folder typed with its host name is one argument, not two nor a redirection.
  for (const char* folder : {"C:\\MY MUSIC\\", "C:\\R>B\\"}) {
    // The quotes enclose folder and file name together, and the options stay outside them.
    catalogue.currentPath = folder;
    EXPECT_EQ(buildPlayerCommand(playerDefaults(), catalogue, 2, false),
              "ZEM.EXE \"" + std::string(folder) + "OTHER.S3M\" -a64");
  }
}

}  // namespace
}  // namespace zem
