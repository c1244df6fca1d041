// Small text helpers of the interpreter.
#include "platform/interpreter_text.h"

namespace zem {

std::string upperCase(std::string text) {
  for (char& c : text)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return text;
}

bool hasWildcard(const std::string& path) {
  return path.find_first_of("*?") != std::string::npos;
}

std::string directoryPart(const std::string& path) {
  size_t cut = path.find_last_of("\\:");
  return cut == std::string::npos ? std::string() : path.substr(0, cut + 1);
}

std::string namePart(const std::string& path) { return path.substr(directoryPart(path).size()); }

std::string withSeparator(const std::string& directory) {
  if (directory.empty() || directory.back() == '\\' || directory.back() == ':') return directory;
  return directory + "\\";
}

std::string trimRight(const std::string& text) {
  size_t end = text.find_last_not_of(" \t");
  return end == std::string::npos ? std::string() : text.substr(0, end + 1);
}

}  // namespace zem
