// Taking a DOS command line apart into stages, words and redirections.
#include "platform/command_line.h"

namespace zem {

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t'; }

size_t skipBlanks(const std::string& text, size_t at) {
  while (at < text.size() && isBlank(text[at])) ++at;
  return at;
}

// Reads the target of a redirection from `at`: one word, quotes allowed, ended by a blank
// or another operator outside quotes. Returns the position after it.
size_t readTarget(const std::string& line, size_t at, std::string& target) {
  bool quoted = false;
  for (; at < line.size(); ++at) {
    char c = line[at];
    if (c == '"') {
      if (quoted && at + 1 < line.size() && line[at + 1] == '"') {
        target += '"';
        ++at;
      } else {
        quoted = !quoted;
      }
      continue;
    }
    if (!quoted && (isBlank(c) || c == '|' || c == '>' || c == '<')) break;
    target += c;
  }
  return at;
}

struct StageBuilder {
  CommandLine& result;
  CommandStage stage;

  void finish() {
    stage.words = splitWords(stage.raw);
    if (stage.words.empty()) result.syntaxError = true;
    result.stages.push_back(std::move(stage));
    stage = CommandStage{};
  }
};

// Handles the redirection operator at `at`; returns the position after its target.
size_t takeRedirection(const std::string& line, size_t at, StageBuilder& builder) {
  Redirection redirection;
  if (line[at] == '<') {
    redirection.kind = Redirection::Kind::Input;
    ++at;
  } else if (at + 1 < line.size() && line[at + 1] == '>') {
    redirection.kind = Redirection::Kind::Append;
    at += 2;
  } else {
    ++at;
  }
  at = readTarget(line, skipBlanks(line, at), redirection.target);
  if (redirection.target.empty()) builder.result.syntaxError = true;
  builder.stage.redirections.push_back(std::move(redirection));
  builder.stage.raw += ' ';  // keeps the words on either side apart
  return at;
}

}  // namespace

std::vector<CommandWord> splitWords(const std::string& raw) {
  std::vector<CommandWord> words;
  CommandWord word;
  bool inWord = false;
  bool quoted = false;
  for (size_t at = 0; at < raw.size(); ++at) {
    char c = raw[at];
    if (!quoted && isBlank(c)) {
      if (inWord) {
        word.rawEnd = at;
        words.push_back(std::move(word));
        word = CommandWord{};
        inWord = false;
      }
      continue;
    }
    inWord = true;
    if (c != '"') {
      word.text += c;
      if (quoted && (c == '*' || c == '?')) word.quotedWildcard = true;
    } else if (quoted && at + 1 < raw.size() && raw[at + 1] == '"') {
      word.text += '"';
      ++at;
    } else {
      quoted = !quoted;
    }
  }
  if (inWord) {
    word.rawEnd = raw.size();
    words.push_back(std::move(word));
  }
  return words;
}

CommandLine parseCommandLine(const std::string& line) {
  CommandLine result;
  size_t at = skipBlanks(line, 0);
  if (at < line.size() && line[at] == '@') {
    result.silent = true;
    at = skipBlanks(line, at + 1);
  }
  if (at >= line.size()) return result;

  StageBuilder builder{result, {}};
  bool quoted = false;
  while (at < line.size()) {
    char c = line[at];
    if (c == '"') quoted = !quoted;  // toggling marks the same spans as the "" rule
    if (!quoted && c == '|') {
      builder.finish();
      ++at;
    } else if (!quoted && (c == '>' || c == '<')) {
      at = takeRedirection(line, at, builder);
    } else {
      builder.stage.raw += c;
      ++at;
    }
  }
  builder.finish();
  return result;
}

}  // namespace zem
