// The archiver adapters. Each tool extracts into a fresh hidden folder inside the target
// directory; only the regular files found there are then moved, flat, into the target,
// so stored folders, links and odd paths inside an archive never reach anything else.
// The tools expand wildcards in the names they are given, so each runs inside that
// folder and sees the archive under a plain name of its own, never a host path; what they
// say passes through a filter that gives the archive and the target back their DOS names
// and shows the control bytes of member names as glyphs.
#include "platform/archivers.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <sstream>
#include <system_error>
#include <thread>
#include <utility>

#include "platform/interpreter_text.h"
#include "platform/renamed_text.h"
#include "platform/visible_text.h"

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

// What the archive and the extracted files are called inside the staging folder: names
// no member of an archive is likely to have, since the tools' messages are rewritten.
constexpr const char* kExtractedFolder = "zem-extracted";

const char* archiveName(const std::string& tool) {
  if (tool == "PKUNZIP") return "zem-staged-archive.zip";
  if (tool == "ARJ") return "zem-staged-archive.arj";
  return "zem-staged-archive.lzh";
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
  if (tool == "ARJ")  // e: without paths; -y: yes to every question; -i: no progress
    return {program.string(), "e", "-y", "-i", archive, into + "/"};
  // LHA: e extract, f overwrite without asking, i ignore paths, q quiet, w= the folder
  return {program.string(), "-efiqw=" + into, archive};
}

const char* debianProgram(const std::string& tool) {
  if (tool == "PKUNZIP") return "unzip";
  if (tool == "ARJ") return "arj";
  return "lha";
}

// How the tool lists the archive, ending with a total line that gives the members'
// declared size after the count of files: unzip "2 files, 8000 bytes uncompressed",
// arj "2 files 8000 5014", lha "Total 2 files 8000".
std::vector<std::string> listArguments(const std::string& tool, const fs::path& program) {
  if (tool == "PKUNZIP") return {program.string(), "-Z", "-t", archiveName(tool)};
  return {program.string(), "l", archiveName(tool)};
}

std::optional<uint64_t> totalOfListing(const std::string& listing) {
  std::vector<std::string> lines;
  std::istringstream in(listing);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  for (auto line = lines.rbegin(); line != lines.rend(); ++line) {
    std::istringstream words(*line);
    std::string word, previous;
    while (words >> word) {
      bool afterCount = previous == "file" || previous == "files" || previous == "file," ||
                        previous == "files,";
      if (afterCount && word.find_first_not_of("0123456789") == std::string::npos) {
        uint64_t total = 0;
        for (char digit : word)
          total = total > UINT64_MAX / 10 ? UINT64_MAX : total * 10 + uint64_t(digit - '0');
        return total;
      }
      previous = word;
    }
  }
  return std::nullopt;
}

// What the archive says its members come to, from the tool's listing run in the staging
// folder; nothing when the listing gives no total (the extraction then reports why).
std::optional<uint64_t> declaredSize(const std::string& tool, const fs::path& program,
                                     const fs::path& staging) {
  FILE* listing = std::tmpfile();
  int nothing = ::open("/dev/null", O_RDWR | O_CLOEXEC);
  std::optional<uint64_t> total;
  if (listing && nothing >= 0) {
    ProgramIo io{nothing, ::fileno(listing), 0, nothing, true};
    if (exitedCleanly(runProgram(program, listArguments(tool, program), io, staging))) {
      std::string text;
      char buffer[4096];
      std::rewind(listing);
      for (size_t got; (got = std::fread(buffer, 1, sizeof buffer, listing)) > 0;)
        text.append(buffer, got);
      total = totalOfListing(text);
    }
  }
  if (nothing >= 0) ::close(nothing);
  if (listing) std::fclose(listing);
  return total;
}

// Bytes this user may still write in `directory`. Tests fake it through
// VORIREVA_TEST_FREE_SPACE, as no test can fill a real disk.
std::optional<uint64_t> freeSpace(const fs::path& directory) {
  if (const char* faked = std::getenv("VORIREVA_TEST_FREE_SPACE"))
    return std::strtoull(faked, nullptr, 10);
  struct statvfs space{};
  if (::statvfs(directory.c_str(), &space) != 0) return std::nullopt;
  return uint64_t(space.f_bavail) * space.f_frsize;
}

// Staging folders are named for the process that made them, so that one left by a
// process that was killed can be told from one still in use: .zem-extract-PID-XXXXXX.
constexpr std::string_view kStagingPrefix = ".zem-extract-";

pid_t stagingOwner(std::string_view name) {
  if (!name.starts_with(kStagingPrefix)) return 0;
  name.remove_prefix(kStagingPrefix.size());
  size_t dash = name.find('-');
  if (dash == 0 || dash > 9 || dash == std::string_view::npos) return 0;
  pid_t owner = 0;
  for (char digit : name.substr(0, dash)) {
    if (digit < '0' || digit > '9') return 0;
    owner = owner * 10 + (digit - '0');
  }
  return owner;
}

