/*
 * Clears the console, then writes the banner in its own colours and the syntax and option lines
 * below it.
 */
#include "app/help_screen.h"

#include "console/primitives.h"

namespace zem {

void showHelpScreen(Console& console) {
  console.clear();
  console.setColours(14, 5);
  console.writeLine(bannerText());
  console.setColours(15, 0);
  console.writeLine();
  console.writeLine(" Syntax: VORIREVA [options]");
  console.writeLine();
  console.writeLine(" Command line parameters:");
  const char* options[] = {"{pathname}  Starting directory", "-?,-h  This help screen",
                           "-ns    Disable swapper"};
  // The bound is the length of options, so a new line needs both changed.
  for (int i = 0; i < 3; ++i) {
    console.moveTo(7 + i, 4);
    console.writeLine(options[i]);
  }
}

}  // namespace zem
