// The free-memory figure of the main screen: what the host could give a program now.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace zem {

// MemAvailable of /proc/meminfo in bytes, at most 4294967295 (the figure is a 32-bit
// number on the screen). Without /proc, the free physical pages.
uint32_t freeMemoryBytes();

// The MemAvailable line of a /proc/meminfo text, in bytes.
std::optional<uint64_t> parseMemAvailable(const std::string& meminfo);

}  // namespace zem
