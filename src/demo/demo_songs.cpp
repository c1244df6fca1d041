// The demo folder's contents. Some names are upper-case 8.3 names, others long lower-case
// host names, so that the folder shows both plain DOS names and aliases.
#include "demo/demo_songs.h"

#include <functional>

#include "demo/amf_writer.h"
#include "demo/demo_tune.h"
#include "demo/far_writer.h"
#include "demo/it_writer.h"
#include "demo/mod_writer.h"
#include "demo/mtm_writer.h"
#include "demo/nst_writer.h"
#include "demo/s3m_writer.h"
#include "demo/six_six_nine_writer.h"
#include "demo/stm_writer.h"
#include "demo/xm_writer.h"

namespace zem::demo {

namespace {

using Writer = std::function<std::string(const Song&)>;

struct DemoSong {
  const char* name;
  Writer write;
  TuneShape tune;
};

// 669 and FAR tick more slowly than the others, so they run at speed 4. AMF plays each
// order position as a pattern of its own: 8 positions of 16 channels put the sample
// records where the song-information display reads their length bytes, and speed 3
// keeps the 8 positions to a few seconds.
const std::vector<DemoSong>& demoSongs() {
  static const std::vector<DemoSong> songs = {
      {"SONG1.MOD", writeMod, {.title = "Demo Tune One", .channels = 4}},            // 31-sample M.K.
      {"SONG2.NST", writeNst, {.title = "Demo Tune Two", .channels = 4, .transpose = 2}},  // 15 samples
      {"noise_tracker_tune.nst", writeMod,                                           // M.K. in an NST
       {.title = "Noise Tracker Tune", .channels = 4, .transpose = 4}},
      {"space_walk.s3m", writeS3m, {.title = "Space Walk", .channels = 8, .transpose = 3}},
      {"SONG4.STM", writeStm, {.title = "Scream Two Step", .channels = 4, .transpose = -3}},
      {"multi_track_marvel.mtm", writeMtm,
       {.title = "Multi Track Marvel", .channels = 8, .transpose = 5}},
      {"SONG6.669", writeSixSixNine,
       {.title = "Composer Sixty-Nine", .channels = 8, .transpose = -5, .speed = 4}},
      {"far_and_away.far", writeFar,
       {.title = "Far And Away", .channels = 16, .transpose = 4, .speed = 4}},
      {"SONG8.AMF", writeAmf,
       {.title = "Advanced Eight", .channels = 16, .transpose = 1, .speed = 3,
        .order = {0, 1, 0, 2, 0, 1, 0, 2}}},
      {"SONG9.XM", writeXm, {.title = "Extended Nine", .channels = 8, .transpose = -2}},
      {"impulse_island.it", writeIt,
       {.title = "Impulse Island", .channels = 8, .transpose = 2}},
  };
  return songs;
}

// A module cut short: listed with size 0, refused by every action.
constexpr size_t kTinySize = 600;

}  // namespace

std::vector<DemoFile> demoSongFiles() {
  std::vector<DemoFile> files;
  for (const auto& song : demoSongs()) files.push_back({song.name, song.write(demoTune(song.tune))});
  std::string tiny = writeMod(demoTune({.title = "Tiny Fragment", .channels = 4}));
  files.push_back({"TINY.MOD", tiny.substr(0, kTinySize)});
  return files;
}

std::vector<DemoArchive> demoArchives() {
  return {
      {"DEMOS.ZIP", ArchiveKind::Zip, {"SONG1.MOD", "space_walk.s3m", "SONG6.669"}},
      {"tracker_classics.arj", ArchiveKind::Arj, {"SONG4.STM", "multi_track_marvel.mtm", "SONG2.NST"}},
      {"DEMOS.LZH", ArchiveKind::Lzh, {"SONG8.AMF", "far_and_away.far", "noise_tracker_tune.nst"}},
  };
}

}  // namespace zem::demo
