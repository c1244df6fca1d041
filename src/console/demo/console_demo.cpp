// A tiny program that shows what the terminal backend draws: a box, glyphs and colours.
// It waits for one key, writes its code and ends; tests run it in a real terminal.
// With the argument "error" it only prints a start-up error, as the shell does before it
// takes the screen over; with "notice" it draws 15 lines of a 25-row screen and ends, as
// the shell's quit does.
#include <cstdio>
#include <string_view>

#include "console/console_factory.h"
#include "console/primitives.h"

int main(int argc, char** argv) {
  auto console = zem::makeConsole();
  if (argc > 1 && std::string_view(argv[1]) == "error") {
    console->write("Error: DEMO.CFG not found!");
    return 1;
  }
  if (argc > 1 && std::string_view(argv[1]) == "notice") {
    console->setRows(25);
    for (int line = 1; line <= 15; ++line) {
      console->write("Notice line");
      console->writeNumberLine(static_cast<int16_t>(line));
    }
    return 0;
  }
  console->writeLine("console demo starting");
  console->setColours(8, 1);
  console->setRows(25);
  console->clear();
  console->setColours(15, 4);
  console->write(zem::bannerText());
  zem::drawBox(*console, 3, 10, 30, 5);
  console->setColours(14, 0);
  console->moveTo(5, 12);
  console->write("\x1a\x1b \xdb\xfb \xb4\xc4\xc3 keys");
  console->setColours(15, 0);
  console->moveTo(10, 1);
  console->write("Press a key");
  const zem::Key key = zem::waitKey(*console);
  console->moveTo(11, 1);
  console->write("Key ");
  console->writeNumber(key.kind == zem::Key::Kind::Extended ? -key.code : key.code);
  console->moveTo(12, 1);
  return 0;
}
