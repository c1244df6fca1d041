// Everything the user sets for the player, plus the list order and the swap counter.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace zem {

struct PlayerSettings {
  int16_t soundCard = 0;
  int16_t port = 0;
  int16_t irq = 0;
  int16_t dma = 0;
  int16_t eightBitMode = 0;
  int16_t gusDmaDownload = 0;
  int16_t gusTimer = 0;
  int16_t player = 1;  // 1..3
  std::array<std::string, 4> playerPath = {"", "ZEM.EXE", "ZEM32.EXE", "VOK.EXE"};  // 1..3
  int16_t samplingRate = 21;
  int16_t dmaBuffer = 0;
  int16_t stereoPanning = 64;
  int16_t screenHeight = 50;
  int16_t defaultVolume = 64;
  int16_t effect = 11;
  std::string dosCommand;  // never stored in the file
  int16_t randomPlay = 0;
  int16_t qualityMode = 0;
  int16_t looping = 1;
  int16_t stereoPlay = 1;
  int16_t extendedTempos = 1;
  int16_t emsUsage = 1;
  int16_t sortOrder = 0;  // 0 by file name, 1 by song title
  int16_t swapCount = 0;

  // One more swap-out since the last quit. The file keeps the counter in one byte, so it
  // stops at 255 rather than wrapping to 0, which would read as "no swapper running".
  void countSwapOut() {
    if (swapCount < 255) ++swapCount;
  }

  // Entry 0 stays empty; it stands in for a player number outside 1..3.
  const std::string& chosenPlayerPath() const {
    return playerPath[player >= 1 && player <= 3 ? player : 0];
  }
};

}  // namespace zem
