// The settings panel through the real shell: every item edited, the player's command
// line built from the edits, and every value back after a quit and a new start.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "shell_run.h"

namespace zem::testing::panel_test {
namespace {

// From the list: into the panel, one edit per item from the sound card line down.
constexpr const char* kEditEveryItem =
    R"(Tab Enter Down Enter)"                                       // sound card 1
    R"( Down Enter "200" Enter Down Enter "7" Enter Down Enter "1" Enter)"  // port, irq, dma
    R"( Down Enter Down Enter Down Enter)"                         // 8-bit, GUS DMA, GUS timer
    R"( Down Down Enter Down Down Enter "MYZEM.EXE" Enter)"        // player 2 and its path
    R"( Down Enter Left Enter Down Enter "4096" Enter)"            // 43 KHz, DMA buffer
    R"( Down Enter Left Enter Down Enter Down Enter Left Enter)"   // panning, height, volume
    R"( Down Enter Up Enter Down Enter "." Enter)"                 // effect 10, DOS prompt
    R"( Down Enter Down Enter Down Enter Down Enter Down Enter Down Enter)";  // the switches

// The panel's text, rows 4 to 35, without the DOS command line.
std::vector<std::string> panelText(const ScreenDump& screen) {
  std::vector<std::string> rows;
  for (int row = 4; row <= 35; ++row)
    if (row != 27) rows.push_back(screen.textAt(row, 51, 29));
  return rows;
}

TEST(Panel, EditEveryItemPlayWithThemAndFindThemAgain) {
  ShellWorld world;
  world.write("MODS/A.MOD", std::string("Tune A").append(2048, '\0'));
  auto player = world.write("HOME/MYZEM.EXE", "#!/bin/sh\necho \"args: $*\"\n");
  ::chmod(player.c_str(), 0755);
  std::string delivered = world.read("HOME/VORIREVA.CFG");

  ShellRun edit = world.run({"-ns", "C:\\MODS"}, std::string(kEditEveryItem) + " Left Enter Tab Dump Esc");
  EXPECT_EQ(edit.exitStatus, 0);
  std::string song = (world.root() / "MODS" / "A.MOD").string();
  // Looping is delivered Off, so its edit turns it On: no -l.
  EXPECT_NE(edit.output.find("args: " + song +
                             " -c1 -p200 -i7 -d1 -s43 -n60 -f10 -o -8 -g -gt -a63 -t4096 -e -b -w"),
            std::string::npos)
      << edit.output;
  std::string saved = world.read("HOME/VORIREVA.CFG");  // 4096 leaves the low byte 0
  for (size_t offset : {0, 1, 2, 3, 4, 6, 7, 8, 9, 10, 11, 12, 14, 15, 17, 18, 19, 20, 22})
    EXPECT_NE(saved[offset], delivered[offset]) << "offset " << offset;
  EXPECT_EQ(saved.substr(23), "MYZEM.EXE");

  ShellRun again = world.run({"-ns", "C:\\MODS"}, "Tab Dump Esc");
  ASSERT_EQ(edit.dumps.size(), 1u);
  ASSERT_EQ(again.dumps.size(), 1u);
  EXPECT_EQ(panelText(again.dumps[0]), panelText(edit.dumps[0]));
  EXPECT_EQ(again.dumps[0].textAt(27, 56, 12), "            ");  // the DOS command is not kept
  EXPECT_EQ(edit.dumps[0].textAt(27, 56, 12), "(DOS Prompt)");
}

}  // namespace
}  // namespace zem::testing::panel_test
