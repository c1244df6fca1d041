// Small text helpers of the interpreter.
#include "platform/interpreter_text.h"

#include "platform/dos_path.h"

namespace zem {

// Only ASCII a to z change, whatever the locale; other bytes stay.
std::string upperCase(std::string text) {
  for (char& c : text)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return text;
}

bool hasWildcard(const std::string& path) {
  return path.find_first_of("*?") != std::string::npos;
}

std::string directoryPart(const std::string& path) { return splitDosPath(path).directory; }

std::string namePart(const std::string& path) { return splitDosPath(path).name; }

bool endsInDirectory(const std::string& path) {
  return !path.empty() && namePart(path).empty();
}

std::string withSeparator(const std::string& directory) {
  // endsInDirectory is false for empty text, so without the first test it would become "\", the
  // root.
  if (directory.empty() || endsInDirectory(directory)) return directory;
  return directory + "\\";
}

bool isNulDevice(const std::string& path) {
  std::string upper = upperCase(path);
  // The whole text must match: NUL.TXT and C:\NUL are not taken for the device.
  return upper == "NUL" || upper == "NUL:" || upper == "\\DEV\\NUL";
}

std::string trimRight(const std::string& text) {
  size_t end = text.find_last_not_of(" \t");
  // For "AB " end is 1, so two characters stay; blanks alone give an empty string.
  return end == std::string::npos ? std::string() : text.substr(0, end + 1);
}

}  // namespace zem
