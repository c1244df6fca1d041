// Writing and reading the swap state file. The reader accepts only what the writer
// makes, so a truncated or hand-edited file never leaves a half-filled catalogue.
#include "catalogue/state_file.h"

#include <algorithm>

namespace zem {
namespace {

constexpr std::string_view kLineEnd = "\r\n";

// A number as the console prints it: sign or blank, digits, one blank.
std::string printForm(int value) {
  std::string digits = std::to_string(value < 0 ? -value : value);
  return (value < 0 ? "-" : " ") + digits + " ";
}

// The items of the file, one per line; line ends may be CR LF, CR or LF.
class StateFileReader {
 public:
  explicit StateFileReader(std::string_view bytes) : bytes_(bytes) {}

  bool atEnd() const { return position_ >= bytes_.size(); }

  // The rest of the line after leading blanks. A comma is kept: the writer puts one
  // item on each line and a typed path may hold one.
  std::optional<std::string> textItem() {
    if (atEnd()) return std::nullopt;
    skipBlanks();
    size_t start = position_;
    while (!atEnd() && !atLineEnd()) ++position_;
    std::string text(bytes_.substr(start, position_ - start));
    consumeLineEnd();
    return text;
  }

  std::optional<int> numberItem() {
    skipBlanks();
    bool negative = consume('-');
    size_t start = position_;
    int value = 0;
    while (!atEnd() && isDigit(bytes_[position_]) && value <= 32768) {
      value = value * 10 + (bytes_[position_++] - '0');
    }
    if (position_ == start || value > (negative ? 32768 : 32767)) return std::nullopt;
    if (!endOfItem()) return std::nullopt;
    return negative ? -value : value;
  }

  // Every byte between the quotes belongs to the text, line-end bytes included.
  std::optional<std::string> quotedItem() {
    skipBlanks();
    if (!consume('"')) return std::nullopt;
    size_t close = bytes_.find('"', position_);
    if (close == std::string_view::npos) return std::nullopt;
    std::string text(bytes_.substr(position_, close - position_));
    position_ = close + 1;
    if (!endOfItem()) return std::nullopt;
    return text;
  }

 private:
  static bool isDigit(char c) { return c >= '0' && c <= '9'; }
  bool atLineEnd() const { return bytes_[position_] == '\r' || bytes_[position_] == '\n'; }

  bool consume(char c) {
    if (atEnd() || bytes_[position_] != c) return false;
    ++position_;
    return true;
  }
  void skipBlanks() {
    while (consume(' ')) {
    }
  }
  void consumeLineEnd() {
    if (consume('\r')) {
      consume('\n');
    } else {
      consume('\n');
    }
  }
  // Trailing blanks, then a line end or the end of the file; anything else is broken.
  bool endOfItem() {
    skipBlanks();
    if (atEnd()) return true;
    if (!atLineEnd()) return false;
    consumeLineEnd();
    return true;
  }

  std::string_view bytes_;
  size_t position_ = 0;
};

std::optional<CatalogueEntry> readEntry(StateFileReader& reader) {
  auto name = reader.textItem();
  auto size = name ? reader.numberItem() : std::nullopt;
  auto title = size ? reader.quotedItem() : std::nullopt;
  if (!title || title->size() != 24) return std::nullopt;
  return CatalogueEntry{*name, *title, static_cast<int16_t>(*size)};
}

}  // namespace

std::string formatStateFile(const Catalogue& catalogue) {
  std::string text = catalogue.currentPath + std::string(kLineEnd);
  text += printForm(catalogue.archiveMode ? -1 : 0) + std::string(kLineEnd);
  text += kLineEnd;
  for (const auto& entry : catalogue.entries) {
    std::string title = entry.songTitle.str();
    std::replace(title.begin(), title.end(), '"', '\'');
    text += entry.fileName.view();
    text += kLineEnd;
    text += printForm(entry.sizeKb) + std::string(kLineEnd);
    text += '"' + title + '"' + std::string(kLineEnd);
  }
  return text;
}

bool writeStateFile(const Catalogue& catalogue, FileSystem& files) {
  return files.writeFile(std::string(kStateFileName), formatStateFile(catalogue));
}

std::optional<Catalogue> parseStateFile(std::string_view bytes) {
  StateFileReader reader(bytes);
  Catalogue catalogue;
  auto path = reader.textItem();
  auto archive = path ? reader.numberItem() : std::nullopt;
  auto reserved = archive ? reader.textItem() : std::nullopt;
  if (!reserved || path->empty() || path->back() != '\\') return std::nullopt;
  if (*archive != -1 && *archive != 0) return std::nullopt;
  catalogue.currentPath = *path;
  catalogue.archiveMode = *archive == -1;
  while (!reader.atEnd()) {
    if (catalogue.entries.size() == kMaxCatalogueEntries) return std::nullopt;
    auto entry = readEntry(reader);
    if (!entry) return std::nullopt;
    catalogue.entries.push_back(std::move(*entry));
  }
  if (catalogue.entries.empty()) return std::nullopt;
  return catalogue;
}

StateFileChoice stateFileChoice(const Catalogue& catalogue, const ShellState& state,
                                FileSystem& files) {
  if (catalogue.archiveMode || !files.fileExists(std::string(kStateFileName))) {
    return StateFileChoice::ReadDirectory;
  }
  return state.swapperDisabled ? StateFileChoice::DiscardAndRead : StateFileChoice::Restore;
}

bool restoreFromStateFile(Catalogue& catalogue, FileSystem& files, CommandRunner& commands,
                          Console& console) {
  console.moveTo(46, 3);
  console.write("Swapping in...");
  console.writeLine();
  console.flush();
  auto bytes = files.readFile(std::string(kStateFileName));
  auto saved = bytes ? parseStateFile(*bytes) : std::nullopt;
  discardStateFile(commands);
  if (!saved) return false;
  catalogue.currentPath = std::move(saved->currentPath);
  catalogue.archiveMode = saved->archiveMode;
  catalogue.entries = std::move(saved->entries);
  return true;
}

void discardStateFile(CommandRunner& commands) {
  commands.runCommand(std::string(kStateFileRemoval));
}

}  // namespace zem
