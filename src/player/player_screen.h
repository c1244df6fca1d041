// The player's full screen on the console, while a song plays: a head of four rows (the
// program, the song and its place in the list, the state; file, title, speed and tempo;
// format and output; order, pattern, row, volume and time), one row per channel with its
// level meters and what it plays, the instrument names in two columns with the song
// message, a message row when there is something to say, and the keys on the last row.
// The head (head_rows.h) and the channels are drawn again at every update; the console
// sends only the cells that changed.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "console/console.h"
#include "player/audio_format.h"
#include "player/head_rows.h"
#include "player/name_list.h"
#include "player/player_options.h"
#include "player/player_ui.h"
#include "player/screen_layout.h"

namespace zem {

struct ScreenFacts {
  std::string programName;  // "ZEM", "ZEM32", "VOK"
  std::string engineName;   // the library and its version
  AudioFormat format;
  std::string effectName;   // empty for none
  PlayerOptions options;
};

// The console's rows (25, 43 or 50) and the rows the screen is drawn in.
struct ScreenSize {
  int console = 25;
  int screen = 25;
};

class PlayerScreen : public PlayerUi {
 public:
  // The screen is drawn in `rows` rows: the console's (0), or fewer when the terminal has
  // fewer than the console can be given. The console's rows below them repeat the last
  // one, so that a terminal that puts them all on its own last row shows the keys there.
  PlayerScreen(Console& console, ScreenFacts facts, int rows = 0);

  // The -w key's command: `start` hands the terminal to it and returns false with a
  // message when it could not start; `running` tells whether it still runs.
  void setCommand(std::function<bool(std::string&)> start, std::function<bool()> running);
  void runCommand();

  // Where the screen learns the size the terminal has now: when it changes, the screen is
  // laid out anew in it, as at the start.
  void setSizeSource(std::function<ScreenSize()> source) { sizeSource_ = std::move(source); }

  void songStarted(const NowPlaying& song) override;
  void update(const PlayerStatus& status) override;
  void message(const std::string& text) override;
  PlayerAction poll() override;
  int actionChannel() const override { return actionChannel_; }
  void idle() override;

  const std::vector<std::string>& messages() const { return messages_; }

 private:
  void relayout();
  void drawAll();
  void drawLive();
  void drawChannels();
  void drawNames();
  void drawNameLine(int row, const NameLine& line);
  void drawHelp();
  void drawMessage();
  void drawKeys();
  void blankRow(int row);
  bool scroll(Key key);
  void commandEnded();
  void redraw();
  void followSize();

  Console& console_;
  ScreenFacts facts_;
  HeadFacts head_;
  int rows_;
  NowPlaying song_;
  std::vector<std::string> names_;    // the instrument names as the console shows them
  std::vector<std::string> songMessage_;
  PlayerStatus status_;
  std::vector<ChannelState> channels_;
  ScreenLayout layout_;
  std::vector<NameLine> nameLines_;
  int channelTop_ = 0;  // the first channel shown, from 0
  int nameTop_ = 0;     // the first line of the names list shown
  bool help_ = false;
  int actionChannel_ = 0;
  std::vector<std::string> messages_;
  std::function<bool(std::string&)> startCommand_;
  std::function<bool()> commandRunning_;
  bool inCommand_ = false;
  bool framed_ = false;
  std::function<ScreenSize()> sizeSource_;
};

}  // namespace zem
