#include "platform/alias_store.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <functional>
#include <optional>
#include <utility>
#include <memory>
#include <string>
#include <vector>

#include "testing/held_write_lock.h"
#include "testing/temp_dir.h"

namespace zem {
namespace {

namespace fs = std::filesystem;

// Every program the platform tests start (COMMAND.COM, ZEMSSWAP.COM) keeps its aliases
// in a store of this test process, never in the user's own.
class TestAliasStore : public ::testing::Environment {
 public:
  void SetUp() override {
    folder_ = std::make_unique<testing::TempDir>();
    ::setenv("VORIREVA_ALIAS_STORE", (folder_->path() / "aliases.db").c_str(), 1);
  }
  void TearDown() override { folder_.reset(); }

 private:
  std::unique_ptr<testing::TempDir> folder_;
};
[[maybe_unused]] auto* const kTestAliasStore =
    ::testing::AddGlobalTestEnvironment(new TestAliasStore);

using Pairs = std::vector<std::pair<std::string, std::string>>;

Pairs pairsOf(const DosNamePairs& entries) {
  Pairs pairs;
  for (const auto& given : entries) pairs.emplace_back(given.hostName, given.dosName);
  return pairs;
}

// The pairs as the store takes them.
DosNamePairs givenOf(const Pairs& pairs) {
  DosNamePairs given;
  for (const auto& [host, dos] : pairs) given.push_back({host, dos});
  return given;
}

Pairs keptIn(AliasStore& store, const std::string& folder) {
  auto kept = store.read(folder);
  EXPECT_TRUE(kept.has_value()) << folder;
  return kept ? pairsOf(kept->entries) : Pairs{};
}

TEST(AliasStore, KeepsEachFolderForTheNextProcess) {
  testing::TempDir temp;
  auto file = temp.path() / "state" / "aliases.db";  // its folder is made at need
  const Pairs first{{"my song.mod", "MYSONG~1.MOD"}, {"other song.mod", "OTHERS~1.MOD"}};
  const Pairs other{{"x y.mod", "XY~1.MOD"}};
  {
    AliasStore store(file);
    EXPECT_EQ(keptIn(store, "/music"), Pairs{});
    ASSERT_TRUE(store.change("/music", [&](const KeptAliases& now) {
      EXPECT_TRUE(now.entries.empty());
      return std::optional(givenOf(first));
    }));
    ASSERT_TRUE(store.change("/other", [&](const KeptAliases&) {
      return std::optional(givenOf(other));
    }));
  }
  AliasStore next(file);
  EXPECT_EQ(keptIn(next, "/music"), first);
  EXPECT_EQ(keptIn(next, "/music/"), Pairs{});  // folders are told apart byte for byte
  ASSERT_TRUE(next.change("/music", [&](const KeptAliases& now) {
    EXPECT_EQ(pairsOf(now.entries), first);
    return std::optional<DosNamePairs>();  // leaves them
  }));
  EXPECT_EQ(keptIn(next, "/music"), first);
  ASSERT_TRUE(next.change("/music", [](const KeptAliases&) {
    return std::optional(DosNamePairs{});  // none left: the row goes
  }));
  EXPECT_EQ(keptIn(next, "/music"), Pairs{});
  EXPECT_EQ(keptIn(next, "/other"), other);
  EXPECT_TRUE(next.usable());
}

// A new store is made beside its place and linked in whole: in WAL, so that readers never
// wait for a writer, with both tables and the triggers that keep them together, and with
// nothing of its making left beside it.
TEST(AliasStore, ANewStoreIsMadeWholeInWalMode) {
  testing::TempDir temp;
  auto file = temp.path() / "aliases.db";
  {
    AliasStore store(file);
    EXPECT_EQ(keptIn(store, "/music"), Pairs{});
  }
  std::vector<std::string> beside;
  for (const auto& entry : fs::directory_iterator(temp.path()))
    beside.push_back(entry.path().filename().string());
  EXPECT_EQ(beside, std::vector<std::string>{"aliases.db"});
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
  std::vector<std::string> found;
  auto collect = [](void* into, int, char** values, char**) {
    static_cast<std::vector<std::string>*>(into)->push_back(values[0]);
    return 0;
  };
  ASSERT_EQ(sqlite3_exec(db, "PRAGMA journal_mode", collect, &found, nullptr), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(db, "SELECT type || ' ' || name FROM sqlite_master ORDER BY 1",
                         collect, &found, nullptr),
            SQLITE_OK);
  sqlite3_close(db);
  EXPECT_EQ(found, (std::vector<std::string>{
                       "wal", "index sqlite_autoindex_folder_aliases_1",
                       "index sqlite_autoindex_subfolder_aliases_1", "table folder_aliases",
                       "table subfolder_aliases", "trigger folder_aliases_added",
                       "trigger folder_aliases_changed", "trigger folder_aliases_removed"}));
}

// What another program that opens the store finds of its log: nothing when it was taken
// into the file, else the bytes left beside it.
uintmax_t logLeft(const fs::path& file) {
  std::error_code none;
  auto size = fs::file_size(file.string() + "-wal", none);
  return none ? 0 : size;
}

// Takes the store's log into its file, as a program of another make might.
void takeLogIn(const fs::path& file) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  EXPECT_EQ(sqlite3_exec(db, "PRAGMA wal_checkpoint(TRUNCATE)", nullptr, nullptr, nullptr),
            SQLITE_OK);
  sqlite3_close(db);
}

// A short log is left beside the store for the next writer to take in, rather than taken
// into the file by every process that ends: the next process reads the aliases through it,
// and one that only reads leaves it as it was. A long one is taken in, so that no program
// starts on a log past a few hundred pages.
TEST(AliasStore, AShortLogIsLeftToTheNextWriterAndALongOneTakenIn) {
  testing::TempDir temp;
  auto file = temp.path() / "aliases.db";
  const Pairs few{{"my song.mod", "MYSONG~1.MOD"}};
  Pairs many;
  for (int i = 0; i < 60000; ++i) {
    auto number = std::to_string(10000 + i);
    many.emplace_back("a rather long song name " + number + ".mod", "S" + number + "~1.MOD");
  }
  {
    AliasStore store(file);
    ASSERT_TRUE(store.change("/few", [&](const KeptAliases&) {
      return std::optional(givenOf(few));
    }));
  }
  const auto left = logLeft(file);
  EXPECT_GT(left, 0u);
  {
    AliasStore reader(file);
    EXPECT_EQ(keptIn(reader, "/few"), few);
  }
  EXPECT_EQ(logLeft(file), left);
  {
    AliasStore writer(file);
    ASSERT_TRUE(writer.change("/many", [&](const KeptAliases&) {
      return std::optional(givenOf(many));
    }));
  }
  EXPECT_EQ(logLeft(file), 0u);
  AliasStore next(file);
  EXPECT_EQ(keptIn(next, "/few"), few);
  EXPECT_EQ(keptIn(next, "/many"), many);
}

// The store's journal mode as a program of another make opening it finds it.
std::string journalModeOf(const fs::path& file) {
  sqlite3* db = nullptr;
  std::string mode;
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_exec(db, "PRAGMA journal_mode",
                 [](void* into, int, char** values, char**) {
                   *static_cast<std::string*>(into) = values[0];
                   return 0;
                 },
                 &mode, nullptr);
  }
  sqlite3_close(db);
  return mode;
}

