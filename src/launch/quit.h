// The end of a run for good: the temporary files of a play are removed and the closing
// notice is left on the screen. The caller has already saved the settings with the swap
// counter at 0, which also ends a waiting swapper's cycle.
#pragma once

#include <string>

#include "config/player_settings.h"
#include "console/console.h"
#include "launch/launch_files.h"
#include "platform/command_runner.h"
#include "platform/file_system.h"

namespace zem {

// Rows of the notice when the screen height is Auto.
inline constexpr int kNoticeRowsForAuto = 25;

// `saveError` is the settings save's failure, if any, shown under the notice.
void runQuitSequence(Console& console, FileSystem& files, CommandRunner& runner,
                     const PlayerSettings& settings, const std::string& saveError);

}  // namespace zem
