// The option table of the player and the parser over it.
#include "player/player_options.h"

#include <algorithm>
#include <charconv>

namespace zem {
namespace {

// The kind sets what may follow the name: nothing for Flag, a complete integer for Number, and for
// Text anything at all, including the words after it.
enum class ArgumentKind { Flag, Number, Text };

// A row is chosen by findOption and carried out by parsePlayerOptions, so a new option needs a row
// here and, if it has an effect, a field in PlayerOptions.
struct OptionRow {
  std::string_view name;  // with its dash
  ArgumentKind kind;
  // Takes the number (0 for flags); none for the options that only are shown.
  void (*apply)(PlayerOptions&, int);
};

// A row with this null pointer still has its form checked, so "-cx" is refused for want of a
// number. A well-formed word is then stored in inertOptions instead of changing a setting.
constexpr auto inert = nullptr;

// One row per option; a longer name wins over a shorter one it begins with (-gt, -g).
const std::vector<OptionRow>& optionTable() {
  // Built on the first call and kept until the program ends, so the row pointers that findOption
  // returns stay valid. The lambdas must capture nothing, or they would not convert to the plain
  // function pointer in apply. Out-of-range numbers are adjusted here rather than refused: -a99
  // gives volume 64, -n80 gives 100 and -n-4 gives 0.
  static const std::vector<OptionRow> table = {
      {"-c", ArgumentKind::Number, inert},  // sound card
      {"-p", ArgumentKind::Number, inert},  // port
      {"-i", ArgumentKind::Number, inert},  // IRQ
      {"-d", ArgumentKind::Number, inert},  // DMA channel
      {"-s", ArgumentKind::Number, [](PlayerOptions& o, int v) { o.samplingRate = v; }},
      {"-n", ArgumentKind::Number,  // above full separation is the widest: surround
       [](PlayerOptions& o, int v) { o.stereoPanning = v > 64 ? 100 : std::max(v, 0); }},
      {"-f", ArgumentKind::Number, [](PlayerOptions& o, int v) { o.effect = v; }},
      {"-l", ArgumentKind::Flag, [](PlayerOptions& o, int) { o.playOnce = true; }},
      {"-o", ArgumentKind::Flag, [](PlayerOptions& o, int) { o.randomOrder = true; }},
      {"-u", ArgumentKind::Flag, [](PlayerOptions& o, int) { o.allSubsongs = true; }},
      {"-q", ArgumentKind::Flag, [](PlayerOptions& o, int) { o.highQuality = true; }},
      {"-m", ArgumentKind::Flag, [](PlayerOptions& o, int) { o.mono = true; }},
      {"-8", ArgumentKind::Flag, [](PlayerOptions& o, int) { o.eightBit = true; }},
      {"-g", ArgumentKind::Flag, inert},   // no DMA download to the card's memory
      {"-gt", ArgumentKind::Flag, inert},  // no timer of the card
      {"-a", ArgumentKind::Number,
       [](PlayerOptions& o, int v) { o.volume = std::clamp(v, 1, 64); }},
      {"-t", ArgumentKind::Number,
       [](PlayerOptions& o, int v) { o.bufferFrames = std::clamp(v, 0, 1 << 18); }},
      {"-e", ArgumentKind::Flag, inert},  // no extended tempos
      {"-b", ArgumentKind::Flag, inert},  // no expanded memory
      {"-w", ArgumentKind::Text, [](PlayerOptions& o, int) { o.hasCommand = true; }},
  };
  return table;
}

// Returns the row with the longest fitting name, or null when the word fits none.
const OptionRow* findOption(std::string_view word) {
  const OptionRow* best = nullptr;
  for (const OptionRow& row : optionTable()) {
    if (!word.starts_with(row.name)) continue;
    // A flag has to be the whole word, so "-lq" fits no row instead of being read as -l, and "-gt"
    // passes over the -g row.
    if (row.kind == ArgumentKind::Flag && word.size() != row.name.size()) continue;
    // Comparing name lengths makes the result independent of the order of the rows.
    if (!best || row.name.size() > best->name.size()) best = &row;
  }
  return best;
}

// Accepts a decimal int with an optional minus sign: "44" gives 44 and "-5" gives -5. An empty
// text, a leading plus or blank, and a value too large for int all give nullopt.
std::optional<int> parseNumber(std::string_view text) {
  int value = 0;
  const char* end = text.data() + text.size();
  auto [stop, error] = std::from_chars(text.data(), end, value);
  // from_chars reports success for "3x" after reading the 3, so only the check that it stopped at
  // the end refuses such a word.
  if (text.empty() || error != std::errc() || stop != end) return std::nullopt;
  return value;
}

// The text of -w: the rest of its word and every word after it, as the shell wrote them.
std::string commandText(const std::vector<std::string>& arguments, size_t index) {
  // The 2 skips "-w" itself. The words "-wECHO" and "played" become "ECHO played", with one space
  // put between words.
  std::string text = arguments[index].substr(2);
  for (size_t i = index + 1; i < arguments.size(); ++i) text += " " + arguments[i];
  return text;
}

// Leaves help false, which is how a caller tells a refusal from a request for help.
ParsedOptions failure(std::string message) { return {std::nullopt, std::move(message)}; }

bool asksForHelp(const std::string& word) {
  return word == "--help" || word == "-h" || word == "-?" || word == "/?";
}

}  // namespace

// Reads the words from left to right and stops at the first one it must refuse. A repeated option
// overwrites the earlier value, so "-a10 -a20" ends with volume 20.
ParsedOptions parsePlayerOptions(const std::vector<std::string>& arguments, bool severalSongs) {
  PlayerOptions options;
  bool haveTarget = false;
  for (size_t i = 0; i < arguments.size(); ++i) {
    const std::string& word = arguments[i];
    // Tested before the word is looked up, since "-h" and "-?" have no row in the table. Order
    // matters: "-h -x" asks for help, but "-x -h" is refused at -x.
    if (asksForHelp(word)) return {std::nullopt, {}, true};
    if (!word.starts_with('-')) {
      // Further songs are taken only if neither the target nor this word is a list; otherwise the
      // word falls through to the refusal below.
      if (haveTarget && severalSongs && !options.targetIsList && !word.starts_with('@')) {
        options.moreSongs.push_back(word);
        continue;
      }
      if (haveTarget) return failure("Only one song or list may be given: " + word);
      haveTarget = true;
      options.targetIsList = word.starts_with('@');
      // A lone "@" sets haveTarget but leaves the target empty, which the check after the loop
      // refuses.
      options.target = options.targetIsList ? word.substr(1) : word;
      continue;
    }
    const OptionRow* row = findOption(word);
    if (!row) return failure("Unknown option: " + word);
    // Stays 0 for Flag and Text rows, whose apply functions ignore it.
    int value = 0;
    if (row->kind == ArgumentKind::Number) {
      std::optional<int> number = parseNumber(std::string_view(word).substr(row->name.size()));
      if (!number) return failure("Option " + std::string(row->name) + " needs a number: " + word);
      value = *number;
    }
    if (row->apply)
      row->apply(options, value);
    else
      options.inertOptions.push_back(word);
    // Everything after -w now belongs to the command, so the loop must end here; otherwise a "-l"
    // or "/?" meant for the command would be read as the player's own.
    if (row->kind == ArgumentKind::Text) {
      options.command = commandText(arguments, i);
      break;
    }
  }
  if (!haveTarget || options.target.empty()) return failure("No song given: ZEM song | @listfile [options]");
  return {options, {}};
}

// The tests compare the opening words, the usage lines and several settings literally, so
// rewording those parts means changing the tests too.
std::string usageText(const std::string& programName) {
  const std::string& p = programName;
  return p + " plays tracker modules: MOD, NST, S3M, STM, MTM, 669, FAR, AMF and more.\n"
         "\n"
         "Usage: " + p + " song [options]\n"
         "       " + p + " @listfile [options]   the songs of the list file, one path a line\n"
         "       " + p + " song song... [options]  as a command of its own (zem, zem32, vok)\n"
         "\n"
         "Options; a number or text follows its letter directly, as in -s44:\n"
         "  -sN     mixing rate in kHz, 4 to 48 or more; 44, 22, 11 are 44.1, 22.05, 11.025 (21)\n"
         "  -nN     stereo separation: 64 full (the default), 0 mono, 100 surround\n"
         "  -fN     the sound effect N of ZEM.INI; -f0 for none\n"
         "  -l      play each song once; without it a song plays until you leave it\n"
         "  -o      play the list in random order\n"
         "  -u      play every subsong of a file in turn (with -l)\n"
         "  -q      high-quality interpolation\n"
         "  -m      mono output\n"
         "  -8      8-bit output\n"
         "  -aN     volume, 1 to 64 (64)\n"
         "  -tN     the sound device's buffer in frames\n"
         "  -wTEXT  the D key runs TEXT through COMMAND.COM, the DOS prompt when empty;\n"
         "          the rest of the line is the text\n"
         "  -cN -pN -iN -dN -g -gt -e -b   for sound hardware of the past: taken, no effect\n"
         "\n"
         "Settings:\n"
         "  ZEM_OUTPUT=device:NAME   play on that ALSA device; unset, the default device\n"
         "  ZEM_OUTPUT=wav:FILE      render into a WAV file instead\n"
         "  ZEM_OUTPUT=null          render to nothing\n"
         "  ZEM_SECONDS=N            stop each song after N seconds\n"
         "  ZEM_SCREEN=off           play on the device without the screen\n"
         "\n"
         "While a song plays, F1 or ? shows the keys.\n";
}

// The three named rates are not whole thousands and need their own cases. Any other value is
// multiplied, so 21 gives 21000.
int samplingRateHz(int kiloHertz) {
  switch (kiloHertz) {
    case 44: return 44100;
    case 22: return 22050;
    case 11: return 11025;
    default: return kiloHertz * 1000;
  }
}

}  // namespace zem
