/*
 * Removes the temporary files through the command runner, then sets up the screen and prints the
 * banner, the thanks and the notice table. The removal comes before the screen is cleared, so text
 * it may leave there does not stay among the notice. A failed save is told last, below everything
 * else, where the clearing cannot wipe it.
 */
#include "launch/quit.h"

#include "console/primitives.h"

namespace zem {
namespace {

constexpr int kGrey = 7;
constexpr int kGreen = 10;
constexpr int kLightRed = 12;

// One line of the notice: pieces alternate grey and green, starting with grey.
struct NoticeLine {
  // A null ends the line early, and a null in first place makes a blank line. A line using all
  // four pieces has no null, so the loop that writes them must also stop at 4.
  const char* pieces[4];
  const char* contact;  // written from column 50 in green, or nothing
};

constexpr NoticeLine kNotice[] = {
    {{"   ", "ZEM Shell", " may be used and passed on freely, whole and unchanged;", nullptr},
     nullptr},
    {{"   the terms are in ", "VORIREVA.DOC", ".", nullptr}, nullptr},
    {{nullptr}, nullptr},
    {{"   The player ", "ZEM", " comes under its own terms, found in ", "ZEM.DOC"}, nullptr},
    {{"   and costs ", "nothing", ".", nullptr}, nullptr},
    {{nullptr}, nullptr},
    {{"   Comments and bug reports are welcome:", nullptr}, "ZEM Shell developers"},
    {{"   write to us, and newer versions of", nullptr}, "the project's issue list"},
    {{"   our programs will reach you.", nullptr}, "(see README.md)"},
    {{"   Thank you for listening.", nullptr}, nullptr},
};

// The name goes into the command unquoted, so it must hold no blanks. A missing file runs no
// command at all.
void removeIfPresent(FileSystem& files, CommandRunner& runner, const char* name) {
  if (files.fileExists(name)) runner.runCommand(std::string("DEL ") + name);
}

void writeNoticeLine(Console& console, const NoticeLine& line) {
  for (int i = 0; i < 4 && line.pieces[i]; ++i) {
    console.setForeground(i % 2 == 0 ? kGrey : kGreen);
    console.write(line.pieces[i]);
  }
  if (line.contact) {
    console.tabTo(50);
    console.setForeground(kGreen);
    console.write(line.contact);
  }
  console.setForeground(kGrey);
  console.writeLine();
}

}  // namespace

void runQuitSequence(Console& console, FileSystem& files, CommandRunner& runner,
                     const PlayerSettings& settings, const std::string& saveError) {
  console.moveTo(2, 1);
  removeIfPresent(files, runner, kListFileName);
  removeIfPresent(files, runner, kBatchFileName);

  console.setColours(kGrey, 0);
  int rows = settings.screenHeight;
  // Only 25, 43 and 50 are taken as they are; any other height, such as 60, becomes
  // kNoticeRowsForAuto.
  console.setRows(rows == 25 || rows == 43 || rows == 50 ? rows : kNoticeRowsForAuto);
  console.clear();
  console.setColours(15, 4);
  console.writeLine(bannerText());
  // Background 4 is for the banner alone, so it is put back before the next line is written.
  console.setColours(kGrey, 0);
  console.writeLine();
  console.tabTo(20);
  const char* first[] = {"Thank you for using ", "ZEM Shell", " with ", "ZEM"};
  // Even pieces are grey and odd ones green, as in the table's lines: the two names at 1 and 3
  // come out green.
  for (int i = 0; i < 4; ++i) {
    console.setForeground(i % 2 == 0 ? kGrey : kGreen);
    console.write(first[i]);
  }
  console.setForeground(kGrey);
  console.writeLine();
  console.writeLine();
  for (const NoticeLine& line : kNotice) writeNoticeLine(console, line);

  if (!saveError.empty()) {
    console.writeLine();
    console.setForeground(kLightRed);
    console.writeLine(saveError);
    console.setForeground(kGrey);
  }
}

}  // namespace zem
