// The play loop. Songs are rendered in small chunks; between chunks the loop takes the
// user's keys, so the sound device's pace is the loop's pace and a file renders at full
// speed. The song to move to is opened before the one playing is left, so a list with
// songs that cannot be played goes on with the next one that can.
#include "player/player.h"

#include <algorithm>
#include <limits>

#include "player/playlist.h"
#include "player/render_path.h"

namespace zem {
namespace {

constexpr size_t kChunkFrames = 1024;
constexpr int kVolumeStep = 4;
constexpr int kUpdatesPerSecond = 25;  // often enough for the level meters to move smoothly
constexpr double kSeekStep = 5;
constexpr double kFarSeekStep = 30;

std::string lastComponent(const std::string& path) {
  size_t slash = path.find_last_of("\\/:");
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

std::string targetProblem(const PlayerOptions& options, FileSystem& files) {
  for (const std::string& song : options.moreSongs)
    if (!files.fileExists(song)) return "Cannot find " + song;
  if (files.fileExists(options.target)) return {};
  return (options.targetIsList ? "Cannot find the list file " : "Cannot find ") + options.target;
}

Player::Player(const PlayerSetup& setup, FileSystem& files, AudioOutput& output, PlayerUi& ui)
    : setup_(setup), files_(files), output_(output), ui_(ui), format_(outputFormat(setup)),
      volume_(setup.options.volume) {}

int Player::renderRate(Engine engine, int samplingRate) {
  return std::clamp(samplingRateHz(samplingRate), engineMinimumRate(engine), engineMaximumRate(engine));
}

AudioFormat Player::outputFormat(const PlayerSetup& setup) {
  AudioFormat format;
  format.rate = renderRate(setup.engine, setup.options.samplingRate);
  format.channels = setup.options.mono ? 1 : 2;
  format.sampleType = setup.options.eightBit ? SampleType::Unsigned8
                      : setup.engine == Engine::OpenMptFloat ? SampleType::Float32
                                                              : SampleType::Signed16;
  format.bufferFrames = setup.options.bufferFrames;
  return format;
}

int Player::run() {
  checkEffect();
  songs_ = Playlist(songsToPlay(), setup_.options.randomOrder, setup_.seed).order();
  openFrom(0, 1);
  while (waiting_) {
    std::unique_ptr<Decoder> song = std::move(waiting_);
    index_ = waitingIndex_;
    started_ = true;
    ui_.songStarted(nowPlaying(*song));
    ui_.update(status(*song, false));
    SongEnd end = playSong(*song);
    // The file's other subsongs, when asked for, before the next song of the list.
    while (end == SongEnd::Finished && setup_.options.allSubsongs && stepSubsong(*song, 1)) end = playSong(*song);
    if (end == SongEnd::Quit) break;
    if (end == SongEnd::Finished) openFrom(index_ + 1, 1);
  }
  output_.finish();
  return failed_ ? kSongFailed : kPlayedAll;
}

NowPlaying Player::nowPlaying(const Decoder& decoder) const {
  const std::string& path = songs_[index_];
  return {path, setup_.songName ? setup_.songName(path) : lastComponent(path), decoder.info(), index_ + 1,
          songs_.size(), decoder.subsong(), decoder.subsongs()};
}

std::optional<std::string> Player::lastSong() const {
  if (!started_) return std::nullopt;
  return songs_[index_];
}

void Player::checkEffect() {
  effect_ = setup_.options.effect;
  if (effect_ <= 0) return;
  auto found = setup_.effects.find(effect_);
  std::string error = found == setup_.effects.end()
                          ? "Effect " + std::to_string(effect_) + " is not set in ZEM.INI"
                          : makeEffect(found->second, format_.rate).error;
  if (error.empty()) return;
  ui_.message(error);
  effect_ = 0;
}

std::vector<std::string> Player::songsToPlay() {
  const PlayerOptions& options = setup_.options;
  if (!options.targetIsList) {
    std::vector<std::string> songs{options.target};
    songs.insert(songs.end(), options.moreSongs.begin(), options.moreSongs.end());
    return songs;
  }
  std::optional<std::string> text = files_.readFile(options.target);
  if (!text) {
    fail("Cannot read the list file " + options.target);
    return {};
  }
  std::vector<std::string> songs = readListFile(*text);
  if (songs.empty()) fail("The list file " + options.target + " names no song");
  return songs;
}

void Player::fail(const std::string& message) {
  ui_.message(message);
  failed_ = true;
}

std::unique_ptr<Decoder> Player::openSong(const std::string& path) {
  if (!files_.fileExists(path)) {
    fail("Cannot find " + path);
    return nullptr;
  }
  std::optional<std::string> bytes = files_.readFile(path);
  if (!bytes) {
    fail("Cannot read " + path);
    return nullptr;
  }
  DecoderSettings settings{format_.rate, setup_.options.highQuality, loops()};
  DecoderResult opened = openDecoder(setup_.engine, *bytes, settings);
  if (!opened.decoder) fail(path + ": " + opened.error);
  return std::move(opened.decoder);
}

// The first song from `index` on, going by `step`, that opens: it waits to be played.
// The ones that do not open are reported on the way.
bool Player::openFrom(size_t index, int step) {
  for (long at = static_cast<long>(index); at >= 0 && at < static_cast<long>(songs_.size()); at += step) {
    waiting_ = openSong(songs_[static_cast<size_t>(at)]);
    if (waiting_) {
      waitingIndex_ = static_cast<size_t>(at);
      return true;
    }
  }
  return false;
}

// Without -l a song loops until the user leaves; a render without a time limit plays it
// once through, or it would never end.
bool Player::loops() const {
  if (setup_.options.playOnce) return false;
  return output_.isLive() || setup_.secondsLimit.has_value();
}

Player::SongEnd Player::playSong(Decoder& decoder) {
  RenderPath path(decoder, format_, setup_.options.stereoPanning, songEffect());
  const uint64_t limit = setup_.secondsLimit ? static_cast<uint64_t>(*setup_.secondsLimit * format_.rate)
                                             : std::numeric_limits<uint64_t>::max();
  const uint64_t updateFrames = static_cast<uint64_t>(format_.rate / kUpdatesPerSecond);
  uint64_t rendered = 0;
  uint64_t lastUpdate = 0;
  bool paused = false;
  while (true) {
    if (PlayerAction action = ui_.poll(); action != PlayerAction::None) {
      if (std::optional<SongEnd> end = handle(action, decoder, paused)) {
        output_.discard();
        return *end;
      }
      ui_.update(status(decoder, paused));
    }
    if (paused) {
      ui_.idle();
      continue;
    }
    size_t frames = path.render(std::min<uint64_t>(kChunkFrames, limit - rendered), volume_);
    if (frames == 0) return SongEnd::Finished;
    if (!path.write(output_, frames)) {
      fail("The sound output failed");
      return SongEnd::Quit;
    }
    rendered += frames;
    if (rendered - lastUpdate >= updateFrames) {
      ui_.update(status(decoder, paused));
      lastUpdate = rendered;
    }
  }
}

PlayerStatus Player::status(const Decoder& decoder, bool paused) const {
  return {decoder.position(), volume_, paused, decoder.channels()};
}

// The keys that leave the song give how it ends; the others change the state only.
std::optional<Player::SongEnd> Player::handle(PlayerAction action, Decoder& decoder, bool& paused) {
  switch (action) {
    case PlayerAction::None: break;
    case PlayerAction::Quit: return SongEnd::Quit;
    case PlayerAction::Next:
      if (openNext()) return SongEnd::Switch;
      break;
    case PlayerAction::Previous: openPrevious(); return SongEnd::Switch;
    case PlayerAction::Pause: paused = !paused; break;
    case PlayerAction::VolumeUp: volume_ = std::min(volume_ + kVolumeStep, 64); break;
    case PlayerAction::VolumeDown: volume_ = std::max(volume_ - kVolumeStep, 1); break;
    case PlayerAction::RunCommand:
      if (startCommand_) startCommand_();
      break;
    case PlayerAction::PreviousOrder: jumpOrder(decoder, -1); break;
    case PlayerAction::NextOrder: jumpOrder(decoder, 1); break;
    case PlayerAction::SeekBack: seekBy(decoder, -kSeekStep); break;
    case PlayerAction::SeekForward: seekBy(decoder, kSeekStep); break;
    case PlayerAction::SeekBackFar: seekBy(decoder, -kFarSeekStep); break;
    case PlayerAction::SeekForwardFar: seekBy(decoder, kFarSeekStep); break;
    case PlayerAction::SeekStart:
      decoder.seek(0);
      output_.discard();
      break;
    case PlayerAction::ToggleMute:
    case PlayerAction::Solo:
    case PlayerAction::UnmuteAll: mute(decoder, action); break;
    case PlayerAction::PreviousSubsong: stepSubsong(decoder, -1); break;
    case PlayerAction::NextSubsong: stepSubsong(decoder, 1); break;
  }
  return std::nullopt;
}

// After the last song, or when none after this one can be played, the song goes on.
bool Player::openNext() { return openFrom(index_ + 1, 1); }

// The song before, or this one again from its start when there is none that plays.
void Player::openPrevious() {
  if (index_ > 0 && openFrom(index_ - 1, -1)) return;
  if (!openFrom(index_, 1)) openFrom(0, 1);
}

// Left on the first position starts it again; Right on the last does nothing.
void Player::jumpOrder(Decoder& decoder, int step) {
  const int order = decoder.position().order + step;
  if (order >= decoder.info().orders) return;
  decoder.jumpToOrder(std::max(order, 0));
  output_.discard();
}

// Within the song: the decoder keeps the time between its start and its end.
void Player::seekBy(Decoder& decoder, double seconds) {
  decoder.seek(decoder.position().seconds + seconds);
  output_.discard();
}

// Solo on the only channel sounding lets them all sound again.
void Player::mute(Decoder& decoder, PlayerAction action) {
  const std::vector<ChannelState>& channels = decoder.channels();
  const int count = static_cast<int>(channels.size());
  const int chosen = ui_.actionChannel();
  if (action != PlayerAction::UnmuteAll && (chosen < 0 || chosen >= count)) return;
  if (action == PlayerAction::ToggleMute) {
    decoder.setMuted(chosen, !channels[static_cast<size_t>(chosen)].muted);
    return;
  }
  bool soloed = action == PlayerAction::Solo;
  for (int i = 0; i < count && soloed; ++i) soloed = channels[static_cast<size_t>(i)].muted == (i != chosen);
  for (int i = 0; i < count; ++i) decoder.setMuted(i, action == PlayerAction::Solo && !soloed && i != chosen);
}

// The subsong before or after this one, from its start; false when there is none.
bool Player::stepSubsong(Decoder& decoder, int step) {
  const int to = decoder.subsong() + step;
  if (to < 0 || to >= decoder.subsongs()) return false;
  decoder.selectSubsong(to);
  output_.discard();
  ui_.songStarted(nowPlaying(decoder));
  return true;
}

std::unique_ptr<AudioEffect> Player::songEffect() {
  if (effect_ <= 0) return nullptr;
  return makeEffect(setup_.effects.at(effect_), format_.rate).effect;
}

}  // namespace zem
