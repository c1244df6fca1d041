#include "platform/dos_file_system.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <set>

#include "testing/interpreter_fixture.h"
#include "testing/temp_dir.h"

namespace zem {
namespace {

namespace fs = std::filesystem;
using Names = std::vector<std::string>;

// Runs a test inside a host folder and returns to where it was.
class WorkingDirectory {
 public:
  explicit WorkingDirectory(const fs::path& path) : saved_(fs::current_path()) {
    fs::current_path(path);
  }
  ~WorkingDirectory() { fs::current_path(saved_); }

 private:
  fs::path saved_;
};

class DosFileSystemTest : public ::testing::Test {
 protected:
  testing::TempDir temp;
  DosFileSystem dos{{{'C', temp.path()}}};
};

TEST_F(DosFileSystemTest, ForeignHostNamesGetSafeAliasesOnEveryListing) {
  temp.write("my favourite song.mod", "x");
  temp.write("song.mod", "x");
  temp.write("a.b.c.s3m", "x");
  temp.write("what;ls|x&y.mod", "x");
  temp.write("$(reboot).mod", "x");
  temp.write("`id`.mod", "x");
  temp.write("say \"hi\".mod", "x");
  temp.write("x>y<z.mod", "x");
  temp.write("VORIREVA.$$2", "x");
  const Names expected{"__REBO~1.MOD", "VORIREVA.$$2", "_ID_~1.MOD", "ABC~1.S3M",
                       "MYFAVO~1.MOD", "SAY_HI~1.MOD", "SONG.MOD", "WHAT_L~1.MOD",
                       "X_Y_Z~1.MOD"};
  EXPECT_EQ(dos.listPlainFiles("C:\\*.*"), expected);
  EXPECT_EQ(dos.listPlainFiles("C:\\*.*"), expected);
  DosFileSystem fresh{{{'C', temp.path()}}};
  EXPECT_EQ(fresh.listPlainFiles("C:\\*.*"), expected);
}

TEST_F(DosFileSystemTest, ListsOnlyVisibleRegularFilesAndLinksToThem) {
  temp.write("SONG.MOD", "x");
  temp.write(".hidden.mod", "x");
  temp.write("SUB/INNER.MOD", "x");
  fs::create_symlink(temp.path() / "SONG.MOD", temp.path() / "LINK.MOD");
  fs::create_symlink(temp.path() / "SUB", temp.path() / "DIRLINK");
  fs::create_symlink(temp.path() / "missing", temp.path() / "BROKEN.MOD");
  ASSERT_EQ(mkfifo((temp.path() / "FIFO.MOD").c_str(), 0600), 0);
  int sock = socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  auto socketPath = (temp.path() / "SOCK.MOD").string();
  ASSERT_LT(socketPath.size(), sizeof address.sun_path);
  socketPath.copy(address.sun_path, socketPath.size());
  ASSERT_EQ(bind(sock, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);

  EXPECT_EQ(dos.listPlainFiles("C:\\*.*"), (Names{"LINK.MOD", "SONG.MOD"}));
  std::vector<std::string> listed;
  for (const auto& entry : dos.listDirectory("C:\\")) {
    listed.push_back(entry.dosName + (entry.isDirectory ? "/" : ""));
  }
  EXPECT_EQ(listed, (Names{"DIRLINK/", "LINK.MOD", "SONG.MOD", "SUB/"}));
  close(sock);
}

// Folders as the picker lists them: visible ones and links to folders, each with the host
// name behind its DOS name; no files, no hidden folders, nothing for a missing folder.
TEST_F(DosFileSystemTest, ListsVisibleFoldersWithTheirHostNames) {
  temp.write("SONG.MOD", "x");
  temp.write("SUB/INNER.MOD", "x");
  temp.write("My Mods/A.MOD", "x");
  fs::create_directories(temp.path() / ".hidden");
  fs::create_directories(temp.path() / "empty");
  fs::create_symlink(temp.path() / "SUB", temp.path() / "DIRLINK");
  fs::create_symlink(temp.path() / "SONG.MOD", temp.path() / "FILELINK");
  fs::create_symlink(temp.path() / "missing", temp.path() / "BROKEN");
  std::optional<std::vector<FolderName>> folders = dos.listFolders("C:\\");
  ASSERT_TRUE(folders);
  std::vector<std::string> listed;
  for (const FolderName& folder : *folders) listed.push_back(folder.dosName + "=" + folder.hostName);
  std::sort(listed.begin(), listed.end());
  EXPECT_EQ(listed, (Names{"DIRLINK=DIRLINK", "EMPTY=empty", "MYMODS~1=My Mods", "SUB=SUB"}));
  EXPECT_EQ(dos.listFolders("C:\\EMPTY\\"), std::vector<FolderName>{});
  EXPECT_EQ(dos.listFolders("C:\\NOWHERE\\"), std::nullopt);
}

TEST_F(DosFileSystemTest, WildcardListingAndLiteralNames) {
  for (auto name : {"VORIREVA.$$1", "VORIREVA.$$2", "VORIREVA.CFG", "README", "tune.s3m"}) {
    temp.write(name, "x");
  }
  EXPECT_EQ(dos.listPlainFiles("C:\\VORIREVA.$$?"), (Names{"VORIREVA.$$1", "VORIREVA.$$2"}));
  EXPECT_EQ(dos.listPlainFiles("C:\\*.*"),
            (Names{"README", "VORIREVA.$$1", "VORIREVA.$$2", "VORIREVA.CFG", "TUNE.S3M"}));
  EXPECT_EQ(dos.listPlainFiles("c:\\*.S3M"), (Names{"TUNE.S3M"}));
  EXPECT_EQ(dos.listPlainFiles("C:\\"), dos.listPlainFiles("C:\\*.*"));
  EXPECT_EQ(dos.listPlainFiles("C:\\tune.s3m"), (Names{"TUNE.S3M"}));
  EXPECT_TRUE(dos.listPlainFiles("C:\\*.XM").empty());
  EXPECT_TRUE(dos.listPlainFiles("C:\\NOWHERE\\*.*").empty());
  EXPECT_TRUE(dos.fileExists("C:\\*.CFG"));
  EXPECT_FALSE(dos.fileExists("C:\\*.XM"));
}

TEST_F(DosFileSystemTest, LookupByAliasOrHostNameInAnyCase) {
  temp.write("Music Folder/my favourite song.mod", "MY TUNE");
  const char* spellings[] = {
      "C:\\MUSICF~1\\MYFAVO~1.MOD",
      "c:\\musicf~1\\myfavo~1.mod",
      "C:\\Music Folder\\my favourite song.mod",
      "C:\\MUSIC FOLDER\\MY FAVOURITE SONG.MOD",
      "C:/Music Folder/MYFAVO~1.MOD",
  };
  for (auto spelling : spellings) {
    auto header = dos.readHeader(spelling, 4);
    ASSERT_TRUE(header.has_value()) << spelling;
    EXPECT_EQ(header->bytes, "MY T") << spelling;
    EXPECT_EQ(header->length, 7) << spelling;
  }
  EXPECT_EQ(dos.hostPath("c:\\musicf~1\\myfavo~1.mod"),
            temp.path() / "Music Folder" / "my favourite song.mod");
  EXPECT_EQ(dos.dosPath(temp.path() / "Music Folder" / "my favourite song.mod"),
            "C:\\MUSICF~1\\MYFAVO~1.MOD");
  EXPECT_FALSE(dos.readHeader("C:\\MUSICF~1\\MYFAVO~2.MOD", 4).has_value());
}

TEST_F(DosFileSystemTest, CaseCollisionsStayReachable) {
  temp.write("SONG.MOD", "upper");
  temp.write("song.mod", "lower");
  EXPECT_EQ(dos.listPlainFiles("C:\\*.*"), (Names{"SONG.MOD", "SONG~1.MOD"}));
  EXPECT_EQ(dos.readFile("C:\\song.mod"), "upper");  // the DOS name wins over a host name
  EXPECT_EQ(dos.readFile("C:\\SONG~1.MOD"), "lower");
}

TEST_F(DosFileSystemTest, PathFormsResolveAgainstTheCurrentDirectory) {
  temp.write("home/ann/mods/SONG.MOD", "here");
  temp.write("home/ann/TOP.MOD", "top");
  temp.write("ROOT.MOD", "root");
  WorkingDirectory inside(temp.path() / "home" / "ann");
  EXPECT_EQ(dos.currentDirectory(), "C:\\HOME\\ANN");
  struct Case {
    const char* path;
    const char* contents;  // nullptr: does not resolve
  };
  const Case cases[] = {
      {"C:\\HOME\\ANN\\MODS\\SONG.MOD", "here"},  // absolute
      {"C:MODS\\SONG.MOD", "here"},               // drive-relative on the current drive
      {"MODS\\SONG.MOD", "here"},                 // relative
      {".\\MODS\\.\\SONG.MOD", "here"},
      {"MODS\\..\\TOP.MOD", "top"},
      {"..\\..\\ROOT.MOD", "root"},
      {"..\\..\\..\\..\\ROOT.MOD", "root"},  // ".." stops at the root
      {"\\ROOT.MOD", "root"},                // rooted on the current drive
      {"mods/song.mod", "here"},
      {"TOP.MOD", "top"},
      {"D:\\ROOT.MOD", nullptr},  // unmapped drive
      {"C:\\TOP.MOD", nullptr},
  };
  for (const auto& c : cases) {
    auto contents = dos.readFile(c.path);
    if (c.contents == nullptr) {
      EXPECT_FALSE(contents.has_value()) << c.path;
    } else {
      EXPECT_EQ(contents, c.contents) << c.path;
    }
  }
  EXPECT_TRUE(dos.directoryExists("C:\\HOME\\ANN\\MODS\\"));
  EXPECT_TRUE(dos.directoryExists("MODS"));
  EXPECT_TRUE(dos.directoryExists("C:\\"));
  EXPECT_TRUE(dos.directoryExists(".."));
  EXPECT_FALSE(dos.directoryExists("D:\\"));
  EXPECT_FALSE(dos.directoryExists("C:\\HOME\\ANN\\TOP.MOD"));
  EXPECT_FALSE(dos.fileExists("C:\\HOME\\ANN\\MODS"));
}

TEST_F(DosFileSystemTest, DriveRelativeOnAnotherDriveStartsAtItsRoot) {
  testing::TempDir other;
  other.write("X.MOD", "d root");
  other.write("sub/X.MOD", "d sub");
  temp.write("work/X.MOD", "c work");
  DosFileSystem twoDrives{{{'C', temp.path()}, {'D', other.path()}}};
  WorkingDirectory inside(temp.path() / "work");
  EXPECT_EQ(twoDrives.readFile("D:X.MOD"), "d root");
  EXPECT_EQ(twoDrives.readFile("C:X.MOD"), "c work");
  EXPECT_EQ(twoDrives.readFile("d:sub\\x.mod"), "d sub");
  EXPECT_EQ(twoDrives.dosPath(other.path() / "sub"), "D:\\SUB");
}

TEST_F(DosFileSystemTest, WorkingDirectoryOutsideEveryDriveGetsTheNextLetter) {
  testing::TempDir outside;
  outside.write("VORIREVA.CFG", "cfg");
  WorkingDirectory there(outside.path());
  auto current = dos.currentDirectory();
  ASSERT_EQ(current.substr(0, 3), "D:\\");
  EXPECT_EQ(dos.readFile("VORIREVA.CFG"), "cfg");
  EXPECT_EQ(dos.dosPath(outside.path()), current);
  EXPECT_EQ(dos.hostPath(current), outside.path());
}

TEST_F(DosFileSystemTest, ReadsHeadersRangesAndWholeFiles) {
  temp.write("SONG.MOD", "0123456789");
  auto header = dos.readHeader("C:\\SONG.MOD", 26);
  ASSERT_TRUE(header);
  EXPECT_EQ(header->bytes, "0123456789");  // shorter file: only what is there
  EXPECT_EQ(header->length, 10);
  EXPECT_EQ(dos.readAt("C:\\SONG.MOD", 8, 5), "89");
  EXPECT_EQ(dos.readAt("C:\\SONG.MOD", 20, 5), "");
  EXPECT_FALSE(dos.readAt("C:\\SONG.MOD", -1, 5));
  EXPECT_EQ(dos.readFile("C:\\SONG.MOD"), "0123456789");
  fs::create_directory(temp.path() / "DIR");
  EXPECT_FALSE(dos.readHeader("C:\\DIR", 26));
  EXPECT_FALSE(dos.readFile("C:\\MISSING.MOD"));
}

TEST_F(DosFileSystemTest, NewEntriesKeepTheNameAsWritten) {
  temp.write("existing.txt", "old");
  {
    WorkingDirectory here(temp.path());
    EXPECT_TRUE(dos.writeFile("HI", ""));  // a bare name: the working directory
  }
  EXPECT_TRUE(fs::exists(temp.path() / "HI"));
  EXPECT_TRUE(dos.writeFile("C:\\ZSWAP.BAT", "@MODE CON: LINES=50\r\n"));
  EXPECT_TRUE(dos.writeFile("C:\\EXISTING.TXT", "new"));
  EXPECT_EQ(temp.read("ZSWAP.BAT"), "@MODE CON: LINES=50\r\n");
  EXPECT_EQ(temp.read("existing.txt"), "new");  // the host name of an existing entry stays
  EXPECT_FALSE(fs::exists(temp.path() / "EXISTING.TXT"));
  EXPECT_EQ(dos.hostPathForNew("C:\\NewDir"), temp.path() / "NewDir");
  EXPECT_TRUE(dos.createDirectory("C:\\NewDir"));
  EXPECT_FALSE(dos.createDirectory("C:\\NEWDIR"));
  EXPECT_TRUE(dos.writeFile("C:\\newdir\\SONG.MOD", "x"));
  EXPECT_EQ(temp.read("NewDir/SONG.MOD"), "x");
  EXPECT_FALSE(dos.hostPathForNew("C:\\NOWHERE\\X"));
  EXPECT_FALSE(dos.hostPathForNew("C:\\*.MOD"));
  EXPECT_FALSE(dos.writeFile("C:\\NUL", "x"));  // a device, never a new file
  EXPECT_FALSE(dos.removeDirectory("C:\\NEWDIR"));  // not empty
  EXPECT_TRUE(dos.removeFile("C:\\NEWDIR\\SONG.MOD"));
  EXPECT_FALSE(dos.removeFile("C:\\NEWDIR\\SONG.MOD"));
  EXPECT_FALSE(dos.removeFile("C:\\NEWDIR"));  // a folder is not a file
  EXPECT_TRUE(dos.removeDirectory("C:\\NEWDIR"));
  EXPECT_FALSE(fs::exists(temp.path() / "NewDir"));
}

// Also a file written to be removed at once, which skips only the syncs.
TEST_F(DosFileSystemTest, WrittenFilesAreSeenAtOnceAndTempFilesNever) {
  WorkingDirectory inside(temp.path());
  using Write = bool (DosFileSystem::*)(const std::string&, const std::string&);
  for (Write write : {&DosFileSystem::writeFile, &DosFileSystem::writeTransientFile}) {
    SCOPED_TRACE(write == &DosFileSystem::writeFile ? "kept" : "transient");
    EXPECT_FALSE(dos.fileExists("HI"));
    EXPECT_TRUE(dos.listPlainFiles("*.*").empty());
    ASSERT_TRUE((dos.*write)("HI", "\r\n"));
    EXPECT_TRUE(dos.fileExists("HI"));
    EXPECT_EQ(dos.listPlainFiles("*.*"), (Names{"HI"}));
    EXPECT_EQ(dos.readHeader("hi", 26)->length, 2);
    ASSERT_TRUE(dos.removeFile("HI"));
    EXPECT_FALSE(dos.fileExists("HI"));
    EXPECT_TRUE(fs::is_empty(temp.path()));
  }
}

// Ends the test's lower file-size limit and the signal it raises.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &saved_);
    oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit = saved_;
    limit.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &saved_);
    std::signal(SIGXFSZ, oldHandler_);
  }

