#include "files/archive_view.h"

#include "console/primitives.h"
#include "platform/dos_names.h"
#include "platform/quoting.h"

namespace zem {
namespace {

const std::string kFolderSuffix = std::string(kExtractionFolder) + "\\";

struct Archiver {
  const char* extension;
  const char* prefix;
};

constexpr Archiver kArchivers[] = {
    {"ZIP", "PKUNZIP "},
    {"ARJ", "ARJ e "},
    {"LZH", "LHA e "},
};

std::string tailOf(std::string_view fileName) {
  auto tail = fileName.size() >= 3 ? fileName.substr(fileName.size() - 3) : fileName;
  return dosUpper(std::string(tail));
}

const Archiver* archiverFor(std::string_view fileName) {
  for (const Archiver& archiver : kArchivers)
    if (tailOf(fileName) == archiver.extension) return &archiver;
  return nullptr;
}

bool insideArchive(const Catalogue& catalogue) {
  return catalogue.archiveMode && catalogue.currentPath.ends_with(kFolderSuffix);
}

// Every file of the extraction folder `folder` (ending in a backslash), silently. An
// archive may hold read-only files, which DEL would leave.
void emptyFolder(FileSystem& files, CommandRunner& commands, const std::string& folder) {
  files.makeFilesWritable(folder);
  commands.runCommand("ECHO Y | DEL " + quoteArgument(folder) + "*.* > NUL");
}

// Why the archive stays closed, in the message area's first two rows.
std::nullopt_t refuseToOpen(Console& console, const char* reason) {
  clearMessageArea(console);
  console.setColours(15, 0);
  console.write("Cannot open the archive here:");
  console.moveTo(47, kMessageAreaFirstColumn);
  console.write(reason);
  return std::nullopt;
}

}  // namespace

bool isArchiveName(std::string_view fileName) { return archiverFor(fileName) != nullptr; }

std::optional<std::string> zoomIn(Console& console, Catalogue& catalogue, FileSystem& files,
                                  CommandRunner& commands, int16_t entry) {
  if (catalogue.archiveMode) {
    clearMessageArea(console);
    console.setColours(15, 0);
    console.write("Close this archive (Esc) to open another.");
    return std::nullopt;
  }
  const std::string path = catalogue.currentPath;
  const std::string folder = path + kFolderSuffix;
  const std::string name = catalogue.entry(entry).fileName.str();
  std::string line = std::string(archiverFor(name)->prefix) + quoteArgument(path + name) + " " +
                     quoteArgument(folder);
  if (files.isLink(path + kExtractionFolder)) {
    // What it points to is the user's: extracting into it and emptying it later would
    // destroy files outside the folder shown.
    return refuseToOpen(console, "$ARC is a link, not a folder.");
  }
  if (files.directoryExists(path + kExtractionFolder)) {
    files.removeEndedExtractions(folder);
    emptyFolder(files, commands, folder);
  } else if (!files.createDirectory(path + kExtractionFolder)) {
    // Opened anyway, the view would be empty and its zoom-out would find nothing to remove.
    return refuseToOpen(console, "this folder cannot be written.");
  }
  catalogue.archiveMode = true;
  catalogue.currentPath = folder;
  return line;
}

std::string zoomOut(Console& console, Catalogue& catalogue, FileSystem& files,
                    CommandRunner& commands) {
  clearMessageArea(console);
  console.setColours(15, 0);
  console.writeLine("Zooming out...");
  std::string message;
  if (insideArchive(catalogue)) {
    const std::string shown = catalogue.currentPath;
    catalogue.currentPath.resize(catalogue.currentPath.size() - kFolderSuffix.size());
    const std::string folder = catalogue.currentPath + kExtractionFolder;
    // Something may have put a link in its place while the archive was open.
    if (files.isLink(folder)) {
      message = "$ARC is kept: it is a link, not a folder.";
    } else {
      emptyFolder(files, commands, shown);
      // An extraction killed with its shell left a hidden folder DEL cannot take.
      files.removeEndedExtractions(shown);
      if (!files.removeDirectory(folder)) message = "$ARC is kept: something is left in it.";
    }
  }
  catalogue.archiveMode = false;
  return message;
}

}  // namespace zem
