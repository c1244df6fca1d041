/*
 * Checks the meminfo parser on fixed texts and the free-memory figure on the running host.
 */
#include "platform/memory.h"

#include <gtest/gtest.h>

namespace zem {
namespace {

TEST(Memory, ParsesMemAvailableInBytes) {
  EXPECT_EQ(parseMemAvailable("MemTotal: 100 kB\nMemFree: 5 kB\nMemAvailable:   2048 kB\n"),
            2048u * 1024u);
  EXPECT_EQ(parseMemAvailable("MemTotal: 100 kB\nMemFree: 5 kB\n"), std::nullopt);
  // A unit other than kB gives no value, not a wrong one.
  EXPECT_EQ(parseMemAvailable("MemAvailable: 12 MB\n"), std::nullopt);
}

TEST(Memory, ThisHostHasSomeMemoryFree) { EXPECT_GT(freeMemoryBytes(), 0u); }

}  // namespace
}  // namespace zem
