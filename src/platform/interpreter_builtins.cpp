// The built-in commands: what DOS does for each, with its messages.
#include "platform/interpreter_builtins.h"

#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <filesystem>
#include <string_view>
#include <system_error>

#include "platform/dos_names.h"
#include "platform/interpreter_text.h"

namespace zem {

namespace {

namespace fs = std::filesystem;

// The arguments after the command word, without switches such as /Y.
std::vector<std::string> arguments(const CommandStage& stage) {
  std::vector<std::string> result;
  for (size_t i = 1; i < stage.words.size(); ++i)
    if (stage.words[i].text.empty() || stage.words[i].text[0] != '/')
      result.push_back(stage.words[i].text);
  return result;
}

// The first argument names one file only, even with * or ? in it: those stood in quotes,
// and no DOS name holds them.
bool sourceIsQuotedWildcard(const CommandStage& stage) {
  for (size_t i = 1; i < stage.words.size(); ++i)
    if (stage.words[i].text.empty() || stage.words[i].text[0] != '/')
      return stage.words[i].quotedWildcard;
  return false;
}

// More arguments than the command takes: refused, as DOS does, before anything is done.
bool tooManyParameters(CommandContext& context, const std::vector<std::string>& args,
                       size_t most) {
  if (args.size() <= most) return false;
  context.writeLine("Too many parameters");
  return true;
}

// The raw text after the command word, one separating blank dropped, trailing blanks cut.
std::string textAfterCommand(const CommandStage& stage) {
  std::string rest = stage.raw.substr(stage.words[0].rawEnd);
  if (!rest.empty() && (rest[0] == ' ' || rest[0] == '\t')) rest.erase(0, 1);
  return trimRight(rest);
}

// A quoted "" names no file; taken as a path it would be the current directory.
bool anyEmpty(const std::vector<std::string>& args) {
  for (const auto& arg : args)
    if (arg.empty()) return true;
  return false;
}

// A file pattern: a directory stands for every file in it.
std::string filePattern(DosFileSystem& files, const std::string& path) {
  if (path.empty()) return "*.*";
  if (endsInDirectory(path)) return path + "*.*";
  if (!hasWildcard(path) && files.directoryExists(path)) return path + "\\*.*";
  return path;
}

// The DOS paths of the plain files a source names.
std::vector<std::string> matchingFiles(DosFileSystem& files, const std::string& pattern) {
  std::vector<std::string> result;
  if (!hasWildcard(pattern)) {
    if (files.fileExists(pattern)) result.push_back(pattern);
    return result;
  }
  std::string directory = directoryPart(pattern);
  for (const auto& name : files.listPlainFiles(pattern)) result.push_back(directory + name);
  return result;
}

std::string paddedCount(size_t count) {
  std::string digits = std::to_string(count);
  return std::string(digits.size() < 9 ? 9 - digits.size() : 0, ' ') + digits;
}

bool isAllFiles(const std::string& pattern) {
  std::string name = upperCase(namePart(pattern));
  return name == "*.*" || name == "*";
}

// --- ECHO ------------------------------------------------------------------------------

BuiltinResult echoCommand(CommandContext& context, const CommandStage& stage) {
  std::string text = textAfterCommand(stage);
  std::string word = upperCase(text);
  if (text.empty()) {
    context.writeLine(context.session.echoOn ? "ECHO is on" : "ECHO is off");
  } else if (word == "ON" || word == "OFF") {
    context.session.echoOn = word == "ON";
  } else {
    context.writeLine(text);
  }
  return BuiltinResult::Continue;
}

// ECHO. and ECHO/ print the text after the mark, an empty line when there is none.
BuiltinResult echoLineCommand(CommandContext& context, const CommandStage& stage) {
  size_t start = stage.raw.find_first_not_of(" \t");
  context.writeLine(trimRight(stage.raw.substr(start + 5)));
  return BuiltinResult::Continue;
}

// --- COPY ------------------------------------------------------------------------------

struct CopyTarget {
  bool isDirectory = false;
  fs::path host;  // the directory, or the file to write
  bool discard = false;  // NUL: the copy goes nowhere
};

std::optional<CopyTarget> copyTarget(CommandContext& context, const std::string& destination) {
  DosFileSystem& files = context.files();
  std::error_code error;
  if (destination.empty()) return CopyTarget{true, fs::current_path(error)};
  if (isNulDevice(destination)) return CopyTarget{false, {}, true};
  if (endsInDirectory(destination) || files.directoryExists(destination)) {
    auto host = files.hostPath(destination);
    if (host && fs::is_directory(*host, error)) return CopyTarget{true, *host};
    context.writeLine("Invalid directory");
    return std::nullopt;
  }
  if (hasWildcard(destination)) {
    context.writeLine("File creation error");
    return std::nullopt;
  }
  auto host = files.hostPathForNew(destination);
  if (!host) {
    context.writeLine("Path not found");
    return std::nullopt;
  }
  return CopyTarget{false, *host};
}

// Copies one file; false when nothing was copied (the message is written).
bool copyOne(CommandContext& context, const fs::path& source, const CopyTarget& target) {
  if (target.discard) return true;
  fs::path to = target.isDirectory ? target.host / source.filename() : target.host;
  std::error_code error;
  if (fs::exists(to, error) && fs::equivalent(source, to, error)) {
    context.writeLine("File cannot be copied onto itself");
    return false;
  }
  fs::copy_file(source, to, fs::copy_options::overwrite_existing, error);
  if (error) context.writeLine("File creation error");
  return !error;
}

BuiltinResult copyCommand(CommandContext& context, const CommandStage& stage) {
  auto args = arguments(stage);
  if (args.empty()) {
    context.writeLine("Required parameter missing");
    return BuiltinResult::Failed;
  }
  if (tooManyParameters(context, args, 2)) return BuiltinResult::Failed;
  DosFileSystem& files = context.files();
  std::string source = args[0];
  bool named = !anyEmpty(args) && !sourceIsQuotedWildcard(stage);
  auto sources = named ? matchingFiles(files, filePattern(files, source))
                       : std::vector<std::string>();
  if (sources.empty()) {
    context.writeLine(named ? "File not found - " + source : "File not found");
    context.writeLine(paddedCount(0) + " file(s) copied");
    return BuiltinResult::Failed;
  }
  auto target = copyTarget(context, args.size() > 1 ? args[1] : std::string());
  size_t copied = 0;
  bool listNames = sources.size() > 1 || hasWildcard(source);
  for (const auto& path : sources) {
    if (!target) break;
    auto host = files.hostPath(path);
    if (listNames) context.writeLine(upperCase(path));
    if (host && copyOne(context, *host, *target)) ++copied;
  }
  context.writeLine(paddedCount(copied) + " file(s) copied");
  return copied == sources.size() ? BuiltinResult::Continue : BuiltinResult::Failed;
}

// --- DEL -------------------------------------------------------------------------------

bool confirmAllFiles(CommandContext& context) {
  context.writeLine("All files in directory will be deleted!");
  context.write("Are you sure (Y/N)?");
  auto answer = context.readLine();
  context.writeLine("");
  size_t first = answer ? answer->find_first_not_of(" \t") : std::string::npos;
  return first != std::string::npos && ((*answer)[first] == 'Y' || (*answer)[first] == 'y');
}

BuiltinResult delCommand(CommandContext& context, const CommandStage& stage) {
  auto args = arguments(stage);
  if (args.empty()) {
    context.writeLine("Required parameter missing");
    return BuiltinResult::Failed;
  }
  if (args[0].empty() || sourceIsQuotedWildcard(stage)) {
    context.writeLine("File not found");
    return BuiltinResult::Failed;
  }
  DosFileSystem& files = context.files();
  std::string pattern = args[0];
  if (!hasWildcard(pattern) && (endsInDirectory(pattern) || files.directoryExists(pattern)))
    pattern = filePattern(files, pattern);
  if (isAllFiles(pattern) && !confirmAllFiles(context)) return BuiltinResult::Continue;
  auto victims = matchingFiles(files, pattern);
  BuiltinResult result = BuiltinResult::Continue;
  if (victims.empty()) {
    context.writeLine("File not found");
    result = BuiltinResult::Failed;
  }
  for (const auto& path : victims) {
    if (!files.isReadOnly(path) && files.removeFile(path)) continue;
    context.writeLine("Access denied - " + upperCase(path));
    result = BuiltinResult::Failed;
  }
  return result;
}

// --- REN -------------------------------------------------------------------------------

// A name a file can be given in its own folder: no device, no "." or "..", no control
// characters (a separator, a drive or a wildcard is refused before, as a parameter).
bool isUsableNewName(const std::string& name) {
  if (name == "." || name == ".." || isDosDeviceName(name)) return false;
  for (unsigned char c : name)
    if (c < 0x20 || c == 0x7F) return false;
  return true;
}

// The same entry under a name differing only in case, as a folder that ignores case
// reports it.
bool isCaseChange(const fs::path& from, const fs::path& to) {
  std::error_code error;
  return fs::symlink_status(to, error).type() != fs::file_type::symlink &&
         fs::equivalent(from, to, error) &&
         upperCase(from.filename().string()) == upperCase(to.filename().string());
}

// Renames without ever replacing an entry, also one that appeared since it was looked up.
bool renameWithoutReplacing(const fs::path& from, const fs::path& to) {
  std::error_code error;
  if (fs::symlink_status(to, error).type() != fs::file_type::not_found)
    return isCaseChange(from, to) && ::rename(from.c_str(), to.c_str()) == 0;
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
    return true;
  // A host file system without the no-replace flag: the check above has to do.
  return (errno == EINVAL || errno == ENOSYS) && ::rename(from.c_str(), to.c_str()) == 0;
}

BuiltinResult renCommand(CommandContext& context, const CommandStage& stage) {
  auto args = arguments(stage);
  if (args.size() < 2) {
    context.writeLine("Required parameter missing");
    return BuiltinResult::Failed;
  }
  if (tooManyParameters(context, args, 2)) return BuiltinResult::Failed;
  if (anyEmpty(args) || sourceIsQuotedWildcard(stage)) {
    context.writeLine("File not found");
    return BuiltinResult::Failed;
  }
  const std::string& newName = args[1];
  if (newName.find_first_of("\\/:") != std::string::npos || hasWildcard(newName)) {
    context.writeLine("Invalid parameter");
    return BuiltinResult::Failed;
  }
  DosFileSystem& files = context.files();
  auto sources = matchingFiles(files, args[0]);
  auto source = sources.size() == 1 ? files.hostPath(sources[0]) : std::nullopt;
  // Another entry may be known by the new name, also as its alias; the source itself
  // under it is a change of case only.
  auto existing = files.hostPath(directoryPart(args[0]) + newName);
  std::error_code error;
  bool taken = existing && !(source && fs::equivalent(*source, *existing, error));
  bool renamed = source && !taken && isUsableNewName(newName) &&
                 renameWithoutReplacing(*source, source->parent_path() / newName);
  if (renamed) return BuiltinResult::Continue;
  context.writeLine("Duplicate file name or file not found");
  return BuiltinResult::Failed;
}

// --- MODE ------------------------------------------------------------------------------

// MODE CON: LINES=n, also MODE CON LINES=n and LINES= n.
BuiltinResult modeCommand(CommandContext& context, const CommandStage& stage) {
  std::string rest;
  for (char c : upperCase(textAfterCommand(stage)))
    if (c != ' ' && c != '\t') rest += c;
  std::string_view view(rest);
  if (view.substr(0, 4) == "CON:") view.remove_prefix(4);
  else if (view.substr(0, 3) == "CON") view.remove_prefix(3);
  int rows = 0;
  bool valid = view.substr(0, 6) == "LINES=" && view.size() > 6 && view.size() <= 9;
  for (char c : valid ? view.substr(6) : std::string_view()) {
    valid = valid && c >= '0' && c <= '9';
    rows = rows * 10 + (c - '0');
  }
  if (valid && rows > 0) {
    context.session.terminal.setRows(rows);
    return BuiltinResult::Continue;
  }
  context.writeLine("Invalid parameter - " + textAfterCommand(stage));
  return BuiltinResult::Failed;
}

// --- DIR, CD, TYPE, CLS, EXIT, REM -------------------------------------------------------

std::string directoryLine(const DosDirectoryEntry& entry) {
  std::string name = entry.dosName, extension;
  size_t dot = name.find('.');
  if (dot != std::string::npos && dot > 0) {
    extension = name.substr(dot + 1);
    name.erase(dot);
  }
  name.resize(9, ' ');
  extension.resize(4, ' ');
  std::string size = entry.isDirectory ? "<DIR>" : std::to_string(entry.size);
  return name + extension + std::string(size.size() < 14 ? 14 - size.size() : 0, ' ') + size;
}

BuiltinResult dirCommand(CommandContext& context, const CommandStage& stage) {
  DosFileSystem& files = context.files();
  auto args = arguments(stage);
  if (anyEmpty(args)) {
    context.writeLine("File not found");
    return BuiltinResult::Failed;
  }
  std::string pattern = filePattern(files, args.empty() ? std::string() : args[0]);
  std::string directory = directoryPart(pattern);
  std::string shown = directory.empty() ? files.currentDirectory() : upperCase(directory);
  context.writeLine("");
  context.writeLine(" Directory of " + shown);
  context.writeLine("");
  size_t count = 0;
  int64_t bytes = 0;
  for (const auto& entry : files.listDirectory(directory.empty() ? "." : directory)) {
    if (!dosWildcardMatch(namePart(pattern), entry.dosName)) continue;
    context.writeLine(directoryLine(entry));
    if (!entry.isDirectory) ++count, bytes += entry.size;
  }
  if (count == 0 && !hasWildcard(pattern) && !files.directoryExists(pattern)) {
    context.writeLine("File not found");
    return BuiltinResult::Failed;
  }
  context.writeLine(paddedCount(count) + " file(s)   " +
                    std::to_string(bytes) + " bytes");
  return BuiltinResult::Continue;
}

BuiltinResult cdCommand(CommandContext& context, const CommandStage& stage) {
  std::string target = textAfterCommand(stage);
  size_t start = stage.raw.find_first_not_of(" \t");
  std::string word = upperCase(stage.words[0].text);
  if (word != "CD" && word != "CHDIR") target = trimRight(stage.raw.substr(start + 2));  // CD..
  auto args = splitWords(target);
  DosFileSystem& files = context.files();
  if (args.empty()) {
    context.writeLine(files.currentDirectory());
    return BuiltinResult::Continue;
  }
  if (!context.session.options.mayChangeDirectory) {
    context.writeLine("CD cannot change the directory here");
    return BuiltinResult::Failed;
  }
  std::string path = args[0].text;
  auto host = files.directoryExists(path) ? files.hostPath(path) : std::nullopt;
  if (host && ::chdir(host->c_str()) == 0) return BuiltinResult::Continue;
  context.writeLine("Invalid directory");
  return BuiltinResult::Failed;
}

BuiltinResult typeCommand(CommandContext& context, const CommandStage& stage) {
  auto args = arguments(stage);
  if (args.empty()) {
    context.writeLine("Required parameter missing");
    return BuiltinResult::Failed;
  }
  bool found = !args[0].empty() && context.files().fileExists(args[0]);
  auto bytes = found ? context.files().readFile(args[0]) : std::nullopt;
  if (bytes) {
    context.write(*bytes);
    return BuiltinResult::Continue;
  }
  context.writeLine(args[0].empty() ? "File not found" : "File not found - " + args[0]);
  return BuiltinResult::Failed;
}

BuiltinResult clsCommand(CommandContext& context, const CommandStage&) {
  if (context.io.toTerminal) context.write("\x1b[H\x1b[2J");
  return BuiltinResult::Continue;
}

BuiltinResult exitCommand(CommandContext&, const CommandStage&) { return BuiltinResult::Exit; }

BuiltinResult remCommand(CommandContext&, const CommandStage&) { return BuiltinResult::Continue; }

struct BuiltinRow {
  std::string_view name;
  Builtin run;
};

constexpr std::array kBuiltins{
    BuiltinRow{"ECHO", echoCommand},   // text, ON, OFF, or the echo state
    BuiltinRow{"COPY", copyCommand},   // source file or pattern, destination
    BuiltinRow{"DEL", delCommand},     // a file or a pattern; *.* asks first
    BuiltinRow{"ERASE", delCommand},   // DEL's other name
    BuiltinRow{"REN", renCommand},     // old path, new bare name
    BuiltinRow{"RENAME", renCommand},  // REN's other name
    BuiltinRow{"MODE", modeCommand},   // MODE CON: LINES=n
    BuiltinRow{"DIR", dirCommand},     // the listing of a directory or a pattern
    BuiltinRow{"CD", cdCommand},       // shows, or in COMMAND.COM changes, the directory
    BuiltinRow{"CHDIR", cdCommand},    // CD's other name
    BuiltinRow{"TYPE", typeCommand},   // a file's bytes
    BuiltinRow{"CLS", clsCommand},     // clears the terminal
    BuiltinRow{"EXIT", exitCommand},   // leaves the prompt or the batch
    BuiltinRow{"REM", remCommand},     // a remark
};

}  // namespace

Builtin findBuiltin(const std::string& commandWord) {
  std::string word = upperCase(commandWord);
  // DOS reads ECHO. and CD.. as the command followed by its text.
  if (word.size() > 4 && word.compare(0, 4, "ECHO") == 0 && word.find_first_of("./", 4) == 4)
    return echoLineCommand;
  if (word.size() > 2 && word.compare(0, 2, "CD") == 0 && (word[2] == '.' || word[2] == '\\'))
    return cdCommand;
  for (const auto& row : kBuiltins)
    if (row.name == word) return row.run;
  return nullptr;
}

}  // namespace zem
