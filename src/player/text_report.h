// The player's voice when it renders to a file or to nothing: one line per song on
// standard output, messages on standard error, no keys.
#pragma once

#include <ostream>

#include "player/player_ui.h"

namespace zem {

class TextReport : public PlayerUi {
 public:
  TextReport(std::ostream& out, std::ostream& errors) : out_(out), errors_(errors) {}

  void songStarted(const NowPlaying& song) override;
  void update(const PlayerStatus&) override {}
  void message(const std::string& text) override;
  PlayerAction poll() override { return PlayerAction::None; }
  void idle() override {}

 private:
  std::ostream& out_;
  std::ostream& errors_;
};

}  // namespace zem
