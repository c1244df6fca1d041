// make_demo_songs FOLDER: writes the demo songs and their archives into FOLDER. The ZIP
// and ARJ archives are made by the host's zip and arj, started with an argument vector;
// the LZH archive by our own writer.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <string>
#include <vector>

#include "demo/demo_songs.h"
#include "demo/lzh_writer.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using zem::demo::ArchiveKind;
using zem::demo::DemoArchive;
using zem::demo::DemoFile;

// A file that cannot be opened leaves the stream failed, so the write does nothing and the result
// is false. The flush comes before the test because a full disk may only show once the buffered
// bytes go out.
bool writeFile(const fs::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
  return static_cast<bool>(out.flush());
}

// Runs a host program with its output silenced; true when it ends with status 0.
bool runQuietly(const std::vector<std::string>& arguments) {
  // The pointers borrow the strings of `arguments`, which must stay unchanged until the spawn; the
  // null pointer ends the vector.
  std::vector<char*> argv;
  for (const auto& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  // With an empty standard input, an archiver that asks a question reads end of file instead of
  // waiting for a key.
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  pid_t child = 0;
  // The program is looked up on the PATH. The result is an error number, not -1 with errno; a
  // child that fails later is caught by its exit status below.
  int failed = posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (failed != 0) return false;
  int status = 0;
  if (waitpid(child, &status, 0) != child) return false;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The archive's path comes first, then its members. -j and -e keep the folder out of the stored
// names. An Lzh archive has no program here, so makeArchive must branch off before calling this.
std::vector<std::string> archiverCommand(const DemoArchive& archive, const fs::path& folder) {
  std::vector<std::string> command;
  if (archive.kind == ArchiveKind::Zip) command = {"zip", "-j", "-q", "-X"};
  if (archive.kind == ArchiveKind::Arj) command = {"arj", "a", "-e", "-y"};
  command.push_back((folder / archive.name).string());
  for (const auto& member : archive.members) command.push_back((folder / member).string());
  return command;
}

bool makeArchive(const DemoArchive& archive, const fs::path& folder,
                 const std::map<std::string, std::string>& files) {
  fs::path path = folder / archive.name;
  std::error_code ignored;
  fs::remove(path, ignored);  // the archivers would add to an old archive
  if (archive.kind != ArchiveKind::Lzh) return runQuietly(archiverCommand(archive, folder));
  std::vector<zem::demo::LzhMember> members;
  // The LZH members come from memory, not from the folder; `at` throws for a member that main did
  // not write.
  for (const auto& member : archive.members) members.push_back({member, files.at(member)});
  return writeFile(path, zem::demo::writeLzh(members));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: make_demo_songs FOLDER\n";
    return 2;
  }
  fs::path folder = argv[1];
  std::error_code error;
  // The error is not looked at here: a folder that could not be made shows when the first song
  // fails to be written.
  fs::create_directories(folder, error);
  std::map<std::string, std::string> written;
  // Songs go before archives, since zip and arj read them from the folder and the LZH writer takes
  // them from `written`.
  for (const DemoFile& file : zem::demo::demoSongFiles()) {
    if (!writeFile(folder / file.name, file.bytes)) {
      std::cerr << "make_demo_songs: cannot write " << (folder / file.name).string() << "\n";
      return 1;
    }
    written[file.name] = file.bytes;
  }
  for (const DemoArchive& archive : zem::demo::demoArchives()) {
    if (!makeArchive(archive, folder, written)) {
      std::cerr << "make_demo_songs: cannot make " << (folder / archive.name).string() << "\n";
      return 1;
    }
  }
  return 0;
}
