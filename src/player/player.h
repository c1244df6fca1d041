// The play loop: every song of the run through its decoder, the effect and the mixing
// steps to the output, steered by the user's keys when the output is the sound device.
// A song that cannot be played is reported and passed over; the run goes on.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>

#include "platform/file_system.h"
#include "player/audio_output.h"
#include "player/decoder.h"
#include "player/effects.h"
#include "player/player_options.h"
#include "player/player_ui.h"

namespace zem {

struct PlayerSetup {
  Engine engine = Engine::OpenMpt;
  PlayerOptions options;
  std::map<int, EffectDefinition> effects;
  std::optional<double> secondsLimit;  // each song stops after this long
  uint32_t seed = 0;                   // for the random order
  // The name the screen shows for a song's path; by default its last component.
  std::function<std::string(const std::string&)> songName;
};

// Exit statuses: every song played, some song could not be played, nothing could play.
inline constexpr int kPlayedAll = 0;
inline constexpr int kSongFailed = 1;
inline constexpr int kOutputFailed = 4;

// Why the run's song or list file cannot be played at all, found before any output is
// opened; empty when it can be tried.
std::string targetProblem(const PlayerOptions& options, FileSystem& files);

class Player {
 public:
  Player(const PlayerSetup& setup, FileSystem& files, AudioOutput& output, PlayerUi& ui);

  // The key of -w: starts the command; called by the loop, which keeps playing.
  void setCommandStarter(std::function<void()> starter) { startCommand_ = std::move(starter); }

  int run();
  // The song that was playing when run() ended; nothing when none could start.
  std::optional<std::string> lastSong() const;

  // The rate actually rendered: the option's rate within what the engine can do.
  static int renderRate(Engine engine, int samplingRate);
  static AudioFormat outputFormat(const PlayerSetup& setup);

 private:
  enum class SongEnd { Finished, Switch, Quit };

  void checkEffect();
  std::vector<std::string> songsToPlay();
  void fail(const std::string& message);
  std::unique_ptr<Decoder> openSong(const std::string& path);
  bool openFrom(size_t index, int step);
  bool loops() const;
  SongEnd playSong(Decoder& decoder);
  std::optional<SongEnd> handle(PlayerAction action, Decoder& decoder, bool& paused);
  bool openNext();
  void openPrevious();
  void jumpOrder(Decoder& decoder, int step);
  void seekBy(Decoder& decoder, double seconds);
  void mute(Decoder& decoder, PlayerAction action);
  bool stepSubsong(Decoder& decoder, int step);
  NowPlaying nowPlaying(const Decoder& decoder) const;
  PlayerStatus status(const Decoder& decoder, bool paused) const;
  std::unique_ptr<AudioEffect> songEffect();

  const PlayerSetup& setup_;
  FileSystem& files_;
  AudioOutput& output_;
  PlayerUi& ui_;
  AudioFormat format_;
  int volume_;
  int effect_ = 0;  // the effect in use; 0 for none
  bool failed_ = false;
  std::function<void()> startCommand_;
  std::vector<std::string> songs_;  // in the playing order
  size_t index_ = 0;                // the song playing
  bool started_ = false;            // a song has started
  // The song to play next, already opened, and its place.
  std::unique_ptr<Decoder> waiting_;
  size_t waitingIndex_ = 0;
};

}  // namespace zem
