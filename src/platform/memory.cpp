// Free memory from /proc/meminfo, with sysconf as the fallback.
#include "platform/memory.h"

#include <unistd.h>

#include <fstream>
#include <iterator>
#include <limits>
#include <sstream>

namespace zem {
namespace {

// The screen shows an unsigned 32-bit figure, so more than 4 GiB free reads as the
// largest such number instead of wrapping round to a small one.
uint32_t capped(uint64_t bytes) {
  constexpr uint64_t kMax = std::numeric_limits<uint32_t>::max();
  return static_cast<uint32_t>(bytes > kMax ? kMax : bytes);
}

std::optional<uint64_t> freePhysicalPages() {
  long pages = sysconf(_SC_AVPHYS_PAGES);
  long pageSize = sysconf(_SC_PAGESIZE);
  if (pages < 0 || pageSize <= 0) return std::nullopt;
  return static_cast<uint64_t>(pages) * static_cast<uint64_t>(pageSize);
}

}  // namespace

std::optional<uint64_t> parseMemAvailable(const std::string& meminfo) {
  std::istringstream lines(meminfo);
  std::string line;
  while (std::getline(lines, line)) {
    std::istringstream words(line);
    std::string key, unit;
    uint64_t amount = 0;
    if (!(words >> key >> amount) || key != "MemAvailable:") continue;
    words >> unit;
    if (unit == "kB") return amount * 1024;
    if (unit.empty()) return amount;
    return std::nullopt;
  }
  return std::nullopt;
}

uint32_t freeMemoryBytes() {
  std::ifstream in("/proc/meminfo");
  std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  if (auto available = parseMemAvailable(text)) return capped(*available);
  return capped(freePhysicalPages().value_or(0));
}

}  // namespace zem
