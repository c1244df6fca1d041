// Draws the player's screen in the rows of its layout and takes its keys: the ones that
// steer the play loop go back to it, the ones that only move the screen (help, paging)
// are handled here.
#include "player/player_screen.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <thread>

#include "console/key.h"
#include "player/channel_row.h"
#include "player/help_text.h"
#include "player/list_markers.h"
#include "player/screen_text.h"

namespace zem {
namespace {

constexpr int kColumns = ScreenGrid::kColumns;
constexpr int kLabelColour = 11;         // light cyan
constexpr int kKeyColour = 14;           // yellow
constexpr int kMessageColour = 12;       // light red
constexpr int kMarkerColour = 3;         // cyan
constexpr int kNumberColour = 3;
constexpr int kNameColour = 15;
constexpr int kSongMessageColour = 7;
constexpr int kKeysColours[2] = {0, 7};  // black on light grey
constexpr int kKeyNameColour = 4;        // red on light grey
constexpr int kNameWidth = 35;
constexpr size_t kMessageWidth = 78;
const Key kF1 = Key::extended(59);

struct KeyRow {
  Key key;
  PlayerAction action;
};

// The keys the play loop acts on; letters in both cases.
const KeyRow kKeyTable[] = {
    {keys::Esc, PlayerAction::Quit},            // back to whoever started the player
    {Key::plain('Q'), PlayerAction::Quit},      //
    {Key::plain('q'), PlayerAction::Quit},      //
    {keys::Space, PlayerAction::Pause},         // pause and go on
    {Key::plain('N'), PlayerAction::Next},      // next song of the list
    {Key::plain('n'), PlayerAction::Next},      //
    {Key::plain('P'), PlayerAction::Previous},  // previous song, or this one again
    {Key::plain('p'), PlayerAction::Previous},  //
    {Key::plain('+'), PlayerAction::VolumeUp},  //
    {Key::plain('='), PlayerAction::VolumeUp},  // "+" without Shift
    {Key::plain('-'), PlayerAction::VolumeDown},  //
    {Key::plain('D'), PlayerAction::RunCommand},  // the -w command
    {Key::plain('d'), PlayerAction::RunCommand},  //
    {keys::Left, PlayerAction::PreviousOrder},    // order positions of the song
    {keys::Right, PlayerAction::NextOrder},       //
    {Key::plain(','), PlayerAction::SeekBack},    // a few seconds
    {Key::plain('.'), PlayerAction::SeekForward},  //
    {Key::plain('<'), PlayerAction::SeekBackFar},  // "," and "." with Shift: further
    {Key::plain('>'), PlayerAction::SeekForwardFar},  //
    {keys::Home, PlayerAction::SeekStart},            //
    {Key::plain('U'), PlayerAction::UnmuteAll},       //
    {Key::plain('u'), PlayerAction::UnmuteAll},       //
    {Key::plain('['), PlayerAction::PreviousSubsong},  //
    {Key::plain(']'), PlayerAction::NextSubsong},      //
};

// 1 to 9 and 0 mute the first ten channels; the same keys with Shift (US layout) solo.
constexpr char kMuteKeys[] = "1234567890";
constexpr char kSoloKeys[] = "!@#$%^&*()";

int channelKey(Key key, const char* keys) {
  for (int i = 0; i < 10; ++i)
    if (key.isPlain(static_cast<uint8_t>(keys[i]))) return i;
  return -1;
}

struct KeyHint {
  const char* key;
  const char* text;
};

const KeyHint kKeyHints[] = {
    {"F1", "Help"}, {"Esc", "Back"}, {"Space", "Pause"}, {"\x1b\x1a", "Order"}, {"N/P", "Song"}, {"+/-", "Volume"},
};

// After the ones above, as far as the row holds them.
const KeyHint kSpareKeyHints[] = {{",.", "Seek"}, {"1-0", "Mute"}};

std::string padded(std::string text, size_t width) {
  text.resize(width, ' ');
  return text;
}

// The song message in screen lines: split at its own line ends, then cut to the width.
std::vector<std::string> screenMessage(const std::string& utf8) {
  std::string text;
  for (const std::string& line : messageLines(utf8, std::string::npos)) text += screenText(line) + "\n";
  return messageLines(text, kMessageWidth);
}

}  // namespace

PlayerScreen::PlayerScreen(Console& console, ScreenFacts facts, int rows)
    : console_(console), facts_(std::move(facts)),
      head_{facts_.programName, facts_.engineName, outputText(facts_.format, facts_.effectName)},
      rows_(rows > 0 ? std::min(rows, console.rows()) : console.rows()) {
  status_.volume = facts_.options.volume;
  relayout();
}

void PlayerScreen::setCommand(std::function<bool(std::string&)> start, std::function<bool()> running) {
  startCommand_ = std::move(start);
  commandRunning_ = std::move(running);
}

void PlayerScreen::songStarted(const NowPlaying& song) {
  song_ = song;
  names_.clear();
  for (const std::string& name : song.info.instrumentNames) names_.push_back(screenText(name));
  songMessage_ = screenMessage(song.info.message);
  channels_.assign(static_cast<size_t>(std::max(song.info.channels, 0)), ChannelState{});
  status_.position = {};
  channelTop_ = 0;
  nameTop_ = 0;
  relayout();
  if (!inCommand_) drawAll();
}

void PlayerScreen::update(const PlayerStatus& status) {
  status_.position = status.position;
  status_.volume = status.volume;
  status_.paused = status.paused;
  channels_.assign(status.channels.begin(), status.channels.end());
  if (!inCommand_ && framed_) drawLive();
}

void PlayerScreen::message(const std::string& text) {
  const bool first = messages_.empty();
  messages_.push_back(text);
  if (first) relayout();  // the message row takes a row from the lists
  if (inCommand_ || !framed_) return;
  if (first) {
    drawAll();
  } else {
    drawMessage();
    console_.flush();
  }
}

void PlayerScreen::relayout() {
  const int names = static_cast<int>(names_.size());
  layout_ = layoutScreen(rows_, static_cast<int>(channels_.size()), nameLineCount(names, songMessage_),
                         !messages_.empty());
  nameLines_ = nameLines(names, songMessage_, layout_.names.cut ? layout_.names.visible() : 0);
  channelTop_ = std::clamp(channelTop_, 0, std::max(static_cast<int>(channels_.size()) - layout_.channels.visible(), 0));
  nameTop_ = std::clamp(nameTop_, 0, std::max(static_cast<int>(nameLines_.size()) - layout_.names.visible(), 0));
}

void PlayerScreen::drawAll() {
  console_.setColours(7, 0);
  console_.clear();
  drawSongFacts(console_, head_, song_);
  drawKeys();
  drawMessage();
  if (help_) {
    drawHelp();
  } else {
    drawNames();
  }
  framed_ = true;
  drawLive();
}

// What changes while the song plays.
void PlayerScreen::drawLive() {
  drawHeadBar(console_, head_, song_, status_.paused, status_.position.loops);
  drawPosition(console_, song_, status_);
  if (!help_) drawChannels();
  console_.flush();
}

void PlayerScreen::blankRow(int row) {
  console_.moveTo(row, 1);
  console_.setColours(7, 0);
  console_.write(std::string(kColumns, ' '));
}

void PlayerScreen::drawChannels() {
  const ListArea& area = layout_.channels;
  const int count = static_cast<int>(channels_.size());
  for (int i = 0; i < area.visible(); ++i) {
    const int channel = channelTop_ + i;
    if (channel < count) {
      drawChannelRow(console_, area.top + i, channel + 1, channels_[static_cast<size_t>(channel)], names_);
    } else {
      blankRow(area.top + i);
    }
  }
  if (!area.markerRow()) return;
  console_.moveTo(area.markerRow(), 1);
  console_.setColours(kMarkerColour, 0);
  console_.write(padded(channelMarker(channelTop_, area.visible(), count, layout_.names.cut), kColumns));
}

void PlayerScreen::drawNames() {
  const ListArea& area = layout_.names;
  const int count = static_cast<int>(nameLines_.size());
  for (int i = 0; i < area.visible(); ++i) {
    const int line = nameTop_ + i;
    if (line < count) {
      drawNameLine(area.top + i, nameLines_[static_cast<size_t>(line)]);
    } else {
      blankRow(area.top + i);
    }
  }
  if (!area.markerRow()) return;
  console_.moveTo(area.markerRow(), 1);
  console_.setColours(kMarkerColour, 0);
  console_.write(padded(nameMarker(nameLines_, nameTop_, area.visible(), static_cast<int>(names_.size())), kColumns));
}

void PlayerScreen::drawNameLine(int row, const NameLine& line) {
  console_.moveTo(row, 1);
  if (line.isMessage()) {
    console_.setColours(line.heading ? kLabelColour : kSongMessageColour, 0);
    console_.write(padded(line.heading ? " Song message" : " " + line.text, kColumns));
    return;
  }
  for (int index : {line.left, line.right}) {
    char number[16];
    std::snprintf(number, sizeof number, "%3d ", index + 1);
    console_.setColours(kNumberColour, 0);
    console_.write(index >= 0 ? number : "    ");
    console_.setForeground(kNameColour);
    console_.write(padded(index >= 0 ? names_[static_cast<size_t>(index)] : "", kNameWidth) + " ");
  }
}

void PlayerScreen::drawHelp() {
  const std::vector<HelpLine> lines = helpLines({head_.engineName, head_.output, facts_.options});
  int row = layout_.bodyTop();
  for (const HelpLine& line : lines) {
    if (row > layout_.bodyBottom()) break;
    console_.moveTo(row++, 1);
    if (line.key.empty()) {
      console_.setColours(kLabelColour, 0);
      console_.write(padded("  " + line.text, kColumns));
      continue;
    }
    console_.setColours(kKeyColour, 0);
    console_.write(padded("    " + line.key, 16));
    console_.setForeground(7);
    console_.write(padded(line.text, kColumns - 16));
  }
}

void PlayerScreen::drawMessage() {
  if (!layout_.messageRow) return;
  console_.moveTo(layout_.messageRow, 1);
  console_.setColours(kMessageColour, 0);
  std::string line = " ";
  line += screenText(messages_.back());
  console_.write(padded(line, kColumns));
}

// The keys row, repeated on the console's rows below the screen's own.
void PlayerScreen::drawKeys() {
  for (int row = layout_.keysRow; row <= console_.rows(); ++row) {
    console_.moveTo(row, 1);
    console_.setColours(kKeysColours[0], kKeysColours[1]);
    console_.write(" ");
    int used = 1;
    auto hint = [&](const std::string& key, const std::string& text) {
      console_.setForeground(kKeyNameColour);
      console_.write(key + " ");
      console_.setForeground(kKeysColours[0]);
      console_.write(text + "  ");
      used += static_cast<int>(key.size() + text.size()) + 3;
    };
    for (const KeyHint& entry : kKeyHints) hint(entry.key, entry.text);
    if (facts_.options.hasCommand) hint("D", "Command");
    for (const KeyHint& entry : kSpareKeyHints)
      if (used + static_cast<int>(std::strlen(entry.key) + std::strlen(entry.text)) + 3 <= kColumns)
        hint(entry.key, entry.text);
    console_.write(std::string(static_cast<size_t>(std::max(kColumns - used, 0)), ' '));
  }
}

PlayerAction PlayerScreen::poll() {
  if (inCommand_) {
    if (commandRunning_()) return PlayerAction::None;
    commandEnded();
  }
  followSize();
  const Key key = console_.pollKey();
  if (key.isNone()) return PlayerAction::None;
  if (help_ || key == kF1 || key.isPlain('?')) {
    help_ = !help_;
    drawAll();
    return PlayerAction::None;
  }
  if (scroll(key)) return PlayerAction::None;
  if (int channel = channelKey(key, kMuteKeys); channel >= 0) {
    actionChannel_ = channel;
    return PlayerAction::ToggleMute;
  }
  if (int channel = channelKey(key, kSoloKeys); channel >= 0) {
    actionChannel_ = channel;
    return PlayerAction::Solo;
  }
  for (const KeyRow& row : kKeyTable)
    if (row.key == key) {
      if (row.action == PlayerAction::RunCommand && !facts_.options.hasCommand) break;
      return row.action;
    }
  return PlayerAction::None;
}

// PgUp and PgDn page the names and the message, or the channels when the names all
// show; Up and Down move the channels a row.
bool PlayerScreen::scroll(Key key) {
  const bool page = key == keys::PgUp || key == keys::PgDn;
  if (!page && key != keys::Up && key != keys::Down) return false;
  const int sign = key == keys::PgUp || key == keys::Up ? -1 : 1;
  if (page && layout_.names.cut) {
    nameTop_ += sign * layout_.names.visible();
  } else {
    channelTop_ += sign * (page ? layout_.channels.visible() : 1);
  }
  relayout();
  if (!help_) {
    drawNames();
    drawChannels();
    console_.flush();
  }
  return true;
}

// The console takes the height that fits now, as at the start. A console once given its
// rows cannot be drawn in fewer: a terminal shrunk below 25 rows shows the notice that
// asks for 25.
void PlayerScreen::followSize() {
  if (!sizeSource_ || inCommand_) return;
  const ScreenSize size = sizeSource_();
  const bool resized = size.console != console_.rows();
  const int rows = std::min(size.screen, resized ? size.console : console_.rows());
  if (!resized && rows == rows_) return;
  if (resized) console_.setRows(size.console);
  rows_ = rows;
  relayout();
  if (framed_) drawAll();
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
  message(error);
  redraw();
}

void PlayerScreen::commandEnded() {
  inCommand_ = false;
  redraw();
}

void PlayerScreen::redraw() {
  console_.resume();
  drawAll();
}

}  // namespace zem
