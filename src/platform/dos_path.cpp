// Parsing and formatting of DOS path texts.
#include "platform/dos_path.h"

namespace zem {
namespace {

bool isSeparator(char c) { return c == '\\' || c == '/'; }

// Only an ASCII letter before the colon counts, so callers can skip exactly two characters; "1:X"
// has no drive and parses as the single component "1:X".
bool hasDrive(const std::string& text) {
  if (text.size() < 2 || text[1] != ':') return false;
  char c = text[0];
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

char upperDrive(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; }

}  // namespace

DosPath parseDosPath(const std::string& text) {
  DosPath path;
  size_t at = 0;
  if (hasDrive(text)) {
    path.drive = upperDrive(text[0]);
    at = 2;
  }
  // Looks only at the character right after the drive, so "C:X\Y" is not rooted. The index stays
  // on the separator, which the loop then drops.
  path.rooted = at < text.size() && isSeparator(text[at]);
  std::string component;
  for (; at < text.size(); ++at) {
    if (!isSeparator(text[at])) {
      component += text[at];
      continue;
    }
    if (!component.empty()) path.components.push_back(component);
    component.clear();
  }
  if (!component.empty()) path.components.push_back(component);
  return path;
}

DosPathSplit splitDosPath(const std::string& text) {
  size_t start = hasDrive(text) ? 2 : 0;
  // Starting after the drive keeps "C:" in the directory even without a separator. For "C:A/B\X"
  // the cut moves from 2 to 4 to 6, giving "C:A/B\" and "X".
  size_t cut = start;
  for (size_t i = start; i < text.size(); ++i) {
    if (isSeparator(text[i])) cut = i + 1;
  }
  return {text.substr(0, cut), text.substr(cut)};
}

// Only the dots in `more` are applied; any already in `base` are kept as ordinary entries.
std::vector<std::string> normaliseDosComponents(std::vector<std::string> base,
                                                const std::vector<std::string>& more) {
  for (const auto& component : more) {
    if (component == ".") continue;
    if (component == "..") {
      if (!base.empty()) base.pop_back();
      continue;
    }
    base.push_back(component);
  }
  return base;
}

std::string formatDosPath(char drive, const std::vector<std::string>& components) {
  std::string text{drive, ':'};
  // Without this case the root would come out as "C:", which parses as not rooted.
  if (components.empty()) return text + "\\";
  for (const auto& component : components) text += "\\" + component;
  return text;
}

}  // namespace zem
