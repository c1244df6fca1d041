// The shell's DOS names while another program holds the alias store: the aliases kept by an
// earlier run are the ones shown, and the store's notice reaches the message area.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include "shell_run.h"
#include "testing/held_write_lock.h"

namespace zem::testing::locked_aliases_test {
namespace {

// A MOD file whose header starts with the title.
std::string modFile(const std::string& title) {
  std::string bytes = title;
  bytes.resize(2048, '\0');
  return bytes;
}

// The DOS name shown on the list for each title.
std::map<std::string, std::string> namesByTitle(const ScreenDump& screen) {
  std::map<std::string, std::string> names;
  for (int row = 4; row <= 43; ++row) {
    std::string text = screen.rowText(row);
    auto at = text.find("Song ");
    if (at == std::string::npos) continue;
    std::string name = screen.textAt(row, 6, 12);
    name.erase(name.find_last_not_of(' ') + 1);
    names[text.substr(at, 6)] = name;
  }
  return names;
}

TEST(KeptAliases, ALockedStoreShowsTheAliasesAnEarlierRunKept) {
  ShellWorld world;
  auto store = world.root() / "state" / "aliases.db";
  world.environment["VORIREVA_ALIAS_STORE"] = store.string();
  world.environment["VORIREVA_ALIAS_WAIT"] = "300";
  world.write("MODS/verylongname b.mod", modFile("Song B"));
  world.write("MODS/verylongname c.mod", modFile("Song C"));
  ShellRun first = world.run({"C:\\MODS"}, "Dump Esc");
  ASSERT_EQ(first.dumps.size(), 1u);
  EXPECT_EQ(namesByTitle(first.dumps[0]),
            (std::map<std::string, std::string>{{"Song B", "VERYLO~1.MOD"},
                                                {"Song C", "VERYLO~2.MOD"}}));
  // Gone and come: what is kept must change, and another program holds the store.
  std::filesystem::remove(world.root() / "MODS" / "verylongname c.mod");
  world.write("MODS/verylongname a.mod", modFile("Song A"));  // sorts first
  std::optional<HeldWriteLock> holder(std::in_place, store);
  ShellRun locked = world.run({"C:\\MODS"}, "Dump Esc");
  holder.reset();
  EXPECT_EQ(locked.exitStatus, 0);
  ASSERT_EQ(locked.dumps.size(), 1u);
  const std::map<std::string, std::string> kept{{"Song A", "VERYLO~3.MOD"},
                                                {"Song B", "VERYLO~1.MOD"}};
  EXPECT_EQ(namesByTitle(locked.dumps[0]), kept);
  EXPECT_EQ(locked.dumps[0].textAt(46, 3, 41), "DOS aliases may change: cannot keep them ");
  // Free again, the store takes what the locked run showed.
  ShellRun after = world.run({"C:\\MODS"}, "Dump Esc");
  ASSERT_EQ(after.dumps.size(), 1u);
  EXPECT_EQ(namesByTitle(after.dumps[0]), kept);
  EXPECT_EQ(after.dumps[0].textAt(46, 3, 41), std::string(41, ' '));
}

}  // namespace
}  // namespace zem::testing::locked_aliases_test
