// Folders of small MODs S001.MOD, S002.MOD, ... titled "Title k", and a home whose
// settings are the delivered ones sorted by name: the world most list tests start from.
#pragma once

#include <cstdio>
#include <string>

#include "shell_run.h"

namespace zem::testing {

inline constexpr int kBarAttribute = 127;

// soundCard..effect in file order: port/irq/dma Auto, 44 kHz, panning 100, height 50,
// volume 64, player 1, swap count 3.
inline std::string settingsBytes(int sortOrder = 0) {
  int bytes[] = {0, 0, 0, 0, 44, 0, 0, 100, 50, 64, 0, 1, 1, 1, 1, 1, sortOrder, 0, 1, 1, 1, 3, 11};
  std::string file;
  for (int b : bytes) file += static_cast<char>(b);
  return file + "ZEM.EXE";
}

// A MOD file of 2 KB whose header starts with the title.
inline std::string modFile(const std::string& title, size_t size = 2048) {
  std::string bytes = title.substr(0, 20);
  bytes.resize(size, '\0');
  return bytes;
}

inline std::string songName(int k) {
  char name[32];
  std::snprintf(name, sizeof name, "S%03d.MOD", k);
  return name;
}

inline void makeSongs(const ShellWorld& world, const std::string& folder, int count) {
  for (int k = 1; k <= count; ++k)
    world.write(folder + "/" + songName(k), modFile("Title " + std::to_string(k)));
}

inline ShellWorld worldWith(int songs) {
  ShellWorld world;
  world.write("HOME/VORIREVA.CFG", settingsBytes());
  makeSongs(world, "MODS", songs);
  return world;
}

// The row of the bar on the list (screen rows 4..43), or 0.
inline int barRow(const ScreenDump& screen) {
  for (int row = 4; row <= 43; ++row)
    if (screen.attributeAt(row, 6) == kBarAttribute && screen.attributeAt(row, 17) == kBarAttribute)
      return row;
  return 0;
}

}  // namespace zem::testing
