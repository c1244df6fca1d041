// The browsed directory and its song and archive files, numbered from 1.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "catalogue/listed_name.h"
#include "catalogue/song_title.h"

namespace zem {

struct CatalogueEntry {
  ListedName fileName;    // DOS name as listed (or as typed at a rename); empty for the placeholder
  SongTitle songTitle;    // exactly 24 bytes once loaded
  int16_t sizeKb = 0;     // length / 1024, low 16 bits; 0 is refused by every action
};

struct Catalogue {
  std::string currentPath;  // always ends in one backslash
  bool archiveMode = false;
  std::vector<CatalogueEntry> entries;  // entry k is entries[k - 1]

  int16_t count() const { return static_cast<int16_t>(entries.size()); }
  CatalogueEntry& entry(int number) { return entries[number - 1]; }
  const CatalogueEntry& entry(int number) const { return entries[number - 1]; }
  // A fresh scan leaves entries of size 0; a loaded catalogue ends in a sized one.
  bool needsLoading() const { return entries.empty() || entries.back().sizeKb == 0; }
};

// The most entries a catalogue holds: entry numbers are signed 16-bit.
inline constexpr int kMaxCatalogueEntries = 32767;

}  // namespace zem
