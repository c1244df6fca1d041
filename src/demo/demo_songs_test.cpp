// The demo folder: every song shows its title and real figures at the header places the
// shell reads, plays for a few seconds, and make_demo_songs writes it with archives that
// the host's archivers unpack to the same bytes.
#include "demo/demo_songs.h"

#include <libopenmpt/libopenmpt.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "testing/temp_dir.h"

namespace zem::demo {
namespace {

// Builds the demo songs in memory and checks them three ways: header bytes against a table of
// expected titles and figures, playing time through libopenmpt, and the files and archives that
// make_demo_songs writes. Header supplies raw bytes, while figuresOf and titleOf choose the places
// to read from the last three characters of the file name. The archive test needs the built
// program and the unzip, arj and lha commands on the host.
struct Figures {
  int channels = 0, patterns = 0, slots = 0, used = 0;
  bool operator==(const Figures&) const = default;
};

void PrintTo(const Figures& f, std::ostream* out) {
  *out << "{channels " << f.channels << ", patterns " << f.patterns << ", slots " << f.slots
       << ", used " << f.used << "}";
}

// The shell's reading of a header: single bytes at fixed places, a blank beyond the end.
class Header {
 public:
  explicit Header(const std::string& bytes) : bytes_(bytes) {}
  int at(size_t offset) const {
    // The unsigned cast lets a byte of 255 match the end markers instead of reading as -1.
    return offset < bytes_.size() ? static_cast<unsigned char>(bytes_[offset]) : 32;
  }
  // Stops at the marker, the limit or the end of the file, whichever comes first.
  int countUntil(size_t offset, int marker, size_t limit) const {
    int count = 0;
    while (count < static_cast<int>(limit) && offset + count < bytes_.size() && at(offset + count) != marker) ++count;
    return count;
  }
  // Counts the records whose byte at one fixed place is not zero. A place beyond the end reads as
  // 32 and so counts as used.
  int marked(size_t first, size_t stride, int slots) const {
    int used = 0;
    for (int k = 0; k < slots; ++k) used += at(first + static_cast<size_t>(k) * stride) > 0 ? 1 : 0;
    return used;
  }
  std::string slice(size_t from, size_t length) const { return bytes_.substr(from, length); }

