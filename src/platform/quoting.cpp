// Quoting of single arguments for the interpreter's command lines.
#include "platform/quoting.h"

#include <cctype>
#include <string_view>

namespace zem {

namespace {

// Punctuation that appears in DOS names and paths and means nothing to the parser.
constexpr std::string_view kPlainPunctuation = "\\:._-$~!#%'(){}@";

}  // namespace

bool isPlainArgumentChar(unsigned char c) {
  if (c >= 0x80) return true;  // code page 437 letters of DOS names
  if (std::isalnum(c)) return true;
  return kPlainPunctuation.find(static_cast<char>(c)) != std::string_view::npos;
}

std::string quoteArgument(const std::string& text) {
  bool plain = !text.empty();
  for (unsigned char c : text) plain = plain && isPlainArgumentChar(c);
  if (plain) return text;

  std::string quoted = "\"";
  for (char c : text) {
    if (c == '"') quoted += '"';
    quoted += c;
  }
  quoted += '"';
  return quoted;
}

std::string quotePattern(const std::string& text) {
  if (text.empty()) return quoteArgument(text);
  std::string result, run;
  auto endRun = [&] {
    if (!run.empty()) result += quoteArgument(run);
    run.clear();
  };
  for (char c : text) {
    if (c == '*' || c == '?') {
      endRun();
      result += c;
    } else {
      run += c;
    }
  }
  endRun();
  return result;
}

}  // namespace zem
