/*
 * Types archiver lines into the interpreter and judges them by the files left on disk, the text
 * printed and the error level. Archives come from two sources: the host's own zip and arj, run by
 * the fixture, and byte-level builders that accept names no ordinary tool would store. A test puts
 * its archive below the root folder, which the lines see as drive C:, makes the target folder,
 * runs the line and then looks at the whole tree, so stray files and leftover staging folders
 * count as failures too.
 */
#include "platform/archivers.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cctype>
#include <cstdint>

#include "testing/interpreter_fixture.h"

namespace zem {
namespace {

using testing::InterpreterTest;

// Low byte first, as ZIP and LZH store numbers: 0x0314 becomes the bytes 14 03. Higher bits are
// dropped, so a count or length passed here must stay below 65536.
void put16(std::string& out, uint32_t v) {
  out += static_cast<char>(v & 0xff);
  out += static_cast<char>((v >> 8) & 0xff);
}
void put32(std::string& out, uint32_t v) {
  put16(out, v & 0xffff);
  put16(out, v >> 16);
}

uint32_t crc32(const std::string& data) {
  uint32_t crc = 0xffffffffu;
  for (unsigned char byte : data) {
    crc ^= byte;
    // The mask 0u - (crc & 1) is all ones when the low bit is set and zero otherwise, so the
    // polynomial is applied without a branch. With the all-ones start and the final inversion,
    // empty data gives 0.
    for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1)));
  }
  return ~crc;
}

// CRC-16 as LHA keeps it (polynomial 0xA001, reflected, starting at 0).
uint16_t crc16(const std::string& data) {
  uint16_t crc = 0;
  for (unsigned char byte : data) {
    crc ^= byte;
    for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xa001 & (0 - (crc & 1)));
  }
  return crc;
}

// The name goes into the archive unchecked, so it may climb, start with a slash or hold
// backslashes. Only storedZip looks at the link flag; storedLzh would write such a member as a
// plain file.
struct Member {
  std::string name;
  std::string data;
  bool symlink = false;  // data is the link's target
};

// A ZIP of stored members, names written exactly as given.
std::string storedZip(const std::vector<Member>& members) {
  // A ZIP describes each member twice, before its data and again in the central directory at the
  // end, so both parts grow side by side and are joined last.
  std::string local, central;
  for (const auto& m : members) {
    // Taken before this member is appended, so it is where its local header starts; the first
    // member gets 0.
    uint32_t offset = static_cast<uint32_t>(local.size());
    // These 26 bytes are the same in both records; each record puts its own signature in front and
    // the central one adds more fields behind.
    std::string header;
    put16(header, 10);  // version needed
    put16(header, 0);   // flags
    put16(header, 0);   // stored
    put32(header, 0);   // time and date
    put32(header, crc32(m.data));
    put32(header, m.data.size());
    put32(header, m.data.size());
    put16(header, m.name.size());
    put16(header, 0);
    local += "PK\x03\x04" + header + m.name + m.data;
    central += "PK\x01\x02";
    put16(central, 0x0314);  // made by Unix, so the mode below counts
    central += header;
    put16(central, 0);  // comment
    put16(central, 0);  // disk
    put16(central, 0);  // internal attributes
    // The Unix mode sits in the upper half of the external attributes: 0120777 marks a symbolic
    // link and becomes 0xA1FF0000, 0100644 a regular file. The unsigned literals keep the shift
    // from overflowing an int.
    put32(central, (m.symlink ? 0120777u : 0100644u) << 16);
    put32(central, offset);
    central += m.name;
  }
  std::string end = "PK\x05\x06";
  put32(end, 0);
  put16(end, members.size());
  put16(end, members.size());
  put32(end, central.size());
  // The central directory starts right where the local part ends, so that part's size is its
  // offset.
  put32(end, local.size());
  put16(end, 0);
  return local + central + end;
}