 private:
  // Only a reference, so the string must outlive the Header.
  const std::string& bytes_;
};

// The patterns figure is the number of order positions for the formats that give 4 or 8 here; XM
// and IT give their stored patterns, 3.
Figures figuresOf(const std::string& extension, const Header& h) {
  if (extension == ".XM") return {h.at(68), h.at(70), h.at(72), 0};
  if (extension == ".IT") return {h.countUntil(64, 32 | 128, 64), h.at(38), h.at(36), 0};
  if (extension == "MOD" || extension == "NST") {
    std::string signature = h.slice(1080, 4);
    // The song length follows the title and the sample records: 20 + 31 * 30 = 950, or 20 + 15 *
    // 30 = 470 without the signature.
    if (signature == "M.K.") return {4, h.at(950), 31, h.marked(42, 30, 31)};
    return {4, h.at(470), 15, h.marked(42, 30, 15)};
  }
  if (extension == "MTM") return {h.at(33), h.at(27) + 1, 31, h.marked(89, 37, 31)};
  if (extension == "669") return {8, h.countUntil(113, 255, 10000), h.at(110), h.marked(510, 25, h.at(110))};
  // The song length stands behind the header, text, order table and pattern count: 98 + 4356 + 256
  // + 1 = 4711.
  if (extension == "FAR") return {h.at(49), h.at(4711), 0, 0};
  // Place 397 holds a sample length only for 8 positions of 16 channels: 75 header bytes, 8 * 34
  // order bytes, then 50 bytes into the first 65-byte record. Another order length or channel
  // count moves it.
  if (extension == "AMF") return {h.at(40), h.at(37), h.at(36), h.marked(397, 65, h.at(36))};
  // Only S3M and STM names get this far; the S at byte 44 belongs to the S3M signature.
  if (h.at(44) == 'S') {
    size_t scr = h.slice(49, 8000).find("SCR");
    size_t first = scr == std::string::npos ? 49 : 49 + scr + 1;
    return {h.countUntil(64, 255, 10000), h.at(32), h.at(34), h.marked(first, 80, h.at(34))};
  }
  return {4, h.countUntil(1040, 99, 101), 31, h.marked(64, 32, 31)};
}

// The catalogue's title bytes for each extension.
std::string titleOf(const std::string& extension, const Header& h) {
  std::string title;
  if (extension == ".XM") title = h.slice(17, 20);
  else if (extension == ".IT") title = h.slice(4, 24);
  else if (extension == "669") title = h.slice(2, 24);
  else if (extension == "MTM") title = h.slice(4, 20);
  else if (extension == "FAR" || extension == "AMF") title = h.slice(4, 22);
  else if (extension == "S3M" || extension == "STM") title = h.slice(0, 24);
  else title = h.slice(0, 20);
  title = title.substr(0, title.find('\0'));
  // A blank title gives npos, and npos + 1 wraps to 0, which leaves an empty string.
  return title.substr(0, title.find_last_not_of(' ') + 1);
}

// Takes three characters whatever they are, so "SONG9.XM" gives ".XM" with its dot, as the
// comparisons above expect. The name needs at least three characters.
std::string extensionOf(const std::string& name) {
  std::string tail = name.substr(name.size() - 3);
  std::transform(tail.begin(), tail.end(), tail.begin(), [](unsigned char c) { return std::toupper(c); });
  return tail;
}

struct Expected {
  const char* name;
  const char* title;
  Figures figures;
};

// TINY.MOD is left out, as its 600 bytes end before the places read for a MOD.
const std::vector<Expected> kExpected = {
    {"SONG1.MOD", "Demo Tune One", {4, 4, 31, 4}},
    {"SONG2.NST", "Demo Tune Two", {4, 4, 15, 4}},
    {"noise_tracker_tune.nst", "Noise Tracker Tune", {4, 4, 31, 4}},
    {"space_walk.s3m", "Space Walk", {8, 4, 4, 4}},
    {"SONG4.STM", "Scream Two Step", {4, 4, 31, 4}},
    {"multi_track_marvel.mtm", "Multi Track Marvel", {8, 4, 31, 4}},
    {"SONG6.669", "Composer Sixty-Nine", {8, 4, 4, 4}},
    {"far_and_away.far", "Far And Away", {16, 4, 0, 0}},
    {"SONG8.AMF", "Advanced Eight", {16, 8, 4, 4}},
    // Channels, patterns and instruments (XM) or samples (IT) from the header.
    {"SONG9.XM", "Extended Nine", {8, 3, 4, 0}},
    {"impulse_island.it", "Impulse Island", {8, 3, 4, 0}},
};

std::map<std::string, std::string> filesByName() {
  std::map<std::string, std::string> files;
  for (const auto& file : demoSongFiles()) files[file.name] = file.bytes;
  return files;
}

TEST(DemoSongs, HeadersShowTitlesAndRealFigures) {
  auto files = filesByName();
  for (const auto& expected : kExpected) {
    SCOPED_TRACE(expected.name);
    ASSERT_TRUE(files.count(expected.name));
    Header header(files[expected.name]);
    EXPECT_EQ(titleOf(extensionOf(expected.name), header), expected.title);
    EXPECT_EQ(figuresOf(extensionOf(expected.name), header), expected.figures);
  }
}

TEST(DemoSongs, EverySongPlaysForAFewSecondsAndOnlyTinyIsUnderOneKilobyte) {
  for (const auto& [name, bytes] : filesByName()) {
    SCOPED_TRACE(name);
    if (name == "TINY.MOD") {
      EXPECT_LT(bytes.size(), 1024u);
      continue;
    }
    EXPECT_GE(bytes.size(), 1024u);
    openmpt_module* module = openmpt_module_create_from_memory2(
        bytes.data(), bytes.size(), nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(module, nullptr);
    // Frees the module at the end of each pass.
    std::unique_ptr<openmpt_module, decltype(&openmpt_module_destroy)> owner(module, openmpt_module_destroy);
    double seconds = openmpt_module_get_duration_seconds(module);
    // At speed 6 and tempo 125 a row lasts 6 * 20 ms, so four 16-row patterns take 7.68 seconds;
    // the AMF song's eight at speed 3 take the same.
    EXPECT_GT(seconds, 4.0);
    EXPECT_LT(seconds, 10.0);
  }
}

// Paths below our own temporary folder, free of anything a shell would read.
int run(const std::string& line) { return std::system((line + " >/dev/null 2>&1").c_str()); }

std::string upper(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::toupper(c); });
  return text;
}

std::map<std::string, std::string> unpacked(const zem::testing::TempDir& folder, const std::string& sub) {
  std::map<std::string, std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(folder.path() / sub)) {
    std::string name = entry.path().filename().string();
    // Upper-case keys let the comparison ignore any change of case in the unpacked names; the file
    // itself is read under its real name.
    files[upper(name)] = folder.read(sub + "/" + name);
  }
  return files;
}

TEST(MakeDemoSongs, WritesTheSongsAndArchivesTheArchiversUnpack) {
  zem::testing::TempDir folder;
  std::string demo = (folder.path() / "demo").string();
  ASSERT_EQ(run(std::string(VORIREVA_BUILD_DIR) + "/src/programs/make_demo_songs " + demo), 0);
  auto files = filesByName();
  // The songs built here must equal those another process wrote, so building them has to give the
  // same bytes on every run.
  for (const auto& [name, bytes] : files) EXPECT_EQ(folder.read("demo/" + name), bytes) << name;

  const std::map<ArchiveKind, std::string> unpack = {
      {ArchiveKind::Zip, "unzip -o -j -d "},
      {ArchiveKind::Arj, "arj e -y "},
      {ArchiveKind::Lzh, "lha xqw="},
  };
  for (const auto& archive : demoArchives()) {
    SCOPED_TRACE(archive.name);
    std::string out = (folder.path() / archive.name).string() + ".out";
    std::string path = demo + "/" + archive.name;
    // unzip and lha take the folder before the archive, arj after it with a closing slash. The lha
    // prefix ends in "w=" because the folder must join it without a space.
    std::string line = archive.kind == ArchiveKind::Zip   ? unpack.at(archive.kind) + out + " " + path
                       : archive.kind == ArchiveKind::Arj ? unpack.at(archive.kind) + path + " " + out + "/"
                                                          : unpack.at(archive.kind) + out + " " + path;
    std::filesystem::create_directories(out);
    ASSERT_EQ(run(line), 0);
    auto contents = unpacked(folder, archive.name + ".out");
    // Catches extra files, which the loop over the members would not notice.
    ASSERT_EQ(contents.size(), archive.members.size());
    // A missing name yields an empty string from the map, which then differs from the song's
    // bytes.
    for (const auto& member : archive.members) EXPECT_EQ(contents[upper(member)], files[member]) << member;
  }
}

}  // namespace
}  // namespace zem::demo
