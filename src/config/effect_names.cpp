#include "config/effect_names.h"

#include <string_view>
#include <vector>

namespace zem {
namespace {

std::vector<std::string_view> splitLines(std::string_view text) {
  std::vector<std::string_view> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find_first_of("\r\n", start);
    if (end == std::string_view::npos) end = text.size();
    lines.push_back(text.substr(start, end - start));
    start = end;
    if (start < text.size() && text[start] == '\r') ++start;
    if (start < text.size() && text[start] == '\n') ++start;
  }
  return lines;
}

// The 7th character is the digit; an 8th character "0" makes it 10. "0", ";" and "<"
// give 0, 11 and 12, whose names join "None", "Default" and "----"; numbers outside
// 0..12 have no entry in the list, so such lines are skipped.
int effectNumber(std::string_view line) {
  if (line.size() < 7) return -1;
  int number = static_cast<unsigned char>(line[6]) - '0';
  if (line.size() >= 8 && line[7] == '0') number = 10;
  return number >= 0 && number <= 12 ? number : -1;
}

// The name starts two characters after the first "=" (one blank is expected on each
// side) and ends at a blank; "_" stands for a blank.
void appendName(std::string_view line, std::string& name) {
  size_t equals = line.find('=');
  size_t position = equals == std::string_view::npos ? 0 : equals + 1;
  for (size_t i = position + 1; i < line.size(); ++i) {
    if (line[i] == ' ') break;
    name += line[i] == '_' ? ' ' : line[i];
  }
}

}  // namespace

void readEffectNames(const std::string& iniText, EffectList& effects, int16_t& effect) {
  std::vector<std::string_view> lines = splitLines(iniText);
  size_t i = 0;
  while (i < lines.size() && !lines[i].starts_with("[Digi")) ++i;
  int lastNumber = 0;
  for (++i; i < lines.size(); ++i) {
    if (!lines[i].starts_with("Effect")) continue;
    int number = effectNumber(lines[i]);
    if (number < 0) continue;
    appendName(lines[i], effects.names[number]);
    lastNumber = number;
  }
  if (lastNumber == 0) effect = kEffectUnavailable;
}

void loadEffectNames(FileSystem& files, EffectList& effects, int16_t& effect) {
  std::optional<std::string> text;
  if (files.fileExists(kPlayerIniName)) text = files.readFile(kPlayerIniName);
  if (!text) {
    effect = kEffectUnavailable;
    return;
  }
  readEffectNames(*text, effects, effect);
}

}  // namespace zem
