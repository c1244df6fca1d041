// The 31-sample "M.K." module: title, 31 sample records, song length, restart byte, order
// table, signature, patterns, sample data.
#include "demo/mod_writer.h"

#include "demo/byte_writer.h"
#include "demo/mod_layout.h"

namespace zem::demo {

namespace {
constexpr int kSlots = 31;
constexpr int kNoRestart = 127;
}  // namespace

std::string writeMod(const Song& song) {
  ByteWriter out;
  out.text(song.title, 20);
  for (int slot = 0; slot < kSlots; ++slot)
    writeModSampleRecord(out, slot < static_cast<int>(song.instruments.size())
                                  ? &song.instruments[static_cast<size_t>(slot)]
                                  : nullptr,
                         false);
  out.u8(static_cast<int>(song.order.size()));
  out.u8(kNoRestart);
  writeModOrderTable(out, song);
  out.raw("M.K.");
  writeModPatterns(out, song);
  writeModSampleData(out, song, kSlots);
  return out.bytes();
}

}  // namespace zem::demo