 private:
  rlimit saved_{};
  void (*oldHandler_)(int) = nullptr;
};

TEST_F(DosFileSystemTest, FailedWriteKeepsTheOldFile) {
  temp.write("VORIREVA.CFG", "old settings");
  {
    FileSizeLimit limit(16);  // running as root, permissions would not stop the write
    EXPECT_FALSE(dos.writeFile("C:\\VORIREVA.CFG", std::string(1000, 'n')));
  }
  EXPECT_EQ(temp.read("VORIREVA.CFG"), "old settings");
  EXPECT_EQ(std::distance(fs::directory_iterator(temp.path()), fs::directory_iterator()), 1);

  fs::create_directory(temp.path() / "FOLDER");
  EXPECT_FALSE(dos.writeFile("C:\\FOLDER", "x"));  // a folder is never replaced
  EXPECT_TRUE(fs::is_directory(temp.path() / "FOLDER"));
  EXPECT_FALSE(dos.writeFile("C:\\MISSING\\X.CFG", "x"));
  EXPECT_EQ(std::distance(fs::directory_iterator(temp.path()), fs::directory_iterator()), 2);
}

TEST_F(DosFileSystemTest, ReplacingKeepsTheFileMode) {
  auto file = temp.write("RUN.BAT", "old");
  fs::permissions(file, fs::perms::owner_all);
  ASSERT_TRUE(dos.writeFile("C:\\RUN.BAT", "new"));
  EXPECT_EQ(fs::status(file).permissions() & fs::perms::all, fs::perms::owner_all);
}