// An LZH archive of level-0 headers with the stored method -lh0-.
std::string storedLzh(const std::vector<Member>& members) {
  std::string archive;
  for (const auto& m : members) {
    // The length and checksum bytes that open the header depend on everything after them, so the
    // rest is built first.
    std::string body = "-lh0-";
    put32(body, m.data.size());
    put32(body, m.data.size());
    put32(body, 0x21);  // a DOS time and date
    body += '\x20';     // attribute
    // Appended as a char; a string literal holding only a zero would add nothing.
    body += '\x00';     // level 0
    body += static_cast<char>(m.name.size());
    body += m.name;
    put16(body, crc16(m.data));
    // The checksum is the sum of the header bytes after it, modulo 256; the member's data is not
    // included.
    uint8_t sum = 0;
    for (unsigned char c : body) sum = static_cast<uint8_t>(sum + c);
    // One byte holds the header length, which is 22 plus the name: 29 for top.mod. A name may
    // therefore have at most 233 characters.
    archive += static_cast<char>(body.size());
    archive += static_cast<char>(sum);
    archive += body + m.data;
  }
  // A header length of zero marks the end of the archive.
  return archive + '\0';
}

class ArchiverTest : public InterpreterTest {
 protected:
  // Runs a host tool quietly in `directory` to build a test archive.
  void tool(const std::vector<std::string>& argv, const std::string& directory) {
    // The archives are written to ../MODS, a folder the packing tools are not asked to create.
    std::filesystem::create_directories(root.path() / "MODS");
    auto program = findHostProgram(argv[0]);
    ASSERT_TRUE(program) << argv[0];
    int quiet = ::open("/dev/null", O_WRONLY);
    int status = runProgram(program->hostPath, argv, ProgramIo{0, quiet}, root.path() / directory);
    ::close(quiet);
    ASSERT_TRUE(exitedCleanly(status)) << argv[0];
  }

  // Runs a line; what it wrote, then what went to standard error.
  std::string runWithErrors(const std::string& line) {
    // Text already buffered must reach the real standard error before the descriptor is swapped,
    // or it would be counted as the line's own.
    std::fflush(stderr);
    std::FILE* errors = std::tmpfile();
    int saved = ::dup(STDERR_FILENO);
    ::dup2(fileno(errors), STDERR_FILENO);
    std::string said = run(line);
    // Flushed again while the descriptor still points at the temporary file, so nothing the line
    // wrote escapes the capture.
    std::fflush(stderr);
    ::dup2(saved, STDERR_FILENO);
    ::close(saved);
    said += testing::readAll(errors);
    std::fclose(errors);
    return said;
  }

  void extractInto(const std::string& line) {
    // An archiver line refuses a target that does not exist. MODS must be there already, while an
    // existing $ARC is left as it is.
    std::filesystem::create_directory(root.path() / "MODS" / "$ARC");
    run(line);
  }
};

TEST_F(ArchiverTest, PkunzipExtractsFlatAndOverwrites) {
  root.write("SRC/top.mod", "top");
  root.write("SRC/folder/inner.mod", "inner");
  tool({"zip", "-r", "../MODS/SONGS.ZIP", "top.mod", "folder"}, "SRC");
  // unzip only ever sees its empty staging folder, so this old file is replaced by the rename that
  // moves the results into the target.
  root.write("MODS/$ARC/top.mod", "old");
  extractInto("PKUNZIP C:\\MODS\\SONGS.ZIP C:\\MODS\\$ARC\\");
  EXPECT_EQ(root.read("MODS/$ARC/top.mod"), "top");
  EXPECT_EQ(root.read("MODS/$ARC/inner.mod"), "inner");
  EXPECT_FALSE(exists("MODS/$ARC/folder"));
}

