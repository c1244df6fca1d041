/*
 * Builds the batch text in two steps and writes it with the files that keep the catalogue and the
 * list's place. begin() must run before finish(), since it replaces batch_ while finish() adds to
 * it.
 */
#include "launch/swap_out.h"

#include "catalogue/state_file.h"
#include "launch/launch_files.h"

namespace zem {

std::string batchRowsLine(int rows) {
  return "@MODE CON: LINES= " + std::to_string(rows) + " ";
}

void SwapOut::begin(Console& console, PlayerSettings& settings, int rows) {
  console.writeLine("Swapping out...");
  settings.countSwapOut();
  batch_ = batchRowsLine(rows) + "\r\n";
}

bool SwapOut::finish(Console& console, FileSystem& files, const Catalogue& catalogue,
                     const ListPlace& place, const std::string& command) {
  batch_ += "@" + command + "\r\n";
  // Neither failure stops the swap-out; the place file is tried only once the state file is
  // written.
  if (!writeStateFile(catalogue, files))
    console.writeLine(std::string("Cannot write ") + std::string(kStateFileName) +
                      "; the directory will be read again.");
  else if (!writePlaceFile(place, files))
    console.writeLine(std::string("Cannot write ") + std::string(kPlaceFileName) +
                      "; the list starts at its top.");
  // This write alone decides the result.
  if (files.writeFile(kBatchFileName, batch_)) return true;
  console.writeLine(std::string("Cannot write ") + kBatchFileName + ".");
  return false;
}

}  // namespace zem