// Only the regular files directly in the folder named gain the owner's write bit: not
// a file reached through a link, not one in a subfolder, nothing through a folder that
// is itself a link.
TEST_F(DosFileSystemTest, MakingFilesWritableStaysInsideTheOneFolder) {
  auto readOnly = [&](const std::string& relative) {
    auto file = temp.write(relative, "x");
    fs::permissions(file, fs::perms(0444));
    return file;
  };
  auto mode = [](const fs::path& file) {  // in octal, as chmod takes it
    char text[8];
    auto bits = static_cast<unsigned>(fs::status(file).permissions()) & 0777u;
    std::snprintf(text, sizeof text, "%o", bits);
    return std::string(text);
  };
  fs::path inside = readOnly("ARC/IN.MOD");
  fs::path deeper = readOnly("ARC/SUB/DEEP.MOD");
  fs::path outside = readOnly("OUT.MOD");
  fs::path other = readOnly("OTHER/O.MOD");
  fs::create_symlink(outside, temp.path() / "ARC" / "LINK.MOD");
  fs::create_directory_symlink(temp.path() / "OTHER", temp.path() / "VIA");
  fs::permissions(temp.path() / "ARC" / "SUB", fs::perms(0555));

  dos.makeFilesWritable("C:\\VIA");
  dos.makeFilesWritable("C:\\ARC\\");
  EXPECT_EQ(mode(inside), "644");
  for (const auto& untouched : {deeper, outside, other})
    EXPECT_EQ(mode(untouched), "444") << untouched;
  EXPECT_EQ(mode(temp.path() / "ARC" / "SUB"), "555");

  fs::permissions(inside, fs::perms(0444));
  dos.makeFilesWritable("C:\\ARC");  // also without the closing backslash
  EXPECT_EQ(mode(inside), "644");
}

