// Aliases through the alias store as separate processes see them: fresh COMMAND.COM runs,
// forked processes naming one folder at once, and a store that cannot be written.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/alias_store.h"
#include "platform/dos_file_system.h"
#include "platform/programs.h"
#include "testing/interpreter_fixture.h"
#include "testing/held_write_lock.h"
#include "testing/temp_dir.h"

namespace zem {
namespace {

namespace fs = std::filesystem;
using Aliases = std::map<std::string, std::string>;  // host name -> DOS name

// Sets an environment variable for the test's programs and puts it back afterwards.
class ScopedVariable {
 public:
  ScopedVariable(const char* name, const std::optional<std::string>& value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    set(value);
  }
  ~ScopedVariable() { set(old_); }

 private:
  void set(const std::optional<std::string>& value) {
    if (value) ::setenv(name_, value->c_str(), 1);
    else ::unsetenv(name_);
  }
  const char* name_;
  std::optional<std::string> old_;
};

// A music folder as C:\ and a store of the test's own, shared by this process and by every
// program it starts.
class KeptAliasesTest : public ::testing::Test {
 protected:
  KeptAliasesTest()
      : drives_("VORIREVA_DRIVES", "C=" + music.path().string()),
        storeVariable_("VORIREVA_ALIAS_STORE", store().string()) {}

  fs::path store() const { return state.path() / "aliases.db"; }

  // What a fresh process lists in C:\.
  Aliases listing() {
    DosFileSystem dos{{{'C', music.path()}}, store()};
    Aliases byHost;
    for (const auto& entry : dos.listDirectory("C:\\")) byHost[entry.hostName] = entry.dosName;
    return byHost;
  }

  struct Run {
    std::string output;
    std::string errors;
  };

  // COMMAND.COM /C line, started in the music folder; what it wrote to each stream.
  Run command(const std::string& line) {
    std::FILE* in = testing::fileWith("");
    std::FILE* out = std::tmpfile();
    std::FILE* errors = std::tmpfile();
    std::fflush(stderr);
    int savedErrors = dup(2);
    dup2(fileno(errors), 2);
    auto program = fs::path(VORIREVA_BUILD_DIR) / "home" / "COMMAND.COM";
    int status = runProgram(program, {program.string(), "/C", line},
                            ProgramIo{fileno(in), fileno(out)}, music.path());
    dup2(savedErrors, 2);
    close(savedErrors);
    EXPECT_TRUE(exitedCleanly(status)) << line;
    Run run{testing::readAll(out), testing::readAll(errors)};
    for (auto* file : {in, out, errors}) std::fclose(file);
    return run;
  }

  testing::TempDir music;
  testing::TempDir state;

