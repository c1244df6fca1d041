// The swap-out's files, in two halves around the settings save: first the notice, the
// counter and the batch file's rows line; after the save the command line and the
// catalogue in the state file. The batch file and the state file appear whole, when
// both halves are done.
#pragma once

#include <string>

#include "catalogue/catalogue.h"
#include "catalogue/list_place.h"
#include "config/player_settings.h"
#include "console/console.h"
#include "platform/file_system.h"

namespace zem {

// "@MODE CON: LINES= 50 ", the rows in the print form of a number.
std::string batchRowsLine(int rows);

class SwapOut {
 public:
  // "Swapping out...", one more swap-out counted, the first batch line.
  void begin(Console& console, PlayerSettings& settings, int rows);
  // The second batch line, "@" and the command; the state file with the list's place
  // beside it; all written. False,
  // with the reason on the screen, when the batch file cannot be written: nothing would
  // run the command then.
  bool finish(Console& console, FileSystem& files, const Catalogue& catalogue,
              const ListPlace& place, const std::string& command);

 private:
  std::string batch_;
};

}  // namespace zem