// Sets a folder's modification time well into the past, so its reading is not racy.
void ageFolder(const fs::path& folder) {
  struct timespec times[2];
  clock_gettime(CLOCK_REALTIME, &times[0]);
  times[0].tv_sec -= 60;
  times[1] = times[0];
  ASSERT_EQ(utimensat(AT_FDCWD, folder.c_str(), times, 0), 0);
}

// An aged folder gets a new modification time from any change, whatever the clock's
// granularity, so every read must notice it.
TEST_F(DosFileSystemTest, ChangesMadeBehindItsBackAreNoticed) {
  temp.write("my song b.mod", "b");
  ageFolder(temp.path());
  EXPECT_EQ(dos.listPlainFiles("C:\\*.*"), (Names{"MYSONG~1.MOD"}));
  EXPECT_EQ(dos.readFile("C:\\MYSONG~1.MOD"), "b");
  temp.write("my song a.mod", "a");  // sorts first, yet ~1 stays with b
  EXPECT_EQ(dos.readFile("C:\\MYSONG~2.MOD"), "a");
  EXPECT_EQ(dos.readHeader("C:\\MYSONG~1.MOD", 1)->bytes, "b");
  EXPECT_EQ(dos.listPlainFiles("C:\\*.*"), (Names{"MYSONG~2.MOD", "MYSONG~1.MOD"}));
  ageFolder(temp.path());
  fs::remove(temp.path() / "my song b.mod");
  EXPECT_EQ(dos.readFile("C:\\MYSONG~2.MOD"), "a");
  EXPECT_FALSE(dos.fileExists("C:\\MYSONG~1.MOD"));
}

