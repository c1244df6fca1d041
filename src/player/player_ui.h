// What the play loop tells the user and asks of them. The screen is one side; a run to a
// file or to nothing reports each song in one line and takes no keys.
#pragma once

#include <span>
#include <string>

#include "player/decoder.h"

namespace zem {

enum class PlayerAction {
  None, Quit, Pause, Next, Previous, VolumeUp, VolumeDown, RunCommand, PreviousOrder, NextOrder,
  SeekBack, SeekForward, SeekBackFar, SeekForwardFar, SeekStart,
  ToggleMute, Solo, UnmuteAll,  // of the channel actionChannel() tells
  PreviousSubsong, NextSubsong
};

struct NowPlaying {
  std::string path;  // as in the list or on the command line
  std::string name;  // the file's own name, the same form for every song
  SongInfo info;
  size_t number = 1;  // 1-based place in the playing order
  size_t count = 1;
  int subsong = 0;  // 0-based, of `subsongs` in the file
  int subsongs = 1;
};

struct PlayerStatus {
  SongPosition position;
  int volume = 64;
  bool paused = false;
  std::span<const ChannelState> channels;  // valid during the call
};

class PlayerUi {
 public:
  virtual ~PlayerUi() = default;
  virtual void songStarted(const NowPlaying& song) = 0;
  virtual void update(const PlayerStatus& status) = 0;
  // A song that cannot be played, an effect that cannot be made.
  virtual void message(const std::string& text) = 0;
  virtual PlayerAction poll() = 0;
  // The channel (0-based) of the last ToggleMute or Solo poll() returned.
  virtual int actionChannel() const { return 0; }
  // While paused: waits a little for the user.
  virtual void idle() = 0;
};

}  // namespace zem
