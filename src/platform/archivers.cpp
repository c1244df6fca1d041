// The archiver adapters. Each tool extracts into a fresh hidden folder inside the target
// directory; only the regular files found there are then moved, flat, into the target,
// so stored folders, links and odd paths inside an archive never reach anything else.
// The tools expand wildcards in the names they are given, so each runs inside that
// folder and sees the archive under a plain name of its own, never a host path.
#include "platform/archivers.h"

#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <system_error>

#include "platform/interpreter_text.h"

namespace zem {

namespace {

namespace fs = std::filesystem;

struct ArchiverRequest {
  std::string archive;    // DOS path
  std::string directory;  // DOS path, empty for the current directory
};

std::string bareName(const std::string& word) {
  std::string upper = upperCase(namePart(word));
  for (const char* extension : {".EXE", ".COM"}) {
    size_t length = std::char_traits<char>::length(extension);
    if (upper.size() > length && upper.compare(upper.size() - length, length, extension) == 0)
      upper.erase(upper.size() - length);
  }
  return upper;
}

// PKUNZIP archive [dir]; ARJ e archive [dir]; LHA e archive [dir]. Switches are skipped.
std::optional<ArchiverRequest> parseRequest(const std::string& tool,
                                            const std::vector<std::string>& words) {
  std::vector<std::string> args;
  for (size_t i = 1; i < words.size(); ++i)
    if (!words[i].empty() && words[i][0] != '-' && words[i][0] != '/') args.push_back(words[i]);
  if (tool != "PKUNZIP") {
    if (args.empty() || (upperCase(args[0]) != "E" && upperCase(args[0]) != "X"))
      return std::nullopt;
    args.erase(args.begin());
  }
  if (args.empty()) return std::nullopt;
  return ArchiverRequest{args[0], args.size() > 1 ? args[1] : std::string()};
}

// What the archive and the extracted files are called inside the staging folder.
constexpr const char* kExtractedFolder = "files";

const char* archiveName(const std::string& tool) {
  if (tool == "PKUNZIP") return "archive.zip";
  if (tool == "ARJ") return "archive.arj";
  return "archive.lzh";
}

// The status of a line refused before any tool ran, as of a program that could not start.
constexpr int kRefused = -1;

// unzip's status when it skipped entries it had no password for.
constexpr int kUnzipBadPassword = 82;

// The Debian program's argument vector, run in the staging folder. unzip asks for the
// password of an encrypted entry on the terminal; with input that is no terminal nobody
// could answer, so it is given an empty one and skips the entry instead of waiting.
std::vector<std::string> toolArguments(const std::string& tool, const fs::path& program,
                                       bool canAsk) {
  std::string archive = archiveName(tool), into = kExtractedFolder;
  if (tool == "PKUNZIP") {  // -j: no stored folders; -o: overwrite
    std::vector<std::string> args{program.string(), "-o", "-j", "-qq"};
    if (!canAsk) args.insert(args.end(), {"-P", ""});
    args.insert(args.end(), {archive, "-d", into});
    return args;
  }
  if (tool == "ARJ")  // e: without paths; -y: yes to every question
    return {program.string(), "e", "-y", archive, into + "/"};
  // LHA: e extract, f overwrite without asking, i ignore paths, q quiet, w= the folder
  return {program.string(), "-efiqw=" + into, archive};
}

const char* debianProgram(const std::string& tool) {
  if (tool == "PKUNZIP") return "unzip";
  if (tool == "ARJ") return "arj";
  return "lha";
}

// A hidden folder in `directory` holding the archive, as a link, and the empty folder the
// tool extracts into.
std::optional<fs::path> makeStaging(const fs::path& directory, const fs::path& archive,
                                    const std::string& tool) {
  std::string pattern = (directory / ".zem-extract-XXXXXX").string();
  if (!::mkdtemp(pattern.data())) return std::nullopt;
  fs::path staging(pattern);
  std::error_code error;
  fs::create_symlink(fs::absolute(archive, error), staging / archiveName(tool), error);
  if (!error) fs::create_directory(staging / kExtractedFolder, error);
  if (!error) return staging;
  fs::remove_all(staging, error);
  return std::nullopt;
}

// Moves every regular file below `extracted` into `directory`. Hidden names (a Mac's
// ._name files) stay behind: the DOS listing would never show them, so DEL *.* could not
// take them and the extraction folder would never empty.
void flattenInto(const fs::path& extracted, const fs::path& directory) {
  std::error_code error;
  std::vector<fs::path> found;
  for (auto it = fs::recursive_directory_iterator(extracted, error);
       !error && it != fs::recursive_directory_iterator(); it.increment(error)) {
    bool hidden = it->path().filename().string().starts_with(".");
    if (!hidden && it->symlink_status(error).type() == fs::file_type::regular)
      found.push_back(it->path());
  }
  for (const auto& file : found) {
    fs::path target = directory / file.filename();
    if (fs::symlink_status(target, error).type() == fs::file_type::directory) continue;
    fs::rename(file, target, error);
  }
}

}  // namespace

bool isArchiverName(const std::string& word) {
  if (word.find_first_of("\\/:") != std::string::npos) return false;
  std::string name = bareName(word);
  return name == "PKUNZIP" || name == "ARJ" || name == "LHA";
}

int runArchiver(DosFileSystem& files, const std::vector<std::string>& words, ProgramIo io,
                const std::function<void(const std::string&)>& say) {
  std::string tool = bareName(words[0]);
  auto request = parseRequest(tool, words);
  if (!request) {
    say("Required parameter missing");
    return kRefused;
  }
  auto archive = files.hostPath(request->archive);
  if (!archive || !files.fileExists(request->archive)) {
    say("File not found - " + request->archive);
    return kRefused;
  }
  std::error_code error;
  auto directory = request->directory.empty() ? std::optional(fs::current_path(error))
                                              : files.hostPath(request->directory);
  if (!directory || !fs::is_directory(*directory, error)) {
    say("Invalid directory - " + request->directory);
    return kRefused;
  }
  auto program = findHostProgram(debianProgram(tool));
  auto staging = program ? makeStaging(*directory, *archive, tool) : std::nullopt;
  if (!staging) {
    say(program ? "Cannot extract into " + request->directory : "Bad command or file name");
    return kRefused;
  }
  bool canAsk = ::isatty(io.input);
  int status = runProgram(program->hostPath, toolArguments(tool, program->hostPath, canAsk), io,
                          *staging);
  if (tool == "PKUNZIP" && !canAsk && WIFEXITED(status) && WEXITSTATUS(status) == kUnzipBadPassword)
    say("Encrypted files skipped: no password can be typed here");
  flattenInto(*staging / kExtractedFolder, *directory);
  fs::remove_all(*staging, error);
  return status;
}

}  // namespace zem