// A store deleted while its short log is left beside it is made anew keeping nothing: the
// old log would bring back the old store's pages. So is one left with no bytes, as a power
// cut leaves a new store whose pages never reached the disk: SQLite would read it as a
// store without tables, out of WAL mode.
TEST(AliasStore, AStoreGoneOrEmptiedBesideItsLogIsMadeAnewKeepingNothing) {
  for (bool emptied : {false, true}) {
    SCOPED_TRACE(emptied ? "left with no bytes" : "deleted");
    testing::TempDir temp;
    auto file = temp.path() / "aliases.db";
    const Pairs old{{"my song.mod", "MYSONG~1.MOD"}};
    const Pairs other{{"x y.mod", "XY~1.MOD"}};
    {
      AliasStore store(file);
      ASSERT_TRUE(store.change("/music", [&](const KeptAliases&) {
        return std::optional(givenOf(old));
      }));
    }
    ASSERT_GT(logLeft(file), 0u);
    if (emptied) fs::resize_file(file, 0);
    else fs::remove(file);
    {
      AliasStore made(file);
      EXPECT_EQ(keptIn(made, "/music"), Pairs{});
      ASSERT_TRUE(made.change("/other", [&](const KeptAliases&) {
        return std::optional(givenOf(other));
      }));
    }
    EXPECT_EQ(journalModeOf(file), "wal");
    AliasStore next(file);
    EXPECT_EQ(keptIn(next, "/music"), Pairs{});
    EXPECT_EQ(keptIn(next, "/other"), other);
    EXPECT_TRUE(next.usable());
  }
}

