// Fuzz target: the interpreter's command-line parser over any line, and quoting: texts
// made into arguments, and into a redirection target, read back as themselves. Input:
// texts separated by NUL bytes; the whole input is also parsed as one line.
#include <string>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "platform/command_line.h"
#include "platform/quoting.h"

namespace {

using namespace zem;
using fuzz::check;

void checkParsed(const CommandLine& line) {
  for (const CommandStage& stage : line.stages) {
    check(line.syntaxError || !stage.words.empty(), "a stage without words is an error");
    size_t previousEnd = 0;
    for (const CommandWord& word : stage.words) {
      check(word.rawEnd >= previousEnd && word.rawEnd <= stage.raw.size(),
            "words end in order within their stage");
      previousEnd = word.rawEnd;
    }
    for (const Redirection& redirection : stage.redirections) {
      check(line.syntaxError || !redirection.target.empty(),
            "a redirection without target is an error");
    }
  }
}

void checkQuotedArguments(const std::vector<std::string>& texts) {
  std::string text = "COPY";
  for (const auto& argument : texts) {
    text += ' ';
    text += quoteArgument(argument);
  }
  const CommandLine line = parseCommandLine(text);
  check(!line.syntaxError && !line.silent, "quoted arguments make a sound line");
  check(line.stages.size() == 1, "no quoted argument adds a pipe");
  const CommandStage& stage = line.stages.front();
  check(stage.redirections.empty(), "no quoted argument adds a redirection");
  check(stage.words.size() == texts.size() + 1, "each quoted argument is one word");
  for (size_t i = 0; i < texts.size(); ++i) {
    check(stage.words[i + 1].text == texts[i], "a quoted argument reads back as itself");
  }
}

void checkQuotedTarget(const std::string& target) {
  if (target.empty()) return;  // an empty target is refused, quoted or not
  const CommandLine line = parseCommandLine("ECHO > " + quoteArgument(target));
  check(!line.syntaxError && line.stages.size() == 1, "a quoted target makes a sound line");
  const CommandStage& stage = line.stages.front();
  check(stage.words.size() == 1 && stage.redirections.size() == 1,
        "a quoted target is one redirection");
  check(stage.redirections.front().target == target, "a quoted target reads back as itself");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  checkParsed(parseCommandLine(bytes));
  const std::vector<std::string> texts = fuzz::splitAt(bytes, '\0');
  checkQuotedArguments(texts);
  checkQuotedTarget(texts.front());
  return 0;
}