TEST_F(ArchiverTest, ArjAndLhaExtractFlat) {
  root.write("SRC/top.mod", "top");
  root.write("SRC/sub/inner.mod", "inner");
  tool({"arj", "a", "-r", "../MODS/SONGS.ARJ", "top.mod", "sub"}, "SRC");
  extractInto("ARJ e C:\\MODS\\SONGS.ARJ C:\\MODS\\$ARC\\");
  EXPECT_EQ(root.read("MODS/$ARC/top.mod"), "top");
  EXPECT_EQ(root.read("MODS/$ARC/inner.mod"), "inner");

  // Emptied so that files left by ARJ cannot satisfy the checks on LHA.
  std::filesystem::remove_all(root.path() / "MODS" / "$ARC");
  root.write("MODS/SONGS.LZH", storedLzh({{"top.mod", "lzh top"}, {"sub\\inner.mod", "lzh inner"}}));
  extractInto("LHA e C:\\MODS\\SONGS.LZH C:\\MODS\\$ARC\\");
  EXPECT_EQ(root.read("MODS/$ARC/top.mod"), "lzh top");
  EXPECT_EQ(root.read("MODS/$ARC/inner.mod"), "lzh inner");
  // Comparing the complete tree also shows that no sub folder and no staging folder remain.
  EXPECT_EQ(tree(), (std::set<std::string>{"SRC", "SRC/top.mod", "SRC/sub", "SRC/sub/inner.mod",
                                           "MODS", "MODS/SONGS.ARJ", "MODS/SONGS.LZH",
                                           "MODS/$ARC", "MODS/$ARC/top.mod",
                                           "MODS/$ARC/inner.mod"}));
}

// Climbing paths, folders, absolute names and links: only plain files, flat, inside.
TEST_F(ArchiverTest, HostileArchivesWriteNothingOutsideTheTarget) {
  // The last two share a name: a link, then a file that would be written through it if the link
  // were followed. Seen from $ARC, the link leads to OUTSIDE.MOD in the root.
  const std::vector<Member> members = {
      {"../escape.mod", "up"},       {"dir/../../deep.mod", "deeper"},
      {"/abs.mod", "absolute"},      {"folder/inner.mod", "inner"},
      {"link.mod", "../../OUTSIDE.MOD", true}, {"link.mod", "through the link"},
  };
  root.write("MODS/EVIL.ZIP", storedZip(members));
  // The two link.mod members are left out, as storedLzh makes no links.
  std::vector<Member> lzhMembers(members.begin(), members.begin() + 4);
  root.write("MODS/EVIL.LZH", storedLzh(lzhMembers));
  for (const char* line : {"PKUNZIP C:\\MODS\\EVIL.ZIP C:\\MODS\\$ARC\\",
                           "LHA e C:\\MODS\\EVIL.LZH C:\\MODS\\$ARC\\"}) {
    std::filesystem::remove_all(root.path() / "MODS" / "$ARC");
    extractInto(line);
    for (const auto& path : tree()) {
      bool inside = path.rfind("MODS/$ARC/", 0) == 0;
      bool known = path == "MODS" || path == "MODS/$ARC" || path == "MODS/EVIL.ZIP" ||
                   path == "MODS/EVIL.LZH";
      EXPECT_TRUE(known || inside) << line << " made " << path;
      if (inside) {
        // Asks about the entry itself; following links would let a link to a regular file pass.
        auto status = std::filesystem::symlink_status(root.path() / path);
        EXPECT_TRUE(std::filesystem::is_regular_file(status)) << line << " made " << path;
        // MODS/$ARC/ is 10 characters long, so a slash from there on means a stored folder
        // survived, as in MODS/$ARC/folder/inner.mod.
        EXPECT_EQ(path.find('/', 10), std::string::npos) << line << " made " << path;
      }
    }
    // An extraction that produced nothing would pass all the checks above.
    EXPECT_EQ(root.read("MODS/$ARC/inner.mod"), "inner") << line;
  }
  EXPECT_FALSE(exists("OUTSIDE.MOD"));
}