// A hidden folder in `directory` holding the archive, as a link, and the empty folder the
// tool extracts into.
std::optional<fs::path> makeStaging(const fs::path& directory, const fs::path& archive,
                                    const std::string& tool) {
  std::string pattern =
      (directory / (std::string(kStagingPrefix) + std::to_string(::getpid()) + "-XXXXXX")).string();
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

// What the tool calls the staged archive and the folder it extracts into, and what the
// user called them: the archive as the line named it, the target as a DOS folder.
Renames dosNamesFor(const std::string& tool, const ArchiverRequest& request) {
  std::string target = request.directory;
  if (!target.empty() && !endsInDirectory(target)) target += '\\';
  return {{archiveName(tool), request.archive}, {std::string(kExtractedFolder) + "/", target}};
}

void writeAll(int descriptor, std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t written = ::write(descriptor, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return;
    bytes.remove_prefix(static_cast<size_t>(written));
  }
}

// Copies what the tool writes into one pipe on to `target`, renamed and made visible,
// until it ends.
void copyRenamed(int pipe, int target, const Renames& renames) {
  RenamedText text(renames);
  VisibleText visible;
  char buffer[4096];
  for (;;) {
    ssize_t got = ::read(pipe, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    writeAll(target, visible.pass(text.pass(std::string_view(buffer, static_cast<size_t>(got)))));
  }
  std::string last = visible.pass(text.rest());
  writeAll(target, last + visible.rest());
}

// Runs the tool with its output and its standard error renamed on their way to where
// they were going. Without pipes the tool still runs, unfiltered.
int runRenamed(const fs::path& program, const std::vector<std::string>& argv, ProgramIo io,
               const fs::path& workingDirectory, const Renames& renames) {
  int out[2], errors[2];
  if (::pipe2(out, O_CLOEXEC) != 0) return runProgram(program, argv, io, workingDirectory);
  if (::pipe2(errors, O_CLOEXEC) != 0) {
    ::close(out[0]);
    ::close(out[1]);
    return runProgram(program, argv, io, workingDirectory);
  }
  std::thread copyOut(copyRenamed, out[0], io.output, std::cref(renames));
  std::thread copyErrors(copyRenamed, errors[0], io.errors, std::cref(renames));
  ProgramIo piped = io;
  piped.output = out[1];
  piped.errors = errors[1];
  int status = runProgram(program, argv, piped, workingDirectory);
  ::close(out[1]);  // the copies end once the tool's ends and these are closed
  ::close(errors[1]);
  copyOut.join();
  copyErrors.join();
  ::close(out[0]);
  ::close(errors[0]);
  return status;
}

}  // namespace

void removeEndedExtractions(const fs::path& directory) {
  int descriptor = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (descriptor < 0) return;
  DIR* folder = ::fdopendir(descriptor);
  if (!folder) {
    ::close(descriptor);
    return;
  }
  std::vector<std::string> ended;
  while (const dirent* entry = ::readdir(folder)) {
    pid_t owner = stagingOwner(entry->d_name);
    struct stat st{};
    if (owner <= 0 || ::fstatat(descriptor, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0 ||
        !S_ISDIR(st.st_mode))
      continue;
    if (::kill(owner, 0) != 0 && errno == ESRCH) ended.emplace_back(entry->d_name);
  }
  ::closedir(folder);
  std::error_code error;
  for (const auto& name : ended) fs::remove_all(directory / name, error);  // links not followed
}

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
  // A zip bomb would fill the disk of the folder shown before any tool complained.
  auto needed = declaredSize(tool, program->hostPath, *staging);
  auto available = needed ? freeSpace(*directory) : std::nullopt;
  if (needed && available && *needed > *available) {
    say("Not enough disk space: the archive needs " + std::to_string(*needed) + " bytes, " +
        std::to_string(*available) + " are free");
    fs::remove_all(*staging, error);
    return kRefused;
  }
  bool canAsk = ::isatty(io.input);
  io.endsWithCaller = true;  // the staging folder would be left half-filled otherwise
  int status = runRenamed(program->hostPath, toolArguments(tool, program->hostPath, canAsk), io,
                          *staging, dosNamesFor(tool, *request));
  if (tool == "PKUNZIP" && !canAsk && WIFEXITED(status) && WEXITSTATUS(status) == kUnzipBadPassword)
    say("Encrypted files skipped: no password can be typed here");
  flattenInto(*staging / kExtractedFolder, *directory);
  fs::remove_all(*staging, error);
  return status;
}

}  // namespace zem