TEST_F(DosFileSystemTest, ListingNoticesAFolderThatMovedAway) {
  temp.write("long folder b/X.MOD", "in b");
  EXPECT_EQ(dos.listPlainFiles("C:\\LONGFO~1\\*.*"), (Names{"X.MOD"}));
  EXPECT_EQ(dos.readFile("C:\\LONGFO~1\\X.MOD"), "in b");
  temp.write("long folder a/X.MOD", "in a");  // sorts first, takes the next number
  EXPECT_EQ(dos.listPlainFiles("C:\\LONGFO~1\\*.*"), (Names{"X.MOD"}));
  EXPECT_EQ(dos.readFile("C:\\LONGFO~1\\X.MOD"), "in b");
  EXPECT_EQ(dos.readFile("C:\\LONGFO~2\\X.MOD"), "in a");
  fs::rename(temp.path() / "long folder b", temp.path() / "long folder c");
  EXPECT_EQ(dos.listPlainFiles("C:\\LONGFO~1\\*.*"), Names{});
  EXPECT_FALSE(dos.readFile("C:\\LONGFO~1\\X.MOD"));
  EXPECT_EQ(dos.readFile("C:\\LONGFO~3\\X.MOD"), "in b");  // a new name, a new alias
}

std::map<std::string, std::string> aliasesOf(DosFileSystem& dos) {
  std::map<std::string, std::string> byHost;
  for (const auto& entry : dos.listDirectory("C:\\")) byHost[entry.hostName] = entry.dosName;
  return byHost;
}

// One change of a folder on the host, then the aliases every file is listed under.
struct Step {
  const char* add;     // a host file written before the listing, or nullptr
  const char* remove;  // a host file removed before the listing, or nullptr
  std::map<std::string, std::string> expected;
};

void takeStep(testing::TempDir& folder, const Step& step) {
  if (step.add != nullptr) folder.write(step.add, step.add);
  if (step.remove != nullptr) fs::remove(folder.path() / step.remove);
  ageFolder(folder.path());
}

// Without the alias store, within one DosFileSystem: each step changes the folder on the
// host, then the whole listing is compared: a name once given stays with its host name,
// new names take the lowest number never given here.
TEST_F(DosFileSystemTest, AliasesStayWithTheirHostNamesWhileTheFolderChanges) {
  const Step steps[] = {
      {"Song Long B.mod", nullptr, {{"Song Long B.mod", "SONGLO~1.MOD"}}},
      {"Song Long A.mod", nullptr,  // before it in sorted order
       {{"Song Long A.mod", "SONGLO~2.MOD"}, {"Song Long B.mod", "SONGLO~1.MOD"}}},
      {"Song Long C.mod", nullptr,  // after it
       {{"Song Long A.mod", "SONGLO~2.MOD"},
        {"Song Long B.mod", "SONGLO~1.MOD"},
        {"Song Long C.mod", "SONGLO~3.MOD"}}},
      {nullptr, "Song Long A.mod",  // ~2 is not handed out again
       {{"Song Long B.mod", "SONGLO~1.MOD"}, {"Song Long C.mod", "SONGLO~3.MOD"}}},
      {"Song Long 0.mod", nullptr,
       {{"Song Long 0.mod", "SONGLO~4.MOD"},
        {"Song Long B.mod", "SONGLO~1.MOD"},
        {"Song Long C.mod", "SONGLO~3.MOD"}}},
      {"SONGLO~3.MOD", nullptr,  // an 8.3 name that another file is known by
       {{"SONGLO~3.MOD", "SONGLO~5.MOD"},
        {"Song Long 0.mod", "SONGLO~4.MOD"},
        {"Song Long B.mod", "SONGLO~1.MOD"},
        {"Song Long C.mod", "SONGLO~3.MOD"}}},
      {"Song Long A.mod", "Song Long B.mod",  // back while no one holds its name
       {{"SONGLO~3.MOD", "SONGLO~5.MOD"},
        {"Song Long 0.mod", "SONGLO~4.MOD"},
        {"Song Long A.mod", "SONGLO~2.MOD"},
        {"Song Long C.mod", "SONGLO~3.MOD"}}},
  };
  for (size_t i = 0; i < std::size(steps); ++i) {
    const auto& step = steps[i];
    takeStep(temp, step);
    EXPECT_EQ(aliasesOf(dos), step.expected) << "step " << i;
    for (const auto& [host, alias] : step.expected) {
      EXPECT_EQ(dos.readFile("C:\\" + alias), host) << "step " << i << ": " << alias;
    }
  }
  // Without the alias store, a new process names the folder from its sorted host names.
  DosFileSystem fresh{{{'C', temp.path()}}};
  EXPECT_EQ(aliasesOf(fresh), (std::map<std::string, std::string>{
                                  {"SONGLO~3.MOD", "SONGLO~3.MOD"},
                                  {"Song Long 0.mod", "SONGLO~1.MOD"},
                                  {"Song Long A.mod", "SONGLO~2.MOD"},
                                  {"Song Long C.mod", "SONGLO~4.MOD"}}));
}

