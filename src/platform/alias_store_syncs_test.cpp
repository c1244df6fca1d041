// The syncs the alias store asks of SQLite: none for the first changes of a new store, whose
// log is left short, and both of a checkpoint's whenever one takes the log into the file,
// also after a change written without them.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <optional>
#include <string>
#include <utility>

#include "platform/alias_store.h"
#include "testing/temp_dir.h"

namespace zem {
namespace {

namespace fs = std::filesystem;

// The default VFS, counting the syncs asked of every file opened through it while the
// object lives. Each file of it holds the real one behind its own.
class CountedSyncs {
 public:
  CountedSyncs() : real_(sqlite3_vfs_find(nullptr)), vfs_(*real_) {
    counter_ = this;
    vfs_.zName = "counted-syncs";
    vfs_.szOsFile = static_cast<int>(sizeof(File)) + real_->szOsFile;
    vfs_.xOpen = &open;
    sqlite3_vfs_register(&vfs_, 1);
  }
  ~CountedSyncs() {
    sqlite3_vfs_register(real_, 1);
    sqlite3_vfs_unregister(&vfs_);
    counter_ = nullptr;
  }
  CountedSyncs(const CountedSyncs&) = delete;
  CountedSyncs& operator=(const CountedSyncs&) = delete;

  // The syncs asked since the last call.
  int taken() { return std::exchange(syncs_, 0); }

 private:
  struct File {
    sqlite3_file base;
    sqlite3_file* real;
  };
  static sqlite3_file* realOf(sqlite3_file* file) { return reinterpret_cast<File*>(file)->real; }

  static int open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* out) {
    auto* own = reinterpret_cast<File*>(file);
    own->real = reinterpret_cast<sqlite3_file*>(own + 1);
    int opened = counter_->real_->xOpen(counter_->real_, name, own->real, flags, out);
    own->base.pMethods = own->real->pMethods ? &kMethods : nullptr;
    return opened;
  }
  static int sync(sqlite3_file* file, int flags) {
    ++counter_->syncs_;
    return realOf(file)->pMethods->xSync(realOf(file), flags);
  }

  static inline const sqlite3_io_methods kMethods = {
      3,
      [](sqlite3_file* f) { return realOf(f)->pMethods->xClose(realOf(f)); },
      [](sqlite3_file* f, void* b, int n, sqlite3_int64 at) {
        return realOf(f)->pMethods->xRead(realOf(f), b, n, at);
      },
      [](sqlite3_file* f, const void* b, int n, sqlite3_int64 at) {
        return realOf(f)->pMethods->xWrite(realOf(f), b, n, at);
      },
      [](sqlite3_file* f, sqlite3_int64 size) {
        return realOf(f)->pMethods->xTruncate(realOf(f), size);
      },
      &sync,
      [](sqlite3_file* f, sqlite3_int64* size) {
        return realOf(f)->pMethods->xFileSize(realOf(f), size);
      },
      [](sqlite3_file* f, int lock) { return realOf(f)->pMethods->xLock(realOf(f), lock); },
      [](sqlite3_file* f, int lock) { return realOf(f)->pMethods->xUnlock(realOf(f), lock); },
      [](sqlite3_file* f, int* out) {
        return realOf(f)->pMethods->xCheckReservedLock(realOf(f), out);
      },
      [](sqlite3_file* f, int op, void* arg) {
        return realOf(f)->pMethods->xFileControl(realOf(f), op, arg);
      },
      [](sqlite3_file* f) { return realOf(f)->pMethods->xSectorSize(realOf(f)); },
      [](sqlite3_file* f) { return realOf(f)->pMethods->xDeviceCharacteristics(realOf(f)); },
      [](sqlite3_file* f, int region, int size, int extend, void volatile** at) {
        return realOf(f)->pMethods->xShmMap(realOf(f), region, size, extend, at);
      },
      [](sqlite3_file* f, int offset, int n, int flags) {
        return realOf(f)->pMethods->xShmLock(realOf(f), offset, n, flags);
      },
      [](sqlite3_file* f) { realOf(f)->pMethods->xShmBarrier(realOf(f)); },
      [](sqlite3_file* f, int remove) { return realOf(f)->pMethods->xShmUnmap(realOf(f), remove); },
      [](sqlite3_file* f, sqlite3_int64 at, int n, void** p) {
        return realOf(f)->pMethods->xFetch(realOf(f), at, n, p);
      },
      [](sqlite3_file* f, sqlite3_int64 at, void* p) {
        return realOf(f)->pMethods->xUnfetch(realOf(f), at, p);
      },
  };

  static inline CountedSyncs* counter_ = nullptr;
  sqlite3_vfs* real_;
  sqlite3_vfs vfs_;
  int syncs_ = 0;
};

// `count` pairs of one folder, "song NNNNN.mod" -> "SNNNNN~1.MOD".
DosNamePairs songs(int count) {
  DosNamePairs pairs;
  for (int i = 0; i < count; ++i) {
    auto number = std::to_string(10000 + i);
    pairs.push_back({"song " + number + ".mod", "S" + number + "~1.MOD"});
  }
  return pairs;
}

bool keep(AliasStore& store, const std::string& folder, const DosNamePairs& pairs) {
  return store.change(folder, [&](const KeptAliases&) { return std::optional(pairs); });
}

// A folder of 60,000 songs fills more of the log than is left at the end of a program.
constexpr int kLongLog = 60000;

TEST(AliasStoreSyncs, TheFirstChangesOfANewStoreAskForNoSync) {
  testing::TempDir temp;
  CountedSyncs counted;
  {
    AliasStore store(temp.path() / "aliases.db");
    ASSERT_TRUE(keep(store, "/home", songs(1)));   // the first into the new log
    ASSERT_TRUE(keep(store, "/music", songs(1000)));  // after it
  }
  EXPECT_EQ(counted.taken(), 0);
}

// Whatever takes the log into the file syncs it first and the file after: a writer past
// the log's length, or the end of a program whose log is long. A long first change, written
// without syncs, reaches the file only so.
TEST(AliasStoreSyncs, EveryCheckpointSyncsTheLogAndTheFile) {
  struct Case {
    const char* name;
    bool newStore;  // else an earlier program left a short log
  } cases[] = {{"a long first change", true}, {"a long change after a short one", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    testing::TempDir temp;
    auto file = temp.path() / "aliases.db";
    if (!c.newStore) {
      AliasStore earlier(file);
      ASSERT_TRUE(keep(earlier, "/home", songs(1)));
    }
    CountedSyncs counted;
    {
      AliasStore store(file);
      ASSERT_TRUE(store.read("/music"));
      const auto madeSize = fs::file_size(file);
      ASSERT_TRUE(keep(store, "/music", songs(kLongLog)));
      if (c.newStore) {
        EXPECT_EQ(counted.taken(), 0);
        EXPECT_EQ(fs::file_size(file), madeSize);  // nothing taken in unsynced
      } else {
        EXPECT_GE(counted.taken(), 2);
      }
      ASSERT_TRUE(keep(store, "/other", songs(1)));
    }
    EXPECT_GE(counted.taken(), 2);
    EXPECT_FALSE(fs::exists(file.string() + "-wal"));
    AliasStore next(file);
    auto kept = next.read("/music");
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->entries.size(), static_cast<size_t>(kLongLog));
  }
}

}  // namespace
}  // namespace zem
