/*
 * Converts PlayerSettings to and from the bytes of the settings file and reports problems as
 * message texts. One table, kByteFields, drives both directions, so encoding and decoding agree on
 * the offsets; the two-byte dmaBuffer and the trailing path are handled separately. saveSettings
 * encodes first and touches the file only when every value fits and the bytes differ from those
 * held. loadSettings reads the file and turns the decode result into an error, a notice or
 * neither.
 */
#include "config/settings_file.h"

#include <array>
#include <optional>

namespace zem {
namespace {

// The one-byte fields in file order; offsets 5 and 6 hold dmaBuffer.
struct ByteField {
  size_t offset;
  // A pointer to member, so the encoder reads and the decoder writes the same field through one
  // table entry.
  int16_t PlayerSettings::*field;
  const char* name;
};

// The 21 entries plus the two dmaBuffer bytes fill the 23 bytes of the layout. A new entry needs
// an offset of its own below kSettingsLayoutBytes, since the encoder writes there without a range
// check.
constexpr std::array<ByteField, 21> kByteFields = {{
    {0, &PlayerSettings::soundCard, "Sound card"},
    {1, &PlayerSettings::port, "Port Address"},
    {2, &PlayerSettings::irq, "Interrupt"},
    {3, &PlayerSettings::dma, "DMA Channel"},
    {4, &PlayerSettings::samplingRate, "Sampling Rate"},
    {7, &PlayerSettings::stereoPanning, "Stereo Panning"},
    {8, &PlayerSettings::screenHeight, "Screen Height"},
    {9, &PlayerSettings::defaultVolume, "Default Volume"},
    {10, &PlayerSettings::randomPlay, "Random Play"},
    {11, &PlayerSettings::qualityMode, "Quality Mode"},
    {12, &PlayerSettings::looping, "Looping"},
    {13, &PlayerSettings::stereoPlay, "Stereo Play"},
    {14, &PlayerSettings::extendedTempos, "Extended Tempos"},
    {15, &PlayerSettings::emsUsage, "EMS Usage"},
    {16, &PlayerSettings::sortOrder, "Sort order"},
    {17, &PlayerSettings::eightBitMode, "8-bit Mode"},
    {18, &PlayerSettings::gusDmaDownload, "GUS DMA Download"},
    {19, &PlayerSettings::gusTimer, "GUS Timer"},
    {20, &PlayerSettings::player, "Player"},
    {21, &PlayerSettings::swapCount, "Swap count"},
    {22, &PlayerSettings::effect, "Effect"},
}};

// Names the player path as the unfit field when it cannot be kept.
constexpr const char* kPlayerPathField = "Player path";

constexpr size_t kDmaBufferOffset = 5;
constexpr size_t kPlayerOffset = 20;

// Goes through uint8_t because char may be signed: a stored 220 must come back as 220, not -36.
uint8_t byteAt(const std::string& bytes, size_t offset) {
  return static_cast<uint8_t>(bytes[offset]);
}

// Leading blanks skipped; ends at a comma, CR, LF or the end; a leading double quote
// runs to the next one.
std::string readItem(const std::string& text, size_t from) {
  size_t start = text.find_first_not_of(' ', from);
  if (start == std::string::npos) return {};
  if (text[start] == '"') {
    size_t close = text.find('"', start + 1);
    // Text after the closing quote is dropped; without a closing quote the rest of the text is
    // taken, line ends included.
    return text.substr(start + 1, close == std::string::npos ? std::string::npos
                                                               : close - start - 1);
  }
  size_t end = text.find_first_of(",\r\n", start);
  return text.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

// A path the item rule would not give back as it is: one with a comma or a line end in
// it, or one beginning with a blank or a double quote.
bool needsQuotes(const std::string& path) {
  // Blanks inside or at the end need no quotes, since the reader skips only leading ones.
  return path.find_first_of(",\r\n") != std::string::npos ||
         (!path.empty() && (path.front() == ' ' || path.front() == '"'));
}

}  // namespace

EncodedSettings encodeSettings(const PlayerSettings& settings) {
  EncodedSettings encoded;
  encoded.bytes.assign(kSettingsLayoutBytes, '\0');
  for (const ByteField& byte : kByteFields) {
    int16_t value = settings.*byte.field;
    // Only the first unfit field is kept, so the message names the earliest one in table order.
    if ((value < 0 || value > 255) && encoded.unfitField.empty()) {
      encoded.unfitField = byte.name;
      encoded.unfitValue = value;
    }
    // The low byte is written even for an unfit value, which keeps the layout complete; callers
    // have to check unfitField before they use the bytes.
    encoded.bytes[byte.offset] = static_cast<char>(value & 0xFF);
  }
  // Low byte first. The unsigned type makes the shift bring in zeros: -1 becomes 0xFFFF and is
  // stored as 255, 255.
  auto buffer = static_cast<uint16_t>(settings.dmaBuffer);
  encoded.bytes[kDmaBufferOffset] = static_cast<char>(buffer & 0xFF);
  encoded.bytes[kDmaBufferOffset + 1] = static_cast<char>(buffer >> 8);
  const std::string& path = settings.chosenPlayerPath();
  if (!needsQuotes(path)) {
    encoded.bytes += path;
  } else if (path.find('"') == std::string::npos) {
    // Quoting works only for a path without a double quote, because the reader stops at the next
    // one and knows no escape.
    encoded.bytes += '"' + path + '"';
  } else if (encoded.unfitField.empty()) {
    encoded.unfitField = kPlayerPathField;
  }
  return encoded;
}

DecodeResult decodeSettings(const std::string& bytes, PlayerSettings& settings) {
  // Checked before any field is assigned, so a short file leaves the settings as they were.
  if (bytes.size() < kSettingsLayoutBytes) return DecodeResult::TooShort;
  for (const ByteField& byte : kByteFields) settings.*byte.field = byteAt(bytes, byte.offset);
  settings.dmaBuffer = static_cast<int16_t>(byteAt(bytes, kDmaBufferOffset) |
                                            byteAt(bytes, kDmaBufferOffset + 1) << 8);
  // Must come before the path is stored, as the number indexes playerPath, which has four entries.
  if (settings.player < 1 || settings.player > 3) {
    settings.player = 1;
    return DecodeResult::UnknownPlayer;
  }
  settings.playerPath[settings.player] = readItem(bytes, kSettingsLayoutBytes);
  return DecodeResult::Loaded;
}

SettingsLoad loadSettings(FileSystem& files, PlayerSettings& settings) {
  std::optional<std::string> bytes = files.readFile(kSettingsFileName);
  if (!bytes) return {std::string("Error: ") + kSettingsFileName + " cannot be read.", {}};
  switch (decodeSettings(*bytes, settings)) {
    case DecodeResult::Loaded: return {};
    case DecodeResult::TooShort:
      return {std::string("Error: ") + kSettingsFileName + " is damaged (" +
                  std::to_string(bytes->size()) + " bytes); it was left as it is.",
              {}};
    case DecodeResult::UnknownPlayer: break;
  }
  // The number is taken from the raw bytes because decodeSettings has already replaced
  // settings.player with 1.
  return {{}, std::string(kSettingsFileName) + " named player " +
                  std::to_string(byteAt(*bytes, kPlayerOffset)) + "; using 1."};
}

std::string saveSettings(FileSystem& files, const PlayerSettings& settings) {
  EncodedSettings encoded = encodeSettings(settings);
  // The path is tested first because it has no numeric value to show, unlike the byte fields
  // below.
  if (encoded.unfitField == kPlayerPathField)
    return "Settings not saved: the player path " + settings.chosenPlayerPath() +
           " holds a double quote.";
  if (!encoded.unfitField.empty())
    return "Settings not saved: " + encoded.unfitField + " " +
           std::to_string(encoded.unfitValue) + " does not fit " + kSettingsFileName + ".";
  // A file that holds these bytes already is left alone: a quit that changed nothing
  // costs a read, not a rewrite with its syncs.
  std::optional<std::string> held = files.readFile(kSettingsFileName);
  // A missing or unreadable file gives no held bytes and goes on to the write.
  if (held && *held == encoded.bytes) return {};
  if (!files.writeFile(kSettingsFileName, encoded.bytes))
    return std::string("Settings not saved: ") + kSettingsFileName + " cannot be written.";
  return {};
}

}  // namespace zem