 private:
  ScopedVariable drives_;
  ScopedVariable storeVariable_;
};

// Each file holds its own host name, so TYPE shows which file an alias reached.
void writeNamed(const testing::TempDir& dir, const std::string& name) { dir.write(name, name); }

TEST_F(KeptAliasesTest, AnAliasNamesTheSameFileInEveryLaterProcess) {
  writeNamed(music, "verylongname.s3m");
  writeNamed(music, "verylongnamf.s3m");
  EXPECT_EQ(command("TYPE VERYLO~2.S3M").output, "verylongnamf.s3m");
  writeNamed(music, "verylongnama.s3m");  // sorts first
  EXPECT_EQ(command("TYPE VERYLO~2.S3M").output, "verylongnamf.s3m");
  EXPECT_EQ(command("TYPE VERYLO~1.S3M").output, "verylongname.s3m");
  EXPECT_EQ(command("TYPE VERYLO~3.S3M").output, "verylongnama.s3m");
  fs::remove(music.path() / "verylongname.s3m");
  EXPECT_EQ(command("TYPE VERYLO~3.S3M").output, "verylongnama.s3m");
  EXPECT_EQ(listing(), (Aliases{{"verylongnama.s3m", "VERYLO~3.S3M"},
                                {"verylongnamf.s3m", "VERYLO~2.S3M"}}));
}

// The shell lists the folder, then deletes the tagged files one DEL process at a time by
// the names it showed; a file beginning alike that was not tagged stays.
TEST_F(KeptAliasesTest, ATaggedDeleteThroughFreshProcessesRemovesExactlyTheTaggedFiles) {
  for (const char* name : {"Song Long A.mod", "Song Long B.mod", "Song Long C.mod",
                           "Song Long D.mod"}) {
    writeNamed(music, name);
  }
  auto shown = listing();
  ASSERT_EQ(shown, (Aliases{{"Song Long A.mod", "SONGLO~1.MOD"},
                            {"Song Long B.mod", "SONGLO~2.MOD"},
                            {"Song Long C.mod", "SONGLO~3.MOD"},
                            {"Song Long D.mod", "SONGLO~4.MOD"}}));
  for (const char* tagged : {"Song Long C.mod", "Song Long A.mod", "Song Long D.mod"}) {
    EXPECT_EQ(command("DEL C:\\" + shown[tagged]).output, "") << tagged;
  }
  std::set<std::string> left;
  for (const auto& entry : fs::directory_iterator(music.path())) {
    left.insert(entry.path().filename().string());
  }
  EXPECT_EQ(left, (std::set<std::string>{"Song Long B.mod"}));
  EXPECT_EQ(listing(), (Aliases{{"Song Long B.mod", "SONGLO~2.MOD"}}));
}

// Processes that add files beginning alike and list the folder at the same moment: each
// one's listing must agree with the final one, which gives every file its own alias.
TEST_F(KeptAliasesTest, ProcessesNamingNewFilesAtOnceNeverShareAnAlias) {
  for (int i = 0; i < 20; ++i) writeNamed(music, "a long song name " + std::to_string(i) + ".mod");
  constexpr int kProcesses = 4;
  for (int round = 0; round < 3; ++round) {
    int start[2];
    ASSERT_EQ(pipe(start), 0);
    std::vector<pid_t> children;
    for (int child = 0; child < kProcesses; ++child) {
      pid_t pid = fork();
      ASSERT_GE(pid, 0);
      if (pid == 0) {
        close(start[1]);
        char go;
        if (read(start[0], &go, 1) != 0) _exit(2);  // all start when the pipe closes
        std::ofstream seen(state.path() / ("seen" + std::to_string(child)), std::ios::app);
        for (int file = 0; file < 5; ++file) {
          writeNamed(music, "a long song name " + std::to_string(round) + "-" +
                                std::to_string(child) + "-" + std::to_string(file) + ".mod");
          for (const auto& [host, dos] : listing()) seen << host << '\t' << dos << '\n';
        }
        seen.close();  // _exit flushes nothing
        _exit(seen ? 0 : 1);
      }
      children.push_back(pid);
    }
    close(start[0]);
    close(start[1]);
    for (pid_t pid : children) {
      int status = 0;
      waitpid(pid, &status, 0);
      ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
  }
  auto final = listing();
  ASSERT_EQ(final.size(), 20u + 3 * kProcesses * 5);
  std::set<std::string> distinct;
  for (const auto& [host, dos] : final) distinct.insert(dos);
  EXPECT_EQ(distinct.size(), final.size());
  for (int child = 0; child < kProcesses; ++child) {
    std::ifstream seen(state.path() / ("seen" + std::to_string(child)));
    std::string line;
    while (std::getline(seen, line)) {
      auto tab = line.find('\t');
      EXPECT_EQ(final[line.substr(0, tab)], line.substr(tab + 1)) << "process " << child;
    }
  }
}

TEST_F(KeptAliasesTest, AStoreThatCannotBeWrittenFallsBackAndSaysSoOnce) {
  writeNamed(music, "verylongname.s3m");
  writeNamed(music, "verylongnamf.s3m");
  state.write("file", "not a folder");
  auto unwritable = state.path() / "file" / "aliases.db";
  ScopedVariable store("VORIREVA_ALIAS_STORE", unwritable.string());
  ScopedVariable untold(kAliasNoticeVariable, std::nullopt);
  Run run = command("TYPE C:\\VERYLO~2.S3M");  // names the root and the working folder
  EXPECT_EQ(run.output, "verylongnamf.s3m");
  EXPECT_EQ(run.errors, "DOS aliases may change: cannot keep them in " + unwritable.string() +
                            " (unable to open database file)\n");
  {
    ScopedVariable told(kAliasNoticeVariable, "1");  // said by the program that started it
    EXPECT_EQ(command("TYPE VERYLO~1.S3M").errors, "");
  }
  EXPECT_FALSE(fs::exists(state.path() / "aliases.db"));
}

using testing::HeldWriteLock;

// While another process holds the store past the wait, the aliases it keeps still name
// their files, and a new file gets none of them, not even that of a file now gone.
TEST_F(KeptAliasesTest, ALockedStoreKeepsTheAliasesItReadAndGivesNewFilesOthers) {
  writeNamed(music, "verylongname b.mod");
  writeNamed(music, "verylongname c.mod");
  ASSERT_EQ(listing(), (Aliases{{"verylongname b.mod", "VERYLO~1.MOD"},
                                {"verylongname c.mod", "VERYLO~2.MOD"}}));
  fs::remove(music.path() / "verylongname c.mod");
  writeNamed(music, "verylongname a.mod");  // sorts first
  ScopedVariable wait(kAliasWaitVariable, "200");
  ScopedVariable untold(kAliasNoticeVariable, std::nullopt);
  {
    HeldWriteLock lock(store());
    const Aliases kept{{"verylongname a.mod", "VERYLO~3.MOD"},
                       {"verylongname b.mod", "VERYLO~1.MOD"}};
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(listing(), kept);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "DOS aliases may change: cannot keep them in " + store().string() +
                  " (database is locked)\n");
    Run run = command("TYPE VERYLO~1.MOD");  // a process of its own, told already
    EXPECT_EQ(run.output, "verylongname b.mod");
    EXPECT_EQ(run.errors, "");
    EXPECT_EQ(command("TYPE VERYLO~3.MOD").output, "verylongname a.mod");
  }
  EXPECT_EQ(listing(), (Aliases{{"verylongname a.mod", "VERYLO~3.MOD"},
                                {"verylongname b.mod", "VERYLO~1.MOD"}}));
}

// A row's bytes as written, its NULs and all.
template <size_t N>
std::string rowOf(const char (&text)[N]) {
  return std::string(text, N - 1);
}

// A damaged row is not believed: one alias for two files, or an alias no naming ever made
// that is another present file's own 8.3 name, would let a command on one file reach the
// other. The folder is named again, each file under a name of its own. (An alias of the
// made form keeps its file when a real file of that name comes later: see the kept
// aliases of DosFileSystemTest.)
TEST_F(KeptAliasesTest, ADamagedRowIsNamedAgainSoThatEachNameReachesItsOwnFile) {
  struct Case {
    const char* name;
    std::vector<std::string> files;
    std::string row;  // host NUL alias NUL ..., by host name
    Aliases named;
  } cases[] = {
      {"one alias for two files", {"song long a.mod", "song long b.mod"},
       rowOf("song long a.mod\0SONGLO~1.MOD\0song long b.mod\0SONGLO~1.MOD\0"),
       {{"song long a.mod", "SONGLO~1.MOD"}, {"song long b.mod", "SONGLO~2.MOD"}}},
      {"a made-up alias over a real 8.3 name", {"B.MOD", "song long a.mod"},
       rowOf("song long a.mod\0B.MOD\0"),
       {{"B.MOD", "B.MOD"}, {"song long a.mod", "SONGLO~1.MOD"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    for (const auto& entry : fs::directory_iterator(music.path())) fs::remove(entry.path());
    for (const auto& file : c.files) writeNamed(music, file);
    listing();  // makes the store and the folder's row
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(store().c_str(), &db), SQLITE_OK);
    sqlite3_stmt* put = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "REPLACE INTO folder_aliases(path, aliases) VALUES(?1, ?2)",
                                 -1, &put, nullptr),
              SQLITE_OK);
    auto folder = fs::canonical(music.path()).string();
    sqlite3_bind_blob(put, 1, folder.data(), static_cast<int>(folder.size()), SQLITE_STATIC);
    sqlite3_bind_blob(put, 2, c.row.data(), static_cast<int>(c.row.size()), SQLITE_STATIC);
    ASSERT_EQ(sqlite3_step(put), SQLITE_DONE);
    sqlite3_finalize(put);
    sqlite3_close(db);
    EXPECT_EQ(listing(), c.named);
    for (const auto& [host, dos] : c.named) EXPECT_EQ(command("TYPE " + dos).output, host);
  }
}

// Another process's change, committed while this one waits for the write lock: when
// it is let in, it commits the row it was waiting with.
class CommitWhileWaited : public AliasStoreListener {
 public:
  CommitWhileWaited(const fs::path& store, const std::string& folder, const std::string& row)
      : folder_(folder), row_(row) {
    EXPECT_EQ(sqlite3_open(store.c_str(), &db_), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  }
  ~CommitWhileWaited() override { sqlite3_close(db_); }
  void waiting(std::chrono::milliseconds, std::chrono::milliseconds) override {
    if (committed_) return;
    committed_ = true;
    sqlite3_stmt* put = nullptr;
    sqlite3_prepare_v2(db_, "REPLACE INTO folder_aliases(path, aliases) VALUES(?1, ?2)", -1,
                       &put, nullptr);
    sqlite3_bind_blob(put, 1, folder_.data(), static_cast<int>(folder_.size()), SQLITE_STATIC);
    sqlite3_bind_blob(put, 2, row_.data(), static_cast<int>(row_.size()), SQLITE_STATIC);
    EXPECT_EQ(sqlite3_step(put), SQLITE_DONE);
    sqlite3_finalize(put);
    EXPECT_EQ(sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
  }
  void notice(const std::string& text, const std::string&) override { ADD_FAILURE() << text; }
  bool committed() const { return committed_; }

 private:
  std::string folder_;
  std::string row_;
  sqlite3* db_ = nullptr;
  bool committed_ = false;
};

// A folder old enough for its timestamp to tell is named once when nothing changed
// between its reading and the write lock; an alias another process kept meanwhile for
// one of its files still wins over the one worked out before the wait.
TEST_F(KeptAliasesTest, AnAliasKeptWhileTheListingWaitedForTheLockIsTheOneKept) {
  struct Case {
    const char* name;
    std::string rowMeanwhile;  // none: no other process
    std::string kept;
  } cases[] = {
      {"nothing changes meanwhile", "", "MYSONG~1.MOD"},
      {"another process names the file meanwhile", rowOf("my song b.mod\0MYSONG~7.MOD\0"),
       "MYSONG~7.MOD"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove(store());
    writeNamed(music, "my song b.mod");
    struct timespec past[2];
    clock_gettime(CLOCK_REALTIME, &past[0]);
    past[0].tv_sec -= 60;
    past[1] = past[0];
    ASSERT_EQ(utimensat(AT_FDCWD, music.path().c_str(), past, 0), 0);
    AliasStore(store()).read("/");  // a store, with nothing for the folder yet
    std::optional<CommitWhileWaited> other;
    if (!c.rowMeanwhile.empty())
      other.emplace(store(), fs::canonical(music.path()).string(), c.rowMeanwhile);
    DosFileSystem dos{{{'C', music.path()}}, store()};
    if (other) dos.setAliasStoreListener(&*other);
    auto listed = dos.listDirectory("C:\\");
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_EQ(listed[0].dosName, c.kept);
    EXPECT_EQ(other.has_value(), other && other->committed());
    EXPECT_EQ(listing(), (Aliases{{"my song b.mod", c.kept}}));
  }
}

// A store path that cannot even be looked at stops no program: it runs without the store
// and says so.
TEST_F(KeptAliasesTest, AStorePathThatCannotBeCheckedStopsNoProgram) {
  writeNamed(music, "verylongname.s3m");
  fs::create_symlink("loop", state.path() / "loop");
  auto looped = state.path() / "loop" / "aliases.db";
  ScopedVariable store("VORIREVA_ALIAS_STORE", looped.string());
  ScopedVariable untold(kAliasNoticeVariable, std::nullopt);
  Run run = command("TYPE VERYLO~1.S3M");
  EXPECT_EQ(run.output, "verylongname.s3m");
  EXPECT_EQ(run.errors, "DOS aliases may change: cannot keep them in " + looped.string() +
                            " (Too many levels of symbolic links)\n");
}

}  // namespace
}  // namespace zem
