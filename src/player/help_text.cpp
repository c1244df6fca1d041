/*
 * Builds the help as a flat list in screen order: the fixed keys first, then the line for D, which
 * depends on the options, then text lines on output, engine and mixing. Nothing is drawn here, and
 * each call builds the list afresh from the facts it is given.
 */
#include "player/help_text.h"

namespace zem {
namespace {

std::string joined(const std::vector<std::string>& words) {
  std::string text;
  for (const std::string& word : words) text += (text.empty() ? "" : " ") + word;
  return text;
}

// Only 0, 64 and values above 64 get a name; 32 reads as the bare number, 100 as "100 (surround)".
std::string separationText(int separation) {
  const char* name = separation == 0 ? " (mono)" : separation == 64 ? " (full)" : separation > 64 ? " (surround)" : "";
  return std::to_string(separation) + name;
}

}  // namespace

std::vector<HelpLine> helpLines(const HelpFacts& facts) {
  std::vector<HelpLine> lines = {
      {"", "Keys"},
      {"Esc  Q", "Back to whoever started the player"},
      {"Space", "Pause, and go on"},
      {"N  P", "Next song of the list; previous song, or this one again"},
      {"\x1b  \x1a", "Previous / next order position of the song"},
      {"+  -", "Louder / softer"},
      {"PgUp PgDn", "Page through the instrument names and the song message"},
      {"\x18  \x19", "Move through the channels"},
      {"Home ,. <>", "The song's start; back / on 5 seconds; with Shift, 30 seconds"},
      {"1-9 0  U", "Mute / unmute channel 1-10; Shift and the digit: solo; U: all on"},
      {"[  ]", "Previous / next subsong of the file"},
  };
  // hasCommand tells a command option given with nothing to run, which means the DOS prompt, from
  // no option at all; an empty command alone could not.
  if (facts.options.hasCommand)
    lines.push_back({"D", "Runs " + (facts.options.command.empty() ? std::string("the DOS prompt") : facts.options.command)});
  else
    lines.push_back({"D", "Runs the command of -w; none was given"});
  lines.push_back({"F1  ?", "This help; any key goes back"});
  lines.push_back({"", ""});
  lines.push_back({"", "Output  " + facts.outputText});
  lines.push_back({"", "Engine  " + facts.engineName});
  // The longest, surround with -q, just fits the row.
  lines.push_back({"", "Mixing  separation " + separationText(facts.options.stereoPanning) + ", " +
                           (facts.options.highQuality ? "high-quality" : "linear") + " interpolation, default ramping"});
  // Left out when there are no such options, so the list's length varies by one line.
  if (!facts.options.inertOptions.empty())
    lines.push_back({"", "No effect  " + joined(facts.options.inertOptions) + " (no such hardware here)"});
  return lines;
}

}  // namespace zem
