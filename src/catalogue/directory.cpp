// Directory choice and the counting scan. The existence test goes through the command
// interpreter so that it sees exactly what the interpreter's own commands would see.
#include "catalogue/directory.h"

#include <algorithm>
#include <optional>

#include "catalogue/folder_reply.h"
#include "catalogue/module_extensions.h"
#include "console/primitives.h"
#include "platform/quoting.h"

namespace zem {
namespace {

// MOD, STM, S3M, MTM, 669, FAR, AMF, NST, ZIP, ARJ and LZH run together; tails that
// straddle two of them are accepted too.
constexpr std::string_view kSongTails = "MODSTMS3MMTM669FARAMFNSTZIPARJLZH";

std::string upperCased(std::string text) {
  for (char& c : text) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return text;
}

// "Directory not found." in the message area, then any key puts the list back.
void reportMissingDirectory(Console& console) {
  clearMessageArea(console);
  console.setColours(15, 0);
  console.moveTo(46, 3);
  console.write("Directory not found.");
  waitKey(console);
  clearMessageArea(console);
}

// The scratch file is the process's own: HI and six hex digits of its id (a process id
// stays below 2^22), a plain 8.3 name, so two shells started at once in one folder never
// take or remove each other's. An entry of that name is the user's: a folder would make
// "del" ask about every file in it, a file would be lost. The same name with the next
// free extension of .1 .. .99 is taken instead.
constexpr int kScratchAlternatives = 99;

bool nameTaken(FileSystem& files, const std::string& name) {
  return files.fileExists(name) || files.directoryExists(name);
}

std::string scratchStem(uint32_t processId) {
  constexpr char kDigits[] = "0123456789abcdef";
  std::string stem = "hi";
  for (int shift = 20; shift >= 0; shift -= 4) stem += kDigits[(processId >> shift) & 0xF];
  return stem;
}

std::optional<std::string> freeScratchName(FileSystem& files, uint32_t processId) {
  const std::string stem = scratchStem(processId);
  if (!nameTaken(files, stem)) return stem;
  for (int n = 1; n <= kScratchAlternatives; ++n) {
    std::string name = stem + "." + std::to_string(n);
    if (!nameTaken(files, name)) return name;
  }
  return std::nullopt;
}

// What IF EXIST dir\*.* finds, asked through the interpreter with the scratch file.
bool folderHoldsAFile(const std::string& dir, FileSystem& files, CommandRunner& commands,
                      uint32_t processId) {
  std::optional<std::string> scratch = freeScratchName(files, processId);
  // What the interpreter's IF EXIST would have found, when no scratch name is free.
  if (!scratch) return files.anyPlainFile(dir + "*.*");
  // Quoted, the typed text can only ever name the directory tested; the wildcard after
  // the closing quote still joins the same word.
  commands.runCommand("if exist " + quoteArgument(dir) + "*.* echo. > " + *scratch);
  int64_t length = 0;
  if (auto header = files.readHeader(*scratch, 0)) {
    length = header->length;
  } else {
    files.writeTransientFile(*scratch, "");  // so that "del" always finds it
  }
  commands.runCommand("del " + *scratch);
  return length != 0;
}

}  // namespace

std::string normaliseDirectory(std::string_view directory) {
  std::string result(directory);
  bool rooted = !result.empty() && result[0] == '\\';
  bool hasDrive = result.size() >= 2 && result[1] == ':';
  if (!rooted && !hasDrive) result.insert(result.begin(), '\\');
  if (result.back() != '\\') result.push_back('\\');
  return result;
}

bool directoryExists(const std::string& dir, FileSystem& files, CommandRunner& commands,
                     uint32_t processId) {
  // IF EXIST dir\*.* finds no file in a folder that holds none; such a folder is there all
  // the same.
  return folderHoldsAFile(dir, files, commands, processId) || files.directoryExists(dir);
}

bool hasOlderSongTail(std::string_view name) {
  std::string_view tail = name.size() > 3 ? name.substr(name.size() - 3) : name;
  return !tail.empty() && kSongTails.find(tail) != std::string_view::npos;
}

bool isSongFileName(std::string_view name) {
  return hasOlderSongTail(name) || moduleExtensionFor(name) != nullptr;
}

void reportMissingStartDirectory(Console& console) {
  console.writeLine("Error: Directory not found.");
}

StartOutcome chooseStartDirectory(const std::string& startDirectory, Catalogue& catalogue,
                                  FileSystem& files, CommandRunner& commands,
                                  Console& console) {
  if (startDirectory.empty()) {
    std::string current = files.currentDirectory();
    if (current.empty() || current.back() != '\\') current.push_back('\\');
    catalogue.currentPath = current;
    return StartOutcome::Scan;
  }
  std::string dir = normaliseDirectory(startDirectory);
  if (!directoryExists(dir, files, commands)) {
    reportMissingStartDirectory(console);
    return StartOutcome::EndProgram;
  }
  catalogue.currentPath = upperCased(dir);
  return StartOutcome::Scan;
}

std::optional<std::string> askNewDirectory(FileSystem& files, CommandRunner& commands,
                                           Console& console,
                                           const std::vector<std::string>& recent) {
  clearMessageArea(console);
  console.write("Enter full new pathname: ");
  FolderReplyKeys replyKeys(files, recent);
  std::string reply = console.readField(kMessageAreaLastColumn, &replyKeys);
  if (reply.empty()) {
    clearMessageArea(console);
    return std::nullopt;
  }
  // A host path (/..., ~/..., ../...) stands for its folder's DOS path: read as DOS text
  // it would stay as typed (\/TMP/MODS\) in every command line made from it.
  HostFolder host = files.hostFolderAsDos(reply);
  if (host.kind == HostFolder::Kind::NoFolder) {
    reportMissingDirectory(console);
    return std::nullopt;
  }
  const bool hostFolder = host.kind == HostFolder::Kind::Folder;
  std::string dir = normaliseDirectory(hostFolder ? host.dosPath : reply);
  if (!directoryExists(dir, files, commands)) {
    reportMissingDirectory(console);
    return std::nullopt;
  }
  return upperCased(dir);
}

void scanDirectory(Catalogue& catalogue, ShellState& state, TagList& tags, FileSystem& files) {
  std::ptrdiff_t accepted = 0;
  files.visitPlainFiles(catalogue.currentPath + "*.*", [&](std::string_view name) {
    if (isSongFileName(name)) ++accepted;
    return accepted < kMaxCatalogueEntries;
  });
  auto count = std::clamp<std::ptrdiff_t>(accepted, 1, kMaxCatalogueEntries);
  catalogue.entries.assign(static_cast<size_t>(count), CatalogueEntry{});
  state.selectedIndex = 1;
  state.selectedRow = 1;
  tags.untagAll();
}

}  // namespace zem
