#include "files/file_commands.h"

#include "catalogue/sort.h"
#include "console/primitives.h"
#include "platform/dos_names.h"
#include "platform/quoting.h"
#include "ui/browser_view.h"

namespace zem {
namespace {

constexpr const char* kTaggedFiles = " tagged files";

// The entry's full path as one argument of the command line.
std::string pathOf(const Catalogue& catalogue, int16_t entry) {
  return quoteArgument(catalogue.currentPath + catalogue.entry(entry).fileName);
}

// `destination` is one argument already.
std::string copyCommand(const Catalogue& catalogue, int16_t entry, const std::string& destination) {
  return "COPY " + pathOf(catalogue, entry) + " " + destination;
}

// The delete's command line; the entry leaves the catalogue at once.
std::string deleteCommand(FileCommandContext& c, int16_t entry) {
  std::string line = "DEL " + pathOf(c.catalogue, entry);
  removeEntry(c.catalogue, c.tags, entry, c.run.has_value());
  return line;
}

// A question in the message area and its key, kept as the last key.
std::string ask(FileCommandContext& c, const std::string& question, bool endLine) {
  if (endLine) c.console.writeLine(question);
  else c.console.write(question);
  Key key = waitKey(c.console);
  c.state.lastKey = keyText(key);
  return c.state.lastKey;
}

// A reply typed at the prompt, kept as the last key, as typed.
std::string reply(FileCommandContext& c, const std::string& prompt) {
  c.console.write(prompt);
  c.state.lastKey = c.console.readField(kMessageAreaLastColumn);
  return c.state.lastKey;
}

void startMessages(Console& console) {
  clearMessageArea(console);
  console.setColours(15, 0);
}

// Why nothing runs, in the message area, one line each; the list goes on at once.
std::nullopt_t refuse(Console& console, std::initializer_list<std::string> lines) {
  startMessages(console);
  for (const std::string& line : lines) console.writeLine(line);
  return std::nullopt;
}

// A reply typed in double quotes, as a DOS user may, stands for the text inside them.
std::string withoutQuotes(const std::string& typed) {
  if (typed.size() >= 2 && typed.front() == '"' && typed.back() == '"')
    return typed.substr(1, typed.size() - 2);
  return typed;
}

// The typed destination as one argument of the COPY line. A host path (/..., ~/...)
// would be a switch or a DOS name to COPY: it becomes its folder's DOS path, and one that
// names no folder is refused rather than read as something else.
std::optional<std::string> destinationArgument(FileCommandContext& c, const std::string& typed) {
  std::string destination = withoutQuotes(typed);
  HostFolder host = c.files.hostFolderAsDos(destination);
  switch (host.kind) {
    case HostFolder::Kind::NotHostPath: return quoteArgument(destination);
    case HostFolder::Kind::Folder:
      if (!host.dosPath.ends_with('\\')) host.dosPath += '\\';
      return quoteArgument(host.dosPath);
    case HostFolder::Kind::NoFolder: break;
  }
  return refuse(c.console, {"Not copied: no such folder:",
                            destination.substr(0, kMessageAreaLastColumn - kMessageAreaFirstColumn + 1)});
}

// Another file of the folder answers to the name: an entry of the list, or any other
// file or folder there. The entry itself under another case is no other file.
bool nameTaken(FileCommandContext& c, int16_t selected, const std::string& newName) {
  const std::string upper = dosUpper(newName);
  if (upper == dosUpper(c.catalogue.entry(selected).fileName.str())) return false;
  for (const CatalogueEntry& entry : c.catalogue.entries)
    if (dosUpper(entry.fileName.str()) == upper) return true;
  const std::string path = c.catalogue.currentPath + newName;
  return c.files.fileExists(path) || c.files.directoryExists(path);
}

}  // namespace

FileCommand copyFiles(FileCommandContext c) {
  startMessages(c.console);
  std::string key = c.tags.empty() ? "" : ask(c, std::string("Copy") + kTaggedFiles + "?", true);
  startMessages(c.console);
  bool tagged = !c.tags.empty() && key == "Y";
  const int16_t selected = c.state.selectedIndex;
  std::string destination =
      reply(c, tagged ? std::string("Copy") + kTaggedFiles + " to: "
                      : "Copy " + c.catalogue.entry(selected).fileName + " to: ");
  if (destination.empty()) {
    clearMessageArea(c.console);
    return std::nullopt;
  }
  auto argument = destinationArgument(c, destination);
  if (!argument) return std::nullopt;
  if (!tagged) return copyCommand(c.catalogue, selected, *argument);
  c.run = TaggedRun{TaggedRun::Kind::Copy, 1, *argument};
  return copyCommand(c.catalogue, c.tags.element(1), *argument);
}

FileCommand deleteFiles(FileCommandContext c) {
  startMessages(c.console);
  std::string key = c.tags.empty() ? "" : ask(c, std::string("Delete") + kTaggedFiles + "?", true);
  startMessages(c.console);
  if (!c.tags.empty() && key == "Y") {
    c.run = TaggedRun{TaggedRun::Kind::Delete, 1, ""};
    return deleteCommand(c, c.tags.element(1));
  }
  const int16_t selected = c.state.selectedIndex;
  if (ask(c, "Delete " + c.catalogue.entry(selected).fileName + "?", false) != "Y") {
    clearMessageArea(c.console);
    return std::nullopt;
  }
  return deleteCommand(c, selected);
}

FileCommand renameFile(FileCommandContext c) {
  startMessages(c.console);
  const int16_t selected = c.state.selectedIndex;
  std::string newName =
      withoutQuotes(reply(c, "New name for " + c.catalogue.entry(selected).fileName + ": "));
  if (newName.empty()) {
    clearMessageArea(c.console);
    return std::nullopt;
  }
  if (!isValidShortName(newName))
    return refuse(c.console, {"Not renamed: not a valid DOS name.",
                              "Up to 8 letters, a dot and 3 more."});
  if (nameTaken(c, selected, newName))
    return refuse(c.console, {"Not renamed: " + dosUpper(newName) + " is taken."});
  c.rename = PendingRename{selected, newName};
  return "REN " + pathOf(c.catalogue, selected) + " " + quoteArgument(newName);
}

bool finishRename(FileCommandContext c, const PlayerSettings& settings, bool succeeded) {
  if (!c.rename) return true;
  PendingRename done = *c.rename;
  c.rename.reset();
  if (!succeeded) return false;
  auto names = c.files.listPlainFiles(c.catalogue.currentPath + done.newName);
  if (names.size() != 1) return false;
  c.catalogue.entry(done.entry).fileName = names.front();
  sortCatalogue(c.catalogue, sortKeyFor(settings), c.tags);
  return true;
}

FileCommand continueTaggedRun(FileCommandContext c) {
  if (!c.run) return std::nullopt;
  if (c.run->cursor < c.tags.size()) {
    const int16_t target = c.tags.element(++c.run->cursor);
    if (c.run->kind == TaggedRun::Kind::Copy)
      return copyCommand(c.catalogue, target, c.run->destination);
    return deleteCommand(c, target);
  }
  c.run.reset();
  c.tags.untagAll();
  return std::nullopt;
}

void removeEntry(Catalogue& catalogue, TagList& tags, int16_t k, bool inDeleteRun) {
  catalogue.entries.erase(catalogue.entries.begin() + (k - 1));
  for (int position = tags.size(); position >= 1; --position) {
    int16_t tag = tags.element(position);
    if (tag > k) tags.setElement(position, static_cast<int16_t>(tag - 1));
    else if (tag == k && !inDeleteRun) tags.removeElement(position);
  }
}

}  // namespace zem