// With the alias store, each step is seen by a fresh process and by one that lives on, as
// the shell does: both name the folder alike, a name once given stays with its host name,
// and a new file gets the lowest number no file of the folder holds.
TEST_F(DosFileSystemTest, KeptAliasesAreTheSameInEveryProcessWhileTheFolderChanges) {
  testing::TempDir state;
  auto store = state.path() / "aliases.db";
  DosFileSystem shell{{{'C', temp.path()}}, store};
  const Step steps[] = {
      {"Song Long B.mod", nullptr, {{"Song Long B.mod", "SONGLO~1.MOD"}}},
      {"Song Long A.mod", nullptr,  // before it in sorted order
       {{"Song Long A.mod", "SONGLO~2.MOD"}, {"Song Long B.mod", "SONGLO~1.MOD"}}},
      {"SONG.MOD", nullptr,  // an 8.3 name is its own
       {{"SONG.MOD", "SONG.MOD"},
        {"Song Long A.mod", "SONGLO~2.MOD"},
        {"Song Long B.mod", "SONGLO~1.MOD"}}},
      {"Song Long C.mod", "Song Long A.mod",
       {{"SONG.MOD", "SONG.MOD"},
        {"Song Long B.mod", "SONGLO~1.MOD"},
        {"Song Long C.mod", "SONGLO~3.MOD"}}},  // ~2 still held by A in that reading
      {"Song Long 0.mod", nullptr,  // ~2 is free again
       {{"SONG.MOD", "SONG.MOD"},
        {"Song Long 0.mod", "SONGLO~2.MOD"},
        {"Song Long B.mod", "SONGLO~1.MOD"},
        {"Song Long C.mod", "SONGLO~3.MOD"}}},
      {"SONGLO~3.MOD", "SONG.MOD",  // an 8.3 name that another file is known by
       {{"SONGLO~3.MOD", "SONGLO~4.MOD"},
        {"Song Long 0.mod", "SONGLO~2.MOD"},
        {"Song Long B.mod", "SONGLO~1.MOD"},
        {"Song Long C.mod", "SONGLO~3.MOD"}}},
  };
  for (size_t i = 0; i < std::size(steps); ++i) {
    const auto& step = steps[i];
    takeStep(temp, step);
    DosFileSystem fresh{{{'C', temp.path()}}, store};
    EXPECT_EQ(aliasesOf(fresh), step.expected) << "step " << i;
    EXPECT_EQ(aliasesOf(shell), step.expected) << "step " << i;
    for (const auto& [host, alias] : step.expected) {
      DosFileSystem reader{{{'C', temp.path()}}, store};
      EXPECT_EQ(reader.readFile("C:\\" + alias), host) << "step " << i << ": " << alias;
    }
  }
}

// Changes made through the file system drop its cached folders, and a walk through many
// folders makes the cache start afresh; neither may move a name.
TEST_F(DosFileSystemTest, AliasesOutliveTheCachedFolders) {
  temp.write("Song Long B.mod", "b");
  EXPECT_EQ(dos.listPlainFiles("C:\\*.*"), (Names{"SONGLO~1.MOD"}));
  ASSERT_TRUE(dos.writeFile("C:\\Song Long A.mod", "a"));
  EXPECT_EQ(dos.listPlainFiles("C:\\*.*"), (Names{"SONGLO~2.MOD", "SONGLO~1.MOD"}));
  for (int i = 0; i < 100; ++i) {
    std::string folder = "F";
    folder += std::to_string(i);
    temp.write(folder + "/X.MOD", "x");
    ASSERT_EQ(dos.listPlainFiles("C:\\" + folder + "\\*.*"), (Names{"X.MOD"}));
  }
  EXPECT_EQ(dos.readFile("C:\\SONGLO~1.MOD"), "b");
  EXPECT_EQ(dos.readFile("C:\\SONGLO~2.MOD"), "a");
}

// The shell deletes tagged files one DEL at a time, by the names of its listing.
class DosAliasDeletionTest : public testing::InterpreterTest {};

TEST_F(DosAliasDeletionTest, DeletingByListedAliasesRemovesExactlyThoseFiles) {
  for (const char* name : {"Song Long A.mod", "Song Long B.mod", "Song Long C.mod"})
    root.write(name, name);
  EXPECT_EQ(files.listPlainFiles("C:\\*.*"),
            (Names{"SONGLO~1.MOD", "SONGLO~2.MOD", "SONGLO~3.MOD"}));
  EXPECT_EQ(run("DEL SONGLO~1.MOD"), "");
  EXPECT_EQ(run("DEL SONGLO~2.MOD"), "");
  EXPECT_EQ(tree(), (std::set<std::string>{"Song Long C.mod"}));
  EXPECT_EQ(files.listPlainFiles("C:\\*.*"), (Names{"SONGLO~3.MOD"}));
  EXPECT_EQ(run("DEL SONGLO~1.MOD"), "File not found\n");
}

