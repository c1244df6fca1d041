#include "files/file_commands.h"

#include <gtest/gtest.h>

#include "files/archive_view.h"
#include "testing/fake_platform.h"
#include "testing/test_screen.h"

namespace zem {
namespace {

using testing::TestScreen;

Catalogue folderOf(std::initializer_list<const char*> names) {
  Catalogue catalogue;
  catalogue.currentPath = "C:\\MODS\\";
  for (const char* name : names) catalogue.entries.push_back({name, std::string(24, ' '), 4});
  return catalogue;
}

std::vector<Key> typed(const std::string& text, bool enter = true) {
  std::vector<Key> keys = ScriptedBackend::typing(text);
  if (enter) keys.push_back(keys::Enter);
  return keys;
}

// The folder's files are on the fake disk too, so that a rename can look at it.
struct Fixture {
  explicit Fixture(std::vector<Key> keys, std::initializer_list<const char*> names = {"SONG.MOD"})
      : screen(std::move(keys)), catalogue(folderOf(names)) {
    for (const char* name : names) files.addFile(catalogue.currentPath + name, "x");
  }
  FileCommandContext context() {
    return {screen.console, files, catalogue, tags, state, run, rename};
  }

  TestScreen screen;
  testing::FakeFileSystem files;
  Catalogue catalogue;
  TagList tags;
  ShellState state;
  std::optional<TaggedRun> run;
  std::optional<PendingRename> rename;
};

TEST(FileCommands, SingleFileCommandLinesAndPrompts) {
  Fixture copy(typed("A:\\"));
  EXPECT_EQ(copyFiles(copy.context()), "COPY C:\\MODS\\SONG.MOD A:\\");
  EXPECT_EQ(copy.screen.text(46, 3, 22), "Copy SONG.MOD to: A:\\ ");
  EXPECT_EQ(copy.state.lastKey, "A:\\");

  Fixture remove({Key::plain('y')});
  EXPECT_EQ(deleteFiles(remove.context()), "DEL C:\\MODS\\SONG.MOD");
  EXPECT_EQ(remove.screen.text(46, 3, 15), "Delete SONG.MOD");
  EXPECT_EQ(remove.catalogue.count(), 0);

  Fixture rename(typed("new.mod"), {"SONG.MOD", "OTHER.MOD"});
  EXPECT_EQ(renameFile(rename.context()), "REN C:\\MODS\\SONG.MOD new.mod");
  EXPECT_EQ(rename.screen.text(46, 3, 30), "New name for SONG.MOD: new.mod");
  EXPECT_EQ(rename.catalogue.entry(1).fileName, "SONG.MOD");  // nothing changed before REN
  rename.files.removeFile("C:\\MODS\\SONG.MOD");  // what REN did
  rename.files.addFile("C:\\MODS\\NEW.MOD", "x");
  EXPECT_TRUE(finishRename(rename.context(), PlayerSettings{}, true));
  EXPECT_EQ(rename.catalogue.entry(1).fileName, "NEW.MOD");  // sorted, the selection stays 1
  EXPECT_EQ(rename.catalogue.entry(2).fileName, "OTHER.MOD");
  EXPECT_EQ(rename.state.selectedIndex, 1);
}

// A new name that is no single valid DOS name, or another file's, is refused with the
// reason before any command line exists; the list keeps the old name.
TEST(FileCommands, RenameRefusesNamesThatAreNotOneFreeDosName) {
  const char* invalid = "Not renamed: not a valid DOS name.";
  struct Case {
    const char* typed;
    std::string message;
  } cases[] = {
      {"*.mod", invalid},       {"a?.mod", invalid},     {"my new.mod", invalid},
      {"longername.mod", invalid}, {"a.mode", invalid},  {"a|b.mod", invalid},
      {"..\\x.mod", invalid},   {"/tmp/x.mod", invalid}, {"CON", invalid},
      {"b.mod", "Not renamed: B.MOD is taken."},          // another entry
      {"notes.txt", "Not renamed: NOTES.TXT is taken."},  // a file the list does not show
  };
  for (const Case& c : cases) {
    Fixture f(typed(c.typed), {"A.MOD", "B.MOD"});
    f.files.addFile("C:\\MODS\\NOTES.TXT", "x");
    EXPECT_EQ(renameFile(f.context()), std::nullopt) << c.typed;
    EXPECT_EQ(f.screen.text(46, 3, int(c.message.size())), c.message) << c.typed;
    EXPECT_FALSE(f.rename) << c.typed;
    EXPECT_EQ(f.catalogue.entry(1).fileName, "A.MOD") << c.typed;
  }
  // The entry itself under another case is no other file; a REN that fails, or whose
  // new name is not there afterwards, makes the list be read again.
  Fixture same(typed("a.mod"), {"A.MOD", "B.MOD"});
  EXPECT_EQ(renameFile(same.context()), "REN C:\\MODS\\A.MOD a.mod");
  EXPECT_FALSE(finishRename(same.context(), PlayerSettings{}, false));
  EXPECT_EQ(same.catalogue.entry(1).fileName, "A.MOD");
  Fixture gone(typed("c.mod"), {"A.MOD", "B.MOD"});
  ASSERT_TRUE(renameFile(gone.context()));
  EXPECT_FALSE(finishRename(gone.context(), PlayerSettings{}, true));
}

TEST(FileCommands, CancelledRepliesRunNothing) {
  Fixture copy(typed(""));
  Fixture copyTagged({Key::plain('Y'), keys::Enter});
  copyTagged.tags.toggleTag(1);
  Fixture remove({Key::plain('N'), Key::plain('N')});
  remove.tags.toggleTag(1);
  Fixture rename(typed(""));
  EXPECT_EQ(copyFiles(copy.context()), std::nullopt);
  EXPECT_EQ(copyFiles(copyTagged.context()), std::nullopt);
  EXPECT_FALSE(copyTagged.run);  // no run pending after an empty destination
  EXPECT_EQ(deleteFiles(remove.context()), std::nullopt);
  EXPECT_EQ(remove.catalogue.count(), 1);
  EXPECT_EQ(renameFile(rename.context()), std::nullopt);
  for (Fixture* f : {&copy, &copyTagged, &remove, &rename})
    EXPECT_EQ(f->screen.text(46, 3, 41), std::string(41, ' '));
}

// Tags 3, 1, 4 deleted as tagged files: each command names the file tagged, although
// every deletion renumbers the entries behind it.
TEST(FileCommands, TaggedDeleteFollowsTheFilesThroughTheRenumbering) {
  Fixture f({Key::plain('Y')}, {"A.MOD", "B.MOD", "C.MOD", "D.MOD", "E.MOD"});
  for (int16_t entry : {3, 1, 4}) f.tags.toggleTag(entry);
  std::string question;
  f.screen.backend->onWait = [&] { question = f.screen.text(46, 3, 20); };
  std::vector<std::string> lines;
  for (auto line = deleteFiles(f.context()); line; line = continueTaggedRun(f.context()))
    lines.push_back(*line);
  EXPECT_EQ(lines, (std::vector<std::string>{"DEL C:\\MODS\\C.MOD", "DEL C:\\MODS\\A.MOD",
                                             "DEL C:\\MODS\\D.MOD"}));
  EXPECT_EQ(question, "Delete tagged files?");
  EXPECT_TRUE(f.tags.empty());
  EXPECT_FALSE(f.run);
  ASSERT_EQ(f.catalogue.count(), 2);
  EXPECT_EQ(f.catalogue.entry(1).fileName, "B.MOD");
  EXPECT_EQ(f.catalogue.entry(2).fileName, "E.MOD");
}

TEST(FileCommands, TaggedCopyRunsOneCommandPerTagThenEmptiesTheTags) {
  std::vector<Key> keys{Key::plain('Y')};
  for (Key key : typed("A:\\")) keys.push_back(key);
  Fixture f(keys, {"A.MOD", "B.MOD", "C.MOD"});
  for (int16_t entry : {2, 3, 1}) f.tags.toggleTag(entry);
  std::vector<std::string> lines;
  for (auto line = copyFiles(f.context()); line; line = continueTaggedRun(f.context()))
    lines.push_back(*line);
  EXPECT_EQ(lines, (std::vector<std::string>{"COPY C:\\MODS\\B.MOD A:\\", "COPY C:\\MODS\\C.MOD A:\\",
                                             "COPY C:\\MODS\\A.MOD A:\\"}));
  EXPECT_EQ(f.screen.text(46, 3, 27), "Copy tagged files to: A:\\  ");
  EXPECT_TRUE(f.tags.empty());
  EXPECT_EQ(f.catalogue.count(), 3);
}

// A single delete answered after N to the tagged question: only the selected file goes,
// its tag with it; the other tags close up and stay on their files.
TEST(FileCommands, SingleDeleteKeepsTheOtherTags) {
  Fixture f({Key::plain('N'), Key::plain('Y')}, {"A.MOD", "B.MOD", "C.MOD", "D.MOD"});
  for (int16_t entry : {4, 2, 1}) f.tags.toggleTag(entry);
  f.state.selectedIndex = 2;
  EXPECT_EQ(deleteFiles(f.context()), "DEL C:\\MODS\\B.MOD");
  EXPECT_FALSE(f.run);
  ASSERT_EQ(f.tags.size(), 2);
  EXPECT_EQ(f.tags.element(1), 3);  // D.MOD, now entry 3
  EXPECT_EQ(f.tags.element(2), 1);  // A.MOD
  EXPECT_EQ(continueTaggedRun(f.context()), std::nullopt);
  EXPECT_EQ(f.tags.size(), 2);  // no run: the tags are not touched
}

// A destination typed as a host path goes to COPY as its folder's DOS path, never as a
// switch; one that names no folder is refused. A quoted or blank destination is one
// argument.
TEST(FileCommands, TypedDestinationsBecomeOneDosArgument) {
  struct Case {
    const char* typed;
    FileCommand line;
  } cases[] = {
      {"/home/me/copydest", "COPY C:\\MODS\\SONG.MOD C:\\HOME\\ME\\COPYDEST\\"},
      {"/home/me/nothing", std::nullopt},
      {"~/nothing", std::nullopt},
      {"C:\\MY DEST\\", "COPY C:\\MODS\\SONG.MOD \"C:\\MY DEST\\\""},
      {"\"C:\\MY DEST\\\"", "COPY C:\\MODS\\SONG.MOD \"C:\\MY DEST\\\""},
      {"A:*.BAK", "COPY C:\\MODS\\SONG.MOD \"A:*.BAK\""},
  };
  for (const Case& c : cases) {
    Fixture f(typed(c.typed));
    f.files.addHostFolder("/home/me/copydest", "C:\\HOME\\ME\\COPYDEST");
    EXPECT_EQ(copyFiles(f.context()), c.line) << c.typed;
    if (!c.line) {
      EXPECT_EQ(f.screen.text(46, 3, 27), "Not copied: no such folder:") << c.typed;
    }
  }
}

TEST(FileCommands, CatalogueNamesAreOneArgumentEach) {
  Fixture f(typed("x.mod"));
  f.catalogue.currentPath = "C:\\MY MODS\\";  // a directory typed with its host name
  EXPECT_EQ(renameFile(f.context()), "REN \"C:\\MY MODS\\SONG.MOD\" x.mod");
}

TEST(ArchiveView, ZoomInCommandsAndZoomOut) {
  struct Case {
    const char* name;
    const char* line;
  } cases[] = {
      {"SONGS.ZIP", "PKUNZIP C:\\MODS\\SONGS.ZIP C:\\MODS\\$ARC\\"},
      {"SONGS.ARJ", "ARJ e C:\\MODS\\SONGS.ARJ C:\\MODS\\$ARC\\"},
      {"SONGS.LZH", "LHA e C:\\MODS\\SONGS.LZH C:\\MODS\\$ARC\\"},
  };
  for (const Case& c : cases) {
    TestScreen screen;
    testing::FakeFileSystem files;
    testing::FakeCommandRunner commands;
    Catalogue catalogue = folderOf({c.name});
    EXPECT_EQ(zoomIn(screen.console, catalogue, files, commands, 1), c.line);
    EXPECT_TRUE(catalogue.archiveMode);
    EXPECT_EQ(catalogue.currentPath, "C:\\MODS\\$ARC\\");
    EXPECT_TRUE(files.directoryExists("C:\\MODS\\$ARC"));
    EXPECT_TRUE(commands.lines.empty());  // a fresh folder needs no emptying

    EXPECT_EQ(zoomIn(screen.console, catalogue, files, commands, 1), std::nullopt);  // nested
    EXPECT_EQ(screen.text(46, 3, 41), "Close this archive (Esc) to open another.");
    EXPECT_EQ(screen.text(46, 44, 1), " ");  // nothing past the message area

    EXPECT_EQ(zoomOut(screen.console, catalogue, files, commands), "");
    EXPECT_EQ(screen.text(46, 3, 14), "Zooming out...");
    EXPECT_EQ(commands.lines, std::vector<std::string>{"ECHO Y | DEL C:\\MODS\\$ARC\\*.* > NUL"});
    EXPECT_EQ(catalogue.currentPath, "C:\\MODS\\");
    EXPECT_FALSE(catalogue.archiveMode);
    EXPECT_FALSE(files.directoryExists("C:\\MODS\\$ARC"));
  }
}

TEST(ArchiveView, LeftoverFolderIsEmptiedAndAKeptOneIsReported) {
  TestScreen screen;
  testing::FakeFileSystem files;
  testing::FakeCommandRunner commands;
  files.addFile("C:\\MODS\\$ARC\\OLD.MOD", "old");
  Catalogue catalogue = folderOf({"SONGS.ZIP"});
  ASSERT_TRUE(zoomIn(screen.console, catalogue, files, commands, 1));
  EXPECT_EQ(commands.lines, std::vector<std::string>{"ECHO Y | DEL C:\\MODS\\$ARC\\*.* > NUL"});
  // The fake's DEL does nothing, so the folder cannot be removed.
  EXPECT_EQ(zoomOut(screen.console, catalogue, files, commands),
            "$ARC is kept: something is left in it.");
  EXPECT_EQ(catalogue.currentPath, "C:\\MODS\\");

  // A typed directory is never emptied by a zoom-out, whatever its name.
  commands.lines.clear();
  catalogue.currentPath = "C:\\OTHER\\";
  catalogue.archiveMode = true;
  zoomOut(screen.console, catalogue, files, commands);
  EXPECT_TRUE(commands.lines.empty());
  EXPECT_EQ(catalogue.currentPath, "C:\\OTHER\\");
  EXPECT_FALSE(catalogue.archiveMode);
}

// A link named $ARC is refused at zoom-in; one put there while zoomed in is not emptied.
TEST(ArchiveView, ALinkInPlaceOfTheFolderIsNeverEmptied) {
  TestScreen screen;
  testing::FakeFileSystem files;
  testing::FakeCommandRunner commands;
  Catalogue catalogue = folderOf({"SONGS.ZIP"});
  files.addLink("C:\\MODS\\$ARC");
  EXPECT_EQ(zoomIn(screen.console, catalogue, files, commands, 1), std::nullopt);
  EXPECT_EQ(screen.text(47, 3, 29), "$ARC is a link, not a folder.");
  EXPECT_FALSE(catalogue.archiveMode);

  catalogue.archiveMode = true;
  catalogue.currentPath = "C:\\MODS\\$ARC\\";
  EXPECT_EQ(zoomOut(screen.console, catalogue, files, commands),
            "$ARC is kept: it is a link, not a folder.");
  EXPECT_TRUE(commands.lines.empty());
  EXPECT_EQ(files.log(), std::vector<std::string>{});  // not made writable, not removed
  EXPECT_EQ(catalogue.currentPath, "C:\\MODS\\");
}

// No extraction folder, no archive view: the list stays as it is and says why.
TEST(ArchiveView, AnArchiveIsNotOpenedWhereNoFolderCanBeMade) {
  TestScreen screen;
  testing::FakeFileSystem files;
  testing::FakeCommandRunner commands;
  files.writesFail = true;
  Catalogue catalogue = folderOf({"SONGS.ZIP"});
  EXPECT_EQ(zoomIn(screen.console, catalogue, files, commands, 1), std::nullopt);
  EXPECT_FALSE(catalogue.archiveMode);
  EXPECT_EQ(catalogue.currentPath, "C:\\MODS\\");
  EXPECT_TRUE(commands.lines.empty());
  EXPECT_EQ(screen.text(46, 3, 41), "Cannot open the archive here:            ");
  EXPECT_EQ(screen.text(47, 3, 41), "this folder cannot be written.           ");
}

}  // namespace
}  // namespace zem
