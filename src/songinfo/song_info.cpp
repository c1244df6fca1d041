// Identifying the selected module: one read of the first bytes its format needs, the
// format name in the message area, and the statistics lines for the I key.
#include "songinfo/song_info.h"

#include <string>
#include <utility>

#include "console/primitives.h"
#include "songinfo/module_bytes.h"
#include "songinfo/module_formats.h"

namespace zem {
namespace {

constexpr int kWhite = 15;
constexpr int kYellow = 14;
constexpr int kBlack = 0;

void writeLabel(Console& console, const char* label) {
  console.setForeground(kWhite);
  console.write(label);
}

void writeFigure(Console& console, int16_t value) {
  console.setForeground(kYellow);
  console.writeNumber(value);
}

// "Label: n" at the row and column, unless the figure is 0 (the format does not say).
void writeFigureAt(Console& console, int row, int column, const char* label, int16_t value) {
  if (value == 0) return;
  console.moveTo(row, column);
  writeLabel(console, label);
  writeFigure(console, value);
}

void writeStatistics(Console& console, const ModuleStats& stats) {
  console.setBackground(kBlack);
  writeFigureAt(console, 47, 3, "Channels:", stats.channels);
  writeFigureAt(console, 47, 25, "Patterns:", stats.patterns);
  if (stats.instrumentSlots != 0) {
    console.moveTo(48, 3);
    writeLabel(console, "Instruments:");
    if (stats.firstMarker) {
      writeFigure(console, stats.usedInstruments);
      writeLabel(console, "of");
    }
    writeFigure(console, stats.instrumentSlots);
  }
  // The later formats' further figures, beside the name and below the patterns.
  writeFigureAt(console, 46, 25, "Orders:", stats.orders);
  writeFigureAt(console, 48, 25, "Samples:", stats.samples);
  console.setForeground(kWhite);
}

}  // namespace

ModuleStats identifyModule(Console& console, FileSystem& files, const Catalogue& catalogue,
                           int16_t entryNumber) {
  console.setColours(kWhite, kBlack);
  clearMessageArea(console);
  if (entryNumber < 1 || entryNumber > catalogue.count()) return {};
  const std::string fileName = catalogue.entry(entryNumber).fileName.str();
  const FormatBranch* branch = formatBranchFor(fileName);
  if (!branch) return {};

  const std::string path = catalogue.currentPath + fileName;
  auto header = files.readHeader(path, branch->headerBytes);
  if (!header) {
    console.write("Cannot read " + fileName);
    return {};
  }
  ModuleBytes bytes(std::move(*header), [&files, &path](int64_t offset, size_t count) {
    return files.readAt(path, offset, count);
  });
  ModuleStats stats = identifyBytes(*branch, fileName, bytes);
  console.writeLine(stats.formatName);
  return stats;
}

ModuleStats showSongInfo(Console& console, FileSystem& files, const Catalogue& catalogue,
                         int16_t entryNumber) {
  ModuleStats stats = identifyModule(console, files, catalogue, entryNumber);
  writeStatistics(console, stats);
  return stats;
}

}  // namespace zem