// With the alias store, as the shell runs: a pattern's DEL, a DEL by alias and one by host
// name remove exactly their files while the folder is kept between them; a read-only match
// stays; the files left keep their aliases in this process and the next, and a removed
// alias no longer stands for its file (a new file by that name is made as written).
TEST(DosKeptDeletionTest, DeletesExactlyTheNamedFilesAndTheRestKeepTheirAliases) {
  testing::TempDir music;
  testing::TempDir state;
  auto store = state.path() / "aliases.db";
  for (const char* name : {"Song Long A.mod", "Song Long B.txt", "Song Long C.mod",
                           "Song Long D.txt", "Song Long E.mod", "Song Long F.txt",
                           "Song Long R.mod", "NOTE.TXT"}) {
    music.write(name, name);
  }
  fs::permissions(music.path() / "Song Long R.mod", fs::perms::owner_read | fs::perms::group_read);
  DosFileSystem dos{{{'C', music.path()}}, store};
  testing::RecordingTerminal terminal;
  Interpreter interpreter(dos, terminal);
  auto run = [&](const std::string& line) {
    std::FILE* in = testing::fileWith("");
    std::FILE* out = std::tmpfile();
    interpreter.runLine(line, fileno(in), fileno(out));
    std::string text = testing::readAll(out);
    std::fclose(in);
    std::fclose(out);
    return text;
  };
  using Aliases = std::map<std::string, std::string>;
  EXPECT_EQ(aliasesOf(dos), (Aliases{{"NOTE.TXT", "NOTE.TXT"},
                                     {"Song Long A.mod", "SONGLO~1.MOD"},
                                     {"Song Long B.txt", "SONGLO~1.TXT"},
                                     {"Song Long C.mod", "SONGLO~2.MOD"},
                                     {"Song Long D.txt", "SONGLO~2.TXT"},
                                     {"Song Long E.mod", "SONGLO~3.MOD"},
                                     {"Song Long F.txt", "SONGLO~3.TXT"},
                                     {"Song Long R.mod", "SONGLO~4.MOD"}}));
  EXPECT_EQ(run("DEL C:\\*.MOD"), "Access denied - C:\\SONGLO~4.MOD\n");
  EXPECT_EQ(run("DEL C:\\SONGLO~2.TXT"), "");
  EXPECT_EQ(run("DEL \"C:\\Song Long F.txt\""), "");
  EXPECT_EQ(run("DEL C:\\SONGLO~3.MOD"), "File not found\n");
  EXPECT_EQ(run("ECHO new > C:\\SONGLO~1.MOD"), "");

  std::set<std::string> left;
  for (const auto& entry : fs::directory_iterator(music.path()))
    left.insert(entry.path().filename().string());
  EXPECT_EQ(left, (std::set<std::string>{"NOTE.TXT", "SONGLO~1.MOD", "Song Long B.txt",
                                         "Song Long R.mod"}));
  const Aliases kept{{"NOTE.TXT", "NOTE.TXT"},
                     {"SONGLO~1.MOD", "SONGLO~1.MOD"},
                     {"Song Long B.txt", "SONGLO~1.TXT"},
                     {"Song Long R.mod", "SONGLO~4.MOD"}};
  EXPECT_EQ(aliasesOf(dos), kept);
  DosFileSystem next{{{'C', music.path()}}, store};
  EXPECT_EQ(aliasesOf(next), kept);
  EXPECT_EQ(next.readFile("C:\\SONGLO~1.TXT"), "Song Long B.txt");
}

// Puts a folder's modification time back, as if a change had fallen into the same
// timestamp tick as the reading before it.
void restoreModified(const fs::path& folder, const struct stat& before) {
  struct timespec times[2] = {before.st_atim, before.st_mtim};
  ASSERT_EQ(utimensat(AT_FDCWD, folder.c_str(), times, 0), 0);
}

TEST_F(DosFileSystemTest, ChangesWithinOneTimestampTickAreFoundWhileRacy) {
  temp.write("OLD.MOD", "old");
  EXPECT_EQ(dos.listPlainFiles("C:\\*.*"), (Names{"OLD.MOD"}));
  struct stat before{};
  ASSERT_EQ(stat(temp.path().c_str(), &before), 0);
  temp.write("NEW.MOD", "new");
  restoreModified(temp.path(), before);
  EXPECT_EQ(dos.readFile("C:\\NEW.MOD"), "new");  // a miss reads a racy folder again

  temp.write("LATE.MOD", "late");
  restoreModified(temp.path(), before);
  EXPECT_EQ(dos.listPlainFiles("C:\\*.*"), (Names{"LATE.MOD", "NEW.MOD", "OLD.MOD"}));
}