// Host archive names with wildcard characters name that one archive, never its
// neighbours whose names the wildcards would match.
TEST_F(ArchiverTest, WildcardCharactersInHostNamesAreNotExpanded) {
  root.write("SRC/named.mod", "named");
  root.write("SRC/other.mod", "other");
  tool({"arj", "a", "../MODS/named.arj", "named.mod"}, "SRC");
  tool({"arj", "a", "../MODS/other.arj", "other.mod"}, "SRC");
  // arj packs under plain names; the bytes are kept and written again later under the names with
  // wildcards.
  std::string namedArj = root.read("MODS/named.arj"), otherArj = root.read("MODS/other.arj");
  std::filesystem::remove(root.path() / "MODS/named.arj");
  std::filesystem::remove(root.path() / "MODS/other.arj");
  std::string namedZip = storedZip({{"named.mod", "named"}});
  std::string otherZip = storedZip({{"other.mod", "other"}});
  std::string namedLzh = storedLzh({{"named.mod", "named"}});
  std::string otherLzh = storedLzh({{"other.mod", "other"}});
  struct Case {
    const char* tool;     // the line up to the archive
    const char* named;    // host path of the archive the line names
    const char* other;    // a neighbour its wildcards match
    const std::string* namedBytes;
    const std::string* otherBytes;
  };
  // Read as a pattern, t[1].zip matches t1.zip but not itself. The two archives hold differently
  // named members, so the file that appears tells which one was opened.
  const Case cases[] = {
      {"PKUNZIP", "t[1].zip", "t1.zip", &namedZip, &otherZip},
      {"PKUNZIP", "a?.zip", "ab.zip", &namedZip, &otherZip},
      {"PKUNZIP", "s*.zip", "songs.zip", &namedZip, &otherZip},
      {"PKUNZIP", "w[1]/songs.zip", "w1/songs.zip", &namedZip, &otherZip},
      {"ARJ e", "a?.arj", "ab.arj", &namedArj, &otherArj},
      {"ARJ e", "s*.arj", "songs.arj", &namedArj, &otherArj},
      {"LHA e", "l?.lzh", "lb.lzh", &namedLzh, &otherLzh},
  };
  for (const auto& c : cases) {
    std::filesystem::remove_all(root.path() / "MODS");
    root.write(std::string("MODS/") + c.named, *c.namedBytes);
    root.write(std::string("MODS/") + c.other, *c.otherBytes);
    auto archive = files.dosPath(root.path() / "MODS" / c.named);
    ASSERT_TRUE(archive) << c.named;
    extractInto(std::string(c.tool) + " " + *archive + " C:\\MODS\\$ARC\\");
    EXPECT_EQ(root.read("MODS/$ARC/named.mod"), "named") << c.named;
    EXPECT_FALSE(exists("MODS/$ARC/other.mod")) << c.named;
  }
}

// Two members that land on one name: the tools overwrite instead of asking.
TEST_F(ArchiverTest, RepeatedNamesOverwriteWithoutAQuestion) {
  root.write("MODS/TWICE.LZH", storedLzh({{"a.mod", "first"}, {"sub\\a.mod", "second"}}));
  root.write("MODS/TWICE.ZIP", storedZip({{"a.mod", "first"}, {"sub/a.mod", "second"}}));
  for (const char* line : {"LHA e C:\\MODS\\TWICE.LZH C:\\MODS\\$ARC\\",
                           "PKUNZIP C:\\MODS\\TWICE.ZIP C:\\MODS\\$ARC\\"}) {
    std::filesystem::remove_all(root.path() / "MODS" / "$ARC");
    std::filesystem::create_directory(root.path() / "MODS" / "$ARC");
    // Any overwrite question would be answered no, which would keep the first file, and the
    // question itself would show up in the output.
    EXPECT_EQ(run(line, "n\nn\n"), "") << line;
    EXPECT_EQ(root.read("MODS/$ARC/a.mod"), "second") << line;
  }
}