// The aliases that may name subfolders are read without the rest; a store of an earlier
// version, which keeps a folder's aliases without that list, says it cannot tell until
// the folder is kept again.
TEST(AliasStore, SubfolderAliasesAreReadApartAndAnOlderStoreSaysItCannotTell) {
  testing::TempDir temp;
  auto file = temp.path() / "aliases.db";
  const Pairs all{{"my music", "MYMUSI~1"}, {"my song.mod", "MYSONG~1.MOD"}};
  const Pairs none;
  AliasStore store(file);
  auto subfolders = [&store](const std::string& folder) {
    auto kept = store.readSubfolders(folder);
    return kept ? std::optional(pairsOf(kept->entries)) : std::nullopt;
  };
  EXPECT_EQ(subfolders("/music"), std::optional(none));  // nothing kept, nothing to tell
  auto keepAll = [&](const KeptAliases&) { return std::optional(givenOf(all)); };
  auto onlyMusic = [](const DosNameGiven& given) { return given.hostName == "my music"; };
  ASSERT_TRUE(store.change("/music", keepAll, onlyMusic));
  EXPECT_EQ(subfolders("/music"), std::optional(Pairs{{"my music", "MYMUSI~1"}}));
  ASSERT_TRUE(store.change("/songs", keepAll, [](const DosNameGiven&) { return false; }));
  EXPECT_EQ(subfolders("/songs"), std::optional(none));
  EXPECT_FALSE(store.lacksSubfolders("/songs"));

  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(db, "DELETE FROM subfolder_aliases", nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(db);
  EXPECT_FALSE(subfolders("/music"));
  EXPECT_TRUE(store.lacksSubfolders("/music"));
  EXPECT_EQ(keptIn(store, "/music"), all);
  ASSERT_TRUE(store.change("/music", keepAll, onlyMusic));
  EXPECT_EQ(subfolders("/music"), std::optional(Pairs{{"my music", "MYMUSI~1"}}));
  // A program of an earlier version changes the folder's aliases alone: the list it
  // does not know of goes with the change.
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(db, "REPLACE INTO folder_aliases(path, aliases) "
                             "VALUES(CAST('/music' AS BLOB), x'6E6577004E45577E3100')",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  sqlite3_close(db);
  EXPECT_FALSE(subfolders("/music"));
  EXPECT_EQ(keptIn(store, "/music"), (Pairs{{"new", "NEW~1"}}));
  ASSERT_TRUE(store.change("/music", keepAll, onlyMusic));
  EXPECT_EQ(subfolders("/music"), std::optional(Pairs{{"my music", "MYMUSI~1"}}));
  // A folder that keeps nothing any more has neither row.
  ASSERT_TRUE(store.change("/music", [](const KeptAliases&) {
    return std::optional(DosNamePairs{});
  }));
  EXPECT_EQ(subfolders("/music"), std::optional(none));
  EXPECT_FALSE(store.lacksSubfolders("/music"));
  EXPECT_TRUE(store.usable());
}

// Restores an environment variable when the test ends.
class ScopedVariable {
 public:
  ScopedVariable(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value) ::setenv(name, value, 1);
    else ::unsetenv(name);
  }
  ~ScopedVariable() {
    if (old_) ::setenv(name_, old_->c_str(), 1);
    else ::unsetenv(name_);
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

TEST(AliasStore, AStoreThatCannotBeWrittenSaysSoOnceAndStaysClosed) {
  testing::TempDir temp;
  temp.write("file", "a file, not a folder");
  ScopedVariable untold(kAliasNoticeVariable, nullptr);
  ::testing::internal::CaptureStderr();
  AliasStore store(temp.path() / "file" / "aliases.db");
  EXPECT_FALSE(store.read("/music"));
  EXPECT_FALSE(store.usable());
  EXPECT_FALSE(store.change("/music", [](const KeptAliases&) {
    return std::optional(DosNamePairs{});
  }));
  AliasStore another(temp.path() / "file" / "aliases.db");  // as in a program started below
  EXPECT_FALSE(another.read("/music"));
  std::string told = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(told, "DOS aliases may change: cannot keep them in " +
                      (temp.path() / "file" / "aliases.db").string() +
                      " (unable to open database file)\n");
  EXPECT_STREQ(std::getenv(kAliasNoticeVariable), "1");

  ::testing::internal::CaptureStderr();
  AliasStore none;  // no store wanted: nothing to say
  EXPECT_FALSE(none.read("/music"));
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
}

// Collects what the store tells, as a program's screen would show it.
class ToldListener : public AliasStoreListener {
 public:
  void waiting(std::chrono::milliseconds waited, std::chrono::milliseconds most) override {
    waits.push_back(waited.count());
    this->most = most.count();
  }
  void notice(const std::string& text, const std::string& brief) override {
    notices.push_back(text);
    EXPECT_LE(brief.size(), 41u) << brief;
  }
  std::vector<long> waits;
  long most = 0;
  std::vector<std::string> notices;
};

using testing::HeldWriteLock;

// A store another process keeps locked past the wait is read on: a change gives up after
// telling each step of the wait, and the aliases it keeps still come back.
TEST(AliasStore, AStoreLockedPastTheWaitIsStillReadAndTellsItsWait) {
  testing::TempDir temp;
  auto file = temp.path() / "aliases.db";
  const Pairs kept{{"my song.mod", "MYSONG~1.MOD"}};
  {
    AliasStore writer(file);
    ASSERT_TRUE(writer.change("/music", [&](const KeptAliases&) {
      return std::optional(givenOf(kept));
    }));
  }
  ScopedVariable wait(kAliasWaitVariable, "300");
  ScopedVariable untold(kAliasNoticeVariable, nullptr);
  HeldWriteLock lock(file);
  AliasStore store(file);
  ToldListener told;
  store.setListener(&told);
  EXPECT_EQ(keptIn(store, "/music"), kept);
  EXPECT_TRUE(told.waits.empty()) << "a reader waited for the writer";
  bool decided = false;
  EXPECT_FALSE(store.change("/music", [&](const KeptAliases&) {
    decided = true;
    return std::optional(DosNamePairs{});
  }));
  EXPECT_FALSE(decided);
  EXPECT_EQ(told.most, 300);
  ASSERT_GE(told.waits.size(), 3u);  // steps of 100 ms, each told
  EXPECT_EQ(told.waits.front(), 0);
  EXPECT_TRUE(std::is_sorted(told.waits.begin(), told.waits.end()));
  EXPECT_LT(told.waits.back(), 300);
  EXPECT_EQ(told.notices, std::vector<std::string>{"DOS aliases may change: cannot keep them in " +
                                                   file.string() + " (database is locked)"});
  EXPECT_TRUE(store.usable());
  EXPECT_FALSE(store.writable());
  EXPECT_EQ(keptIn(store, "/music"), kept);  // read on, kept as it was
  EXPECT_EQ(told.notices.size(), 1u);
}

// A path that cannot even be looked at is a store that cannot be opened, never the end
// of the program.
TEST(AliasStore, AStorePathThatCannotBeCheckedFallsBackWithTheNotice) {
  testing::TempDir temp;
  fs::create_symlink("loop", temp.path() / "loop");
  fs::create_directories(temp.path() / "closed");
  struct Case {
    const char* name;
    fs::path file;
    const char* reason;
  } cases[] = {
      {"a link loop", temp.path() / "loop" / "aliases.db", "Too many levels of symbolic links"},
      {"a name too long", temp.path() / std::string(300, 'x') / "aliases.db", "File name too long"},
      {"a folder closed to us", temp.path() / "closed" / "state" / "aliases.db",
       "Permission denied"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    bool closed = c.file.string().find("closed") != std::string::npos;
    if (closed && ::geteuid() == 0) {
      std::cout << "as root a closed folder is open: that case is left out\n";
      continue;
    }
    if (closed) fs::permissions(temp.path() / "closed", fs::perms::none);
    ScopedVariable untold(kAliasNoticeVariable, nullptr);
    ToldListener told;
    AliasStore store(c.file);
    store.setListener(&told);
    EXPECT_FALSE(store.read("/music"));
    EXPECT_FALSE(store.change("/music", [](const KeptAliases&) {
      return std::optional(DosNamePairs{});
    }));
    EXPECT_FALSE(store.usable());
    EXPECT_EQ(told.notices, std::vector<std::string>{"DOS aliases may change: cannot keep them in " +
                                                     c.file.string() + " (" + c.reason + ")"});
    if (closed) fs::permissions(temp.path() / "closed", fs::perms::owner_all);
  }
}

// A row's bytes as written, its NULs and all.
template <size_t N>
std::string rowOf(const char (&text)[N]) {
  return std::string(text, N - 1);
}

// Damaged rows are not believed: a folder whose row gives one alias to two files reads
// as keeping none, and is named again by its next reading.
TEST(AliasStore, ARowGivingTwoFilesOneAliasReadsAsNone) {
  testing::TempDir temp;
  auto file = temp.path() / "aliases.db";
  AliasStore store(file);
  ASSERT_TRUE(store.change("/music", [](const KeptAliases&) {
    return std::optional(DosNamePairs{{"a", "A"}});  // made, so that rows can be written
  }));
  struct Case {
    const char* name;
    std::string row;  // host NUL alias NUL ...
    Pairs read;
  } cases[] = {
      {"distinct", rowOf("a long.mod\0ALONG~1.MOD\0b long.mod\0ALONG~2.MOD\0"),
       {{"a long.mod", "ALONG~1.MOD"}, {"b long.mod", "ALONG~2.MOD"}}},
      {"one alias twice", rowOf("a long.mod\0ALONG~1.MOD\0b long.mod\0ALONG~1.MOD\0"),
       {}},
      {"one alias in two cases",
       rowOf("a long.mod\0ALONG~1.MOD\0b long.mod\0along~1.mod\0"), {}},
      {"apart", rowOf("a\0X~1\0b\0Y~1\0c\0X~1\0"), {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    sqlite3_stmt* put = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "REPLACE INTO folder_aliases(path, aliases) "
                                     "VALUES(CAST('/music' AS BLOB), ?1)", -1, &put, nullptr),
              SQLITE_OK);
    sqlite3_bind_blob(put, 1, c.row.data(), static_cast<int>(c.row.size()), SQLITE_STATIC);
    ASSERT_EQ(sqlite3_step(put), SQLITE_DONE);
    sqlite3_finalize(put);
    sqlite3_close(db);
    EXPECT_EQ(keptIn(store, "/music"), c.read);
  }
  EXPECT_TRUE(store.usable());
}

// A file that is no store, or a store whose pages are damaged, is moved aside beside it
// (its contents kept for whoever wants them) and a new store made, with one notice.
TEST(AliasStore, AnUnreadableStoreIsSetAsideAndMadeAnew) {
  struct Case {
    const char* name;
    std::function<void(const fs::path&)> spoil;
  } cases[] = {
      {"no database", [](const fs::path& file) {
         std::ofstream(file, std::ios::trunc) << std::string(8192, 'x');
       }},
      {"damaged pages", [](const fs::path& file) {
         {
           AliasStore store(file);
           ASSERT_TRUE(store.change("/music", [](const KeptAliases&) {
             return std::optional(DosNamePairs{{"my song.mod", "MYSONG~1.MOD"}});
           }));
         }
         takeLogIn(file);  // the pages damaged below are the store's, not stale copies
         ASSERT_FALSE(fs::exists(file.string() + "-wal") && fs::file_size(file.string() + "-wal") > 0);
         std::fstream bytes(file, std::ios::in | std::ios::out | std::ios::binary);
         bytes.seekp(4096);  // every page past the first, which names the tables
         std::string junk(fs::file_size(file) - 4096, '\xA5');
         bytes.write(junk.data(), static_cast<std::streamsize>(junk.size()));
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    testing::TempDir temp;
    auto file = temp.path() / "aliases.db";
    c.spoil(file);
    auto spoilt = temp.read("aliases.db");
    ScopedVariable untold(kAliasNoticeVariable, nullptr);
    ToldListener told;
    {
      AliasStore store(file);
      store.setListener(&told);
      EXPECT_EQ(keptIn(store, "/music"), Pairs{});
      ASSERT_TRUE(store.change("/music", [](const KeptAliases&) {
        return std::optional(DosNamePairs{{"new song.mod", "NEWSON~1.MOD"}});
      }));
      EXPECT_TRUE(store.writable());
    }
    EXPECT_EQ(told.notices, std::vector<std::string>{
                                "DOS aliases were made anew: " + file.string() +
                                " could not be read (" +
                                (c.name == std::string("no database")
                                     ? "file is not a database"
                                     : "database disk image is malformed") +
                                "), kept as " + file.string() + ".damaged"});
    EXPECT_EQ(temp.read("aliases.db.damaged"), spoilt);
    AliasStore next(file);  // as the next process finds it
    next.setListener(&told);
    EXPECT_EQ(keptIn(next, "/music"), (Pairs{{"new song.mod", "NEWSON~1.MOD"}}));
    EXPECT_EQ(told.notices.size(), 1u);
  }
}

// The writer's rows for three folders: folder k holds n pairs "host i" -> "HOST~i" for
// i < n, written whole in one change each. It tells `started` after its first change.
void writeForever(const fs::path& file, int started) {
  AliasStore store(file);
  for (unsigned round = 0;; ++round) {
    if (round == 1 && write(started, "x", 1) != 1) _exit(1);
    unsigned count = 1 + round % 97;
    Pairs pairs;
    for (unsigned i = 0; i < count; ++i) {
      pairs.emplace_back("host " + std::to_string(1000 + i), "HOST~" + std::to_string(i));
    }
    auto given = givenOf(pairs);
    if (!store.change("/folder" + std::to_string(round % 3),
                      [&](const KeptAliases&) { return std::optional(given); })) {
      _exit(1);
    }
  }
}

TEST(AliasStore, AKilledWriterNeverLeavesItUnreadable) {
  testing::TempDir temp;
  auto file = temp.path() / "aliases.db";
  for (int kill = 0; kill < 12; ++kill) {
    int started[2];
    ASSERT_EQ(pipe(started), 0);
    pid_t writer = fork();
    ASSERT_GE(writer, 0);
    if (writer == 0) writeForever(file, started[1]);
    char byte;
    ASSERT_EQ(read(started[0], &byte, 1), 1);
    close(started[0]);
    close(started[1]);
    usleep(500 + 1500 * kill);
    ::kill(writer, SIGKILL);
    int status = 0;
    waitpid(writer, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the writer failed on its own";

    AliasStore reader(file);
    size_t found = 0;
    for (int folder = 0; folder < 3; ++folder) {
      auto pairs = keptIn(reader, "/folder" + std::to_string(folder));
      found += pairs.size();
      for (size_t i = 0; i < pairs.size(); ++i) {
        EXPECT_EQ(pairs[i], std::pair("host " + std::to_string(1000 + i), "HOST~" + std::to_string(i)))
            << "kill " << kill << ", folder " << folder;
      }
    }
    ASSERT_TRUE(reader.usable());
    EXPECT_GT(found, 0u);
  }
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
  sqlite3_stmt* check = nullptr;
  ASSERT_EQ(sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &check, nullptr), SQLITE_OK);
  ASSERT_EQ(sqlite3_step(check), SQLITE_ROW);
  EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(check, 0)), "ok");
  sqlite3_finalize(check);
  sqlite3_close(db);
}

}  // namespace
}  // namespace zem