// A delete keeps the folder's reading, yet another program may change the folder within the
// same timestamp tick: a listing reads it again, and so does a lookup that misses.
TEST_F(DosFileSystemTest, AChangeWithinTheTickOfADeleteIsFound) {
  for (const char* name : {"A.MOD", "B.MOD", "C.MOD"}) temp.write(name, name);
  ageFolder(temp.path());
  EXPECT_EQ(dos.listPlainFiles("C:\\*.*"), (Names{"A.MOD", "B.MOD", "C.MOD"}));
  ASSERT_TRUE(dos.removeFile("C:\\A.MOD"));
  struct stat after{};
  ASSERT_EQ(stat(temp.path().c_str(), &after), 0);
  temp.write("NEW.MOD", "new");
  restoreModified(temp.path(), after);
  EXPECT_EQ(dos.listPlainFiles("C:\\*.*"), (Names{"B.MOD", "C.MOD", "NEW.MOD"}));

  ageFolder(temp.path());
  EXPECT_EQ(dos.listPlainFiles("C:\\*.*"), (Names{"B.MOD", "C.MOD", "NEW.MOD"}));
  ASSERT_TRUE(dos.removeFile("C:\\B.MOD"));
  ASSERT_EQ(stat(temp.path().c_str(), &after), 0);
  temp.write("LATE.MOD", "late");
  restoreModified(temp.path(), after);
  EXPECT_EQ(dos.readFile("C:\\LATE.MOD"), "late");
  EXPECT_FALSE(dos.fileExists("C:\\B.MOD"));
}

// The swapper's case: it deletes ZSWAP.BAT, the shell it starts writes a new one, and the
// swapper must find it again, also where no alias store keeps the folder's names.
TEST_F(DosFileSystemTest, AFileMadeAgainByAnotherProcessAfterADeleteIsFound) {
  temp.write("ZEM.EXE", "player");
  temp.write("ZSWAP.BAT", "first");
  ageFolder(temp.path());
  ASSERT_TRUE(dos.fileExists("C:\\ZSWAP.BAT"));
  ASSERT_TRUE(dos.removeFile("C:\\ZSWAP.BAT"));
  EXPECT_TRUE(dos.fileExists("C:\\ZEM.EXE"));  // the batch runs the player meanwhile
  // Another process writes it again, so that the folder reads as it did.
  fs::rename(temp.path() / "ZEM.EXE", temp.path() / "ZEM.TMP");
  temp.write("ZSWAP.BAT", "again");
  fs::rename(temp.path() / "ZEM.TMP", temp.path() / "ZEM.EXE");
  ageFolder(temp.path());
  EXPECT_TRUE(dos.fileExists("C:\\ZSWAP.BAT"));
  EXPECT_EQ(dos.readFile("C:\\ZSWAP.BAT"), "again");
  EXPECT_EQ(dos.listPlainFiles("C:\\*.*"), (Names{"ZEM.EXE", "ZSWAP.BAT"}));
}

TEST_F(DosFileSystemTest, DosPathOfHostPaths) {
  temp.write("home/ann/mods/SONG.MOD", "x");
  WorkingDirectory inside(temp.path() / "home");
  EXPECT_EQ(dos.dosPath(temp.path()), "C:\\");
  EXPECT_EQ(dos.dosPath(temp.path() / "home" / "ann" / "mods" / ""), "C:\\HOME\\ANN\\MODS");
  EXPECT_EQ(dos.dosPath("ann/mods"), "C:\\HOME\\ANN\\MODS");
  EXPECT_EQ(dos.dosPath("ann/../ann/./mods/SONG.MOD"), "C:\\HOME\\ANN\\MODS\\SONG.MOD");
  EXPECT_FALSE(dos.dosPath("ann/absent"));
  EXPECT_FALSE(dos.dosPath(temp.path().parent_path()));  // no drive holds it
}

TEST(DriveMap, ParsesTheSettingAndDefaultsCToTheRoot) {
  using Map = std::map<char, fs::path>;
  EXPECT_EQ(parseDriveMap(""), (Map{{'C', "/"}}));
  EXPECT_EQ(parseDriveMap("C=/,D=/media/usb"), (Map{{'C', "/"}, {'D', "/media/usb"}}));
  EXPECT_EQ(parseDriveMap("d=/mnt"), (Map{{'C', "/"}, {'D', "/mnt"}}));
  EXPECT_EQ(parseDriveMap("C=/srv,junk,=x,E="), (Map{{'C', "/srv"}}));
}

}  // namespace
}  // namespace zem

namespace zem {
namespace {

TEST(DosFolderReaderTest, ReadsFilesOfOneFolderByDosOrHostName) {
  testing::TempDir temp;
  temp.write("mods/my favourite song.mod", std::string(3000, 'm'));
  temp.write("mods/SONG.MOD", "short");
  std::filesystem::create_directory(temp.path() / "mods" / "sub.mod");
  DosFileSystem dos{{{'C', temp.path()}}};
  auto folder = dos.openFolder("C:\\MODS\\");
  auto alias = folder->readHeader("MYFAVO~1.MOD", 26);
  ASSERT_TRUE(alias);
  EXPECT_EQ(alias->bytes, std::string(26, 'm'));
  EXPECT_EQ(alias->length, 3000);
  auto plain = folder->readHeader("song.mod", 26);
  ASSERT_TRUE(plain);
  EXPECT_EQ(plain->bytes, "short");
  EXPECT_FALSE(folder->readHeader("SUB.MOD", 26));      // a directory is not read
  EXPECT_FALSE(folder->readHeader("MISSING.MOD", 26));
  EXPECT_FALSE(dos.openFolder("C:\\NOWHERE\\")->readHeader("SONG.MOD", 26));
}

}  // namespace
}  // namespace zem
