// The player's command line: what to play (a DOS path, or "@" and a list file) and the
// options the shell writes, each "-x" with its number or text written directly after it.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace zem {

struct PlayerOptions {
  std::string target;         // a song's DOS path, or the list file's after "@"
  bool targetIsList = false;  // the target was written "@FILE"
  std::vector<std::string> moreSongs;  // after the target, when several songs are taken

  int samplingRate = 21;      // -s, in kHz (44, 22 and 11 stand for 44.1, 22.05, 11.025)
  int stereoPanning = 64;     // -n: 64 full, 0 mono mix, 100 surround
  int effect = -1;            // -f: an effect number of ZEM.INI; -1 none asked for
  bool playOnce = false;      // -l; without it a song loops until the user leaves
  bool randomOrder = false;   // -o
  bool allSubsongs = false;   // -u: every subsong of a file in turn
  bool highQuality = false;   // -q
  bool mono = false;          // -m
  bool eightBit = false;      // -8
  int volume = 64;            // -a, 1..64
  int bufferFrames = 0;       // -t; 0 leaves the device's default
  bool hasCommand = false;    // -w
  std::string command;        // -w's text; empty opens the interactive prompt

  // Options accepted for the sound hardware of the past; shown on the screen only.
  std::vector<std::string> inertOptions;
};

struct ParsedOptions {
  std::optional<PlayerOptions> options;
  std::string error;  // one line, when options is empty and help is not asked for
  bool help = false;  // --help, -h, -? or /? came before any -w
};

// `arguments` are the words after the program name. The shell writes one song or list;
// as a host command the player also takes several songs.
ParsedOptions parsePlayerOptions(const std::vector<std::string>& arguments, bool severalSongs = false);

// The mixing rate in Hz of a -s value.
int samplingRateHz(int kiloHertz);

// What --help prints, for the program of that name.
std::string usageText(const std::string& programName);

}  // namespace zem
