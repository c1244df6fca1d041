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
  if (!tagged) return copyCommand(c.catalogue, selected, destination);
  c.run = TaggedRun{TaggedRun::Kind::Copy, 1, destination};
  return copyCommand(c.catalogue, c.tags.element(1), destination);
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

FileCommand renameFile(FileCommandContext c, const PlayerSettings& settings) {
  startMessages(c.console);
  CatalogueEntry& entry = c.catalogue.entry(c.state.selectedIndex);
  std::string newName = reply(c, "New name for " + entry.fileName + ": ");
  if (newName.empty()) {
    clearMessageArea(c.console);
    return std::nullopt;
  }
  std::string line = "REN " + pathOf(c.catalogue, c.state.selectedIndex) + " " + newName;
  entry.fileName = dosUpper(newName);
  sortCatalogue(c.catalogue, sortKeyFor(settings));
  return line;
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
