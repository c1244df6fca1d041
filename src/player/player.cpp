// The play loop. Songs are rendered in small chunks; between chunks the loop takes the
// user's keys, so the sound device's pace is the loop's pace and a file renders at full
// speed.
#include "player/player.h"

#include <algorithm>
#include <limits>

#include "player/mix_stage.h"
#include "player/playlist.h"

namespace zem {
namespace {

constexpr size_t kChunkFrames = 1024;
constexpr int kVolumeStep = 4;
constexpr int kUpdatesPerSecond = 8;

}  // namespace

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
  Playlist playlist(songsToPlay(), setup_.options.randomOrder, setup_.seed);
  bool quit = playlist.empty();
  while (!quit) {
    SongEnd end = playOne(playlist.current(), playlist.index() + 1, playlist.size());
    if (end == SongEnd::Quit) quit = true;
    else if (end == SongEnd::Previous) playlist.previous();
    else quit = !playlist.next();
  }
  output_.finish();
  return failed_ ? kSongFailed : kPlayedAll;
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
  if (!options.targetIsList) return {options.target};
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

Player::SongEnd Player::playOne(const std::string& path, size_t number, size_t count) {
  std::optional<std::string> bytes = files_.readFile(path);
  if (!bytes) {
    fail("Cannot read " + path);
    return SongEnd::Finished;
  }
  DecoderSettings settings{format_.rate, setup_.options.highQuality, loops()};
  DecoderResult opened = openDecoder(setup_.engine, *bytes, settings);
  if (!opened.decoder) {
    fail(path + ": " + opened.error);
    return SongEnd::Finished;
  }
  ui_.songStarted({path, opened.decoder->info(), number, count});
  return playSong(*opened.decoder, number < count);
}

// Without -l a song loops until the user leaves; a render without a time limit plays it
// once through, or it would never end.
bool Player::loops() const {
  if (setup_.options.playOnce) return false;
  return output_.isLive() || setup_.secondsLimit.has_value();
}

Player::SongEnd Player::playSong(Decoder& decoder, bool hasNext) {
  std::unique_ptr<AudioEffect> effect = songEffect();
  std::vector<float> chunk(2 * kChunkFrames);
  const uint64_t limit = setup_.secondsLimit ? static_cast<uint64_t>(*setup_.secondsLimit * format_.rate)
                                             : std::numeric_limits<uint64_t>::max();
  uint64_t rendered = 0;
  uint64_t lastUpdate = 0;
  bool paused = false;
  while (true) {
    if (PlayerAction action = ui_.poll(); action != PlayerAction::None) {
      if (std::optional<SongEnd> end = handle(action, paused, hasNext)) {
        output_.discard();
        return *end;
      }
      ui_.update({decoder.position(), volume_, paused});
    }
    if (paused) {
      ui_.idle();
      continue;
    }
    size_t frames = decoder.render(chunk.data(), std::min<uint64_t>(kChunkFrames, limit - rendered));
    if (frames == 0) return SongEnd::Finished;
    processChunk(chunk, frames, effect.get());
    if (!output_.write(chunk.data(), frames)) {
      fail("The sound output failed");
      return SongEnd::Quit;
    }
    rendered += frames;
    if (rendered - lastUpdate >= static_cast<uint64_t>(format_.rate / kUpdatesPerSecond)) {
      ui_.update({decoder.position(), volume_, paused});
      lastUpdate = rendered;
    }
  }
}

// The keys that leave the song give how it ends; the others change the state only.
std::optional<Player::SongEnd> Player::handle(PlayerAction action, bool& paused, bool hasNext) {
  switch (action) {
    case PlayerAction::None: break;
    case PlayerAction::Quit: return SongEnd::Quit;
    case PlayerAction::Next:
      if (hasNext) return SongEnd::Next;
      break;
    case PlayerAction::Previous: return SongEnd::Previous;
    case PlayerAction::Pause: paused = !paused; break;
    case PlayerAction::VolumeUp: volume_ = std::min(volume_ + kVolumeStep, 64); break;
    case PlayerAction::VolumeDown: volume_ = std::max(volume_ - kVolumeStep, 1); break;
    case PlayerAction::RunCommand:
      if (startCommand_) startCommand_();
      break;
  }
  return std::nullopt;
}

std::unique_ptr<AudioEffect> Player::songEffect() {
  if (effect_ <= 0) return nullptr;
  return makeEffect(setup_.effects.at(effect_), format_.rate).effect;
}

void Player::processChunk(std::vector<float>& chunk, size_t frames, AudioEffect* effect) {
  applySeparation(chunk.data(), frames, setup_.options.stereoPanning);
  if (effect) effect->process(chunk.data(), frames);
  applyVolume(chunk.data(), 2 * frames, volume_);
  if (format_.channels == 1) mixToMono(chunk.data(), frames);
}

}  // namespace zem
