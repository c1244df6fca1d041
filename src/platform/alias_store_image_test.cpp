// The bytes a new alias store is written from, against the store SQLite makes of its
// tables: one of them changed without the other would make stores that lack a table, or
// keep one this version no longer has.
#include "platform/alias_store_image.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "testing/temp_dir.h"

namespace zem {
namespace {

namespace fs = std::filesystem;

// Each row of a query, its columns joined by "|".
std::vector<std::string> rowsOf(const fs::path& file, const char* query) {
  sqlite3* db = nullptr;
  EXPECT_EQ(sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
  std::vector<std::string> rows;
  auto collect = [](void* into, int columns, char** values, char**) {
    std::string row;
    for (int i = 0; i < columns; ++i) {
      row += std::string(i ? "|" : "") + (values[i] ? values[i] : "");
    }
    static_cast<std::vector<std::string>*>(into)->push_back(row);
    return 0;
  };
  EXPECT_EQ(sqlite3_exec(db, query, collect, &rows, nullptr), SQLITE_OK) << query;
  sqlite3_close(db);
  return rows;
}

TEST(AliasStoreImage, IsTheStoreSqliteMakesOfTheTables) {
  testing::TempDir temp;
  auto written = temp.path() / "written.db";
  {
    const std::string bytes = emptyAliasStoreFile();
    std::ofstream(written, std::ios::binary)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }
  auto made = temp.path() / "made.db";
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(made.c_str(), &db), SQLITE_OK);
  const std::string tables = std::string("BEGIN;") + kAliasStoreTables + ";COMMIT";
  for (const char* step : {"PRAGMA journal_mode=OFF", tables.c_str(), "PRAGMA journal_mode=WAL"})
    ASSERT_EQ(sqlite3_exec(db, step, nullptr, nullptr, nullptr), SQLITE_OK) << step;
  sqlite3_close(db);

  const char* schema =
      "SELECT type, name, tbl_name, rootpage, sql FROM sqlite_master ORDER BY name";
  EXPECT_EQ(rowsOf(written, schema), rowsOf(made, schema));
  EXPECT_EQ(rowsOf(written, "SELECT count(*) FROM sqlite_master"), std::vector<std::string>{"7"});
  EXPECT_EQ(rowsOf(written, "PRAGMA integrity_check"), std::vector<std::string>{"ok"});
  EXPECT_EQ(rowsOf(written, "PRAGMA journal_mode"), std::vector<std::string>{"wal"});
  EXPECT_EQ(rowsOf(written, "PRAGMA page_count"), rowsOf(made, "PRAGMA page_count"));
}

}  // namespace
}  // namespace zem
