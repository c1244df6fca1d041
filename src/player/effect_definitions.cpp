// Reads the effects from ZEM.INI: the lines after the first "[Digi" line, as the shell
// reads them, plus the player's own "SettingsN" lines.
#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <sstream>

#include "player/effects.h"

namespace zem {
namespace {

std::string lowerCase(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

// "Effect7 = ..." and "Settings10 = ...": the number after the prefix, 1..10. The count
// stops growing past 10, so that no run of digits wraps round into that range.
int numberAfter(const std::string& line, const std::string& prefix) {
  if (!line.starts_with(prefix)) return 0;
  size_t at = prefix.size();
  int number = 0;
  while (at < line.size() && std::isdigit(static_cast<unsigned char>(line[at])))
    number = std::min(number * 10 + (line[at++] - '0'), 11);
  return number >= 1 && number <= 10 ? number : 0;
}

std::string valueOf(const std::string& line) {
  size_t equals = line.find('=');
  if (equals == std::string::npos) return {};
  size_t start = line.find_first_not_of(' ', equals + 1);
  return start == std::string::npos ? std::string() : line.substr(start);
}

// As the shell reads it: from the second character after "=", up to a blank, "_" shown
// as a blank.
std::string effectName(const std::string& line) {
  size_t equals = line.find('=');
  size_t start = equals == std::string::npos ? 1 : equals + 2;
  std::string name = start < line.size() ? line.substr(start) : std::string();
  name = name.substr(0, name.find(' '));
  std::replace(name.begin(), name.end(), '_', ' ');
  return name;
}

void readSettings(const std::string& value, EffectDefinition& definition) {
  std::istringstream words(value);
  words >> definition.kind;
  for (std::string word; words >> word;) {
    size_t equals = word.find('=');
    if (equals == std::string::npos) continue;
    // A value that is no number leaves the parameter at its default. Any number is kept,
    // NaN, infinities and those beyond a double (which come as infinities) too, for the
    // effect to refuse: a silent default would hide the mistake.
    const char* text = word.c_str() + equals + 1;
    char* end = nullptr;
    const double value = std::strtod(text, &end);
    if (end != text) definition.parameters[lowerCase(word.substr(0, equals))] = value;
  }
}

}  // namespace

std::map<int, EffectDefinition> parseEffectDefinitions(const std::string& iniText) {
  std::map<int, EffectDefinition> effects;
  std::istringstream lines(iniText);
  bool inSection = false;
  for (std::string line; std::getline(lines, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!inSection) {
      inSection = line.starts_with("[Digi");
      continue;
    }
    if (int n = numberAfter(line, "Effect")) effects[n].name = effectName(line);
    if (int n = numberAfter(line, "Settings")) readSettings(valueOf(line), effects[n]);
  }
  return effects;
}

}  // namespace zem
