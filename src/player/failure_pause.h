// A player that could not play says why on the launch screen; the shell draws its own
// screen again at once when the player ends, so the player waits for one key first.
// Only a player reading a terminal waits: a scripted or piped run never stops here.
#pragma once

#include <cstdio>

namespace zem {

inline constexpr const char* kPressAnyKey = "Press any key to return.";

// Writes kPressAnyKey to `out` and reads one key from `inputFd` without echo, when
// `inputFd` is a terminal; otherwise does nothing.
void pauseAfterFailure(int inputFd, std::FILE* out);

}  // namespace zem