TEST_F(ArchiverTest, ArchiverLineFailuresReport) {
  std::filesystem::create_directory(root.path() / "OUT");
  EXPECT_EQ(run("PKUNZIP C:\\NONE.ZIP C:\\OUT\\"), "File not found - C:\\NONE.ZIP\n");
  EXPECT_EQ(interpreter.errorLevel(), 1);
  // A good archive, so the missing folder is the only reason left to refuse the line.
  root.write("A.ZIP", storedZip({{"x.mod", "x"}}));
  EXPECT_EQ(run("PKUNZIP C:\\A.ZIP C:\\NODIR\\"), "Invalid directory - C:\\NODIR\\\n");
  EXPECT_EQ(interpreter.errorLevel(), 1);
  // Without a command letter the archive path is taken for the command, and as it is neither E nor
  // X the line is refused before any file is looked up.
  EXPECT_EQ(run("ARJ C:\\A.ZIP C:\\OUT\\"), "Required parameter missing\n");
  EXPECT_EQ(interpreter.errorLevel(), 1);
  EXPECT_TRUE(std::filesystem::is_empty(root.path() / "OUT"));
}

// What the tools say names the archive and the target as the line gave them, in DOS
// form, never the names they had in the hidden staging folder: unzip complains on its
// standard error, arj on its output.
TEST_F(ArchiverTest, ToolMessagesNameTheArchiveAsTheLineGaveIt) {
  std::filesystem::create_directory(root.path() / "OUT");
  root.write("X.ZIP", "PK\x03\x04 damaged");
  root.write("X.ARJ", "not an archive at all");
  root.write("SRC/top.mod", "top");
  tool({"arj", "a", "../GOOD.ARJ", "top.mod"}, "SRC");
  struct Case {
    const char* line;
    const char* named;  // what the messages must name
    bool fails;
  };
  // The second line checks that a relative, lower-case name comes back unchanged. In the third the
  // target lacks its final backslash, which is added before renaming, so zem-extracted/top.mod is
  // reported as C:\OUT\top.mod.
  const Case cases[] = {
      {"PKUNZIP C:\\X.ZIP C:\\OUT\\", "C:\\X.ZIP", true},
      {"ARJ e x.arj C:\\OUT", "x.arj", true},
      {"ARJ e C:\\GOOD.ARJ C:\\OUT", "C:\\OUT\\top.mod", false},
  };
  for (const auto& c : cases) {
    std::string said = runWithErrors(c.line);
    EXPECT_NE(said.find(c.named), std::string::npos) << c.line << ":\n" << said;
    // Lowered first, so a staging name printed in capitals is caught as well.
    std::string lower = said;
    for (char& ch : lower) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    for (const char* hidden : {"archive.zip", "archive.arj", ".zem-extract"})
      EXPECT_EQ(lower.find(hidden), std::string::npos) << c.line << ":\n" << said;
    EXPECT_EQ(said.find('/'), std::string::npos) << c.line << ":\n" << said;  // no host path
    EXPECT_EQ(interpreter.errorLevel() != 0, c.fails) << c.line;
  }
  EXPECT_EQ(root.read("OUT/top.mod"), "top");
}

// The tool's own exit status is the line's error level: unzip gives 9 for a file that is
// no ZIP archive.
TEST_F(ArchiverTest, TheToolsStatusIsTheErrorLevel) {
  std::filesystem::create_directory(root.path() / "OUT");
  root.write("GOOD.ZIP", storedZip({{"x.mod", "x"}}));
  root.write("BROKEN.ZIP", "PK this is no archive");
  run("PKUNZIP C:\\GOOD.ZIP C:\\OUT\\");
  EXPECT_EQ(interpreter.errorLevel(), 0);
  // Listing this file fails too, so no size is known, the space check is skipped and the
  // extraction itself supplies the status.
  run("PKUNZIP C:\\BROKEN.ZIP C:\\OUT\\");
  EXPECT_EQ(interpreter.errorLevel(), 9);
}

}  // namespace
}  // namespace zem
