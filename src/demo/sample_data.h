// Sample bytes as the formats store them: signed, or unsigned (offset by 128).
#pragma once

#include "demo/byte_writer.h"
#include "demo/song.h"

namespace zem::demo {

void writeSigned(ByteWriter& out, const Instrument& instrument);
void writeUnsigned(ByteWriter& out, const Instrument& instrument);

// The instrument's loop end in samples (one past the last looped sample).
size_t loopEnd(const Instrument& instrument);

}  // namespace zem::demo
