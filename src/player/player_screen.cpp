// Draws the player's screen: a title row, one row per fact, a message row and the keys
// on the last row. Only the changing rows are redrawn while a song plays.
#include "player/player_screen.h"

#include <chrono>
#include <cstdio>
#include <thread>

#include "console/key.h"

namespace zem {
namespace {

constexpr int kTitleColours[2] = {15, 1};  // white on blue
constexpr int kLabelColour = 11;           // light cyan
constexpr int kValueColour = 14;           // yellow
constexpr int kMessageColour = 12;         // light red
constexpr int kValueColumn = 14;

enum Row { kFileRow = 3, kTitleRow, kFormatRow, kChannelsRow, kPositionRow, kTimeRow, kSongRow,
           kVolumeRow, kOutputRow, kStateRow, kShownOnlyRow, kCommandRow };

struct KeyRow {
  uint8_t code;
  PlayerAction action;
};

// The player's keys; letters in both cases.
constexpr KeyRow kKeyTable[] = {
    {27, PlayerAction::Quit},         // Esc: back to whoever started the player
    {'Q', PlayerAction::Quit},        //
    {'q', PlayerAction::Quit},        //
    {' ', PlayerAction::Pause},       // pause and go on
    {'N', PlayerAction::Next},        // next song of the list
    {'n', PlayerAction::Next},        //
    {'P', PlayerAction::Previous},    // previous song, or the first one again
    {'p', PlayerAction::Previous},    //
    {'+', PlayerAction::VolumeUp},    //
    {'=', PlayerAction::VolumeUp},    // "+" without Shift
    {'-', PlayerAction::VolumeDown},  //
    {'D', PlayerAction::RunCommand},  // the -w command
    {'d', PlayerAction::RunCommand},  //
};

const char* sampleText(SampleType type) {
  switch (type) {
    case SampleType::Unsigned8: return "8-bit";
    case SampleType::Signed16: return "16-bit";
    case SampleType::Float32: return "32-bit float";
  }
  return "";
}

std::string fileName(const std::string& dosPath) {
  size_t slash = dosPath.find_last_of("\\:");
  return slash == std::string::npos ? dosPath : dosPath.substr(slash + 1);
}

std::string padded(std::string text, size_t width) {
  text.resize(width, ' ');
  return text;
}

std::string joined(const std::vector<std::string>& words) {
  std::string text;
  for (const std::string& word : words) text += (text.empty() ? "" : " ") + word;
  return text;
}

}  // namespace

std::string formatTime(double seconds) {
  int whole = seconds > 0 ? static_cast<int>(seconds) : 0;
  char text[16];
  std::snprintf(text, sizeof text, "%d:%02d", whole / 60, whole % 60);
  return text;
}

PlayerScreen::PlayerScreen(Console& console, ScreenFacts facts)
    : console_(console), facts_(std::move(facts)) {
  status_.volume = facts_.options.volume;
}

void PlayerScreen::setCommand(std::function<bool(std::string&)> start, std::function<bool()> running) {
  startCommand_ = std::move(start);
  commandRunning_ = std::move(running);
}

void PlayerScreen::field(int row, const std::string& label, const std::string& value) {
  console_.moveTo(row, 1);
  console_.setColours(kLabelColour, 0);
  console_.write(padded(" " + label, kValueColumn - 1));
  console_.setForeground(kValueColour);
  console_.write(padded(value, ScreenGrid::kColumns - kValueColumn + 1));
}

void PlayerScreen::drawFrame() {
  console_.setColours(7, 0);
  console_.clear();
  console_.setColours(kTitleColours[0], kTitleColours[1]);
  console_.moveTo(1, 1);
  console_.write(padded(" " + facts_.programName + " module player  (" + facts_.engineName + ")", 80));
  const AudioFormat& format = facts_.format;
  field(kOutputRow, "Output", std::to_string(format.rate) + " Hz, " +
                                  (format.channels == 1 ? "mono, " : "stereo, ") + sampleText(format.sampleType) +
                                  (facts_.effectName.empty() ? "" : ", effect " + facts_.effectName));
  if (!facts_.options.inertOptions.empty())
    field(kShownOnlyRow, "No effect", joined(facts_.options.inertOptions) + " (no such hardware here)");
  if (facts_.options.hasCommand)
    field(kCommandRow, "D runs", facts_.options.command.empty() ? "the DOS prompt" : facts_.options.command);
  console_.setColours(0, 7);
  console_.moveTo(console_.rows(), 1);
  std::string keys = " Esc/Q Back to shell  Space Pause  N Next  P Previous  +/- Volume";
  if (facts_.options.hasCommand) keys += "  D Command";
  console_.write(padded(keys, ScreenGrid::kColumns - 1));  // the last cell would scroll
  if (!messages_.empty()) drawMessage(messages_.back());
  framed_ = true;
}

void PlayerScreen::drawSong() {
  const SongInfo& info = song_.info;
  field(kFileRow, "File", fileName(song_.path));
  field(kTitleRow, "Title", info.title);
  field(kFormatRow, "Format", info.format);
  field(kChannelsRow, "Channels", std::to_string(info.channels));
  field(kSongRow, "Song", std::to_string(song_.number) + " of " + std::to_string(song_.count));
}

void PlayerScreen::drawStatus() {
  const SongPosition& at = status_.position;
  field(kPositionRow, "Position",
        std::to_string(at.order) + " of " + std::to_string(song_.info.orders) + ", row " + std::to_string(at.row));
  field(kTimeRow, "Time", formatTime(at.seconds) + " of " + formatTime(song_.info.seconds));
  field(kVolumeRow, "Volume", std::to_string(status_.volume));
  field(kStateRow, "State", status_.paused ? "Paused" : "Playing");
  console_.flush();
}

void PlayerScreen::songStarted(const NowPlaying& song) {
  song_ = song;
  status_.position = {};
  if (inCommand_) return;
  if (!framed_) drawFrame();
  drawSong();
  drawStatus();
}

void PlayerScreen::update(const PlayerStatus& status) {
  status_ = status;
  if (!inCommand_) drawStatus();
}

void PlayerScreen::message(const std::string& text) {
  messages_.push_back(text);
  if (!inCommand_ && framed_) drawMessage(text);
}

void PlayerScreen::drawMessage(const std::string& text) {
  console_.moveTo(console_.rows() - 2, 1);
  console_.setColours(kMessageColour, 0);
  console_.write(padded(" " + text, ScreenGrid::kColumns));
  console_.flush();
}

PlayerAction PlayerScreen::poll() {
  if (inCommand_) {
    if (commandRunning_()) return PlayerAction::None;
    commandEnded();
  }
  Key key = console_.pollKey();
  if (key.kind != Key::Kind::Plain) return PlayerAction::None;
  for (const KeyRow& row : kKeyTable)
    if (row.code == key.code) {
      if (row.action == PlayerAction::RunCommand && !facts_.options.hasCommand) break;
      return row.action;
    }
  return PlayerAction::None;
}

void PlayerScreen::idle() { std::this_thread::sleep_for(std::chrono::milliseconds(20)); }

void PlayerScreen::runCommand() {
  if (!startCommand_ || inCommand_) return;
  console_.suspend();
  std::string error;
  if (startCommand_(error)) {
    inCommand_ = true;
    return;
  }
  messages_.push_back(error);
  redraw();
}

void PlayerScreen::commandEnded() {
  inCommand_ = false;
  redraw();
}

void PlayerScreen::redraw() {
  console_.resume();
  drawFrame();
  drawSong();
  drawStatus();
}

}  // namespace zem
