// The player's full screen on the console: its name, the song's file name and title,
// format, channels, position and time, the state, and the keys.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "console/console.h"
#include "player/audio_format.h"
#include "player/player_options.h"
#include "player/player_ui.h"

namespace zem {

struct ScreenFacts {
  std::string programName;  // "ZEM", "ZEM32", "VOK"
  std::string engineName;   // the library and its version
  AudioFormat format;
  std::string effectName;   // empty for none
  PlayerOptions options;
};

class PlayerScreen : public PlayerUi {
 public:
  PlayerScreen(Console& console, ScreenFacts facts);

  // The -w key's command: `start` hands the terminal to it and returns false with a
  // message when it could not start; `running` tells whether it still runs.
  void setCommand(std::function<bool(std::string&)> start, std::function<bool()> running);
  void runCommand();

  void songStarted(const NowPlaying& song) override;
  void update(const PlayerStatus& status) override;
  void message(const std::string& text) override;
  PlayerAction poll() override;
  void idle() override;

  const std::vector<std::string>& messages() const { return messages_; }

 private:
  void drawFrame();
  void drawSong();
  void drawStatus();
  void field(int row, const std::string& label, const std::string& value);
  void drawMessage(const std::string& text);
  void commandEnded();
  void redraw();

  Console& console_;
  ScreenFacts facts_;
  NowPlaying song_;
  PlayerStatus status_;
  std::vector<std::string> messages_;
  std::function<bool(std::string&)> startCommand_;
  std::function<bool()> commandRunning_;
  bool inCommand_ = false;
  bool framed_ = false;
};

// The text of a time in seconds: "2:05".
std::string formatTime(double seconds);

}  // namespace zem
