// The files a launch leaves in the current directory for the player and the swapper.
#pragma once

namespace zem {

// The tagged songs, one full path per line, handed to the player as "@VORIREVA.@@@".
inline constexpr const char* kListFileName = "VORIREVA.@@@";
// The two lines the swapper runs: the screen rows, then the command.
inline constexpr const char* kBatchFileName = "ZSWAP.BAT";

}  // namespace zem
