/*
 * Builds small module files in memory, runs them through the extension lookup and the
 * identification that follows it, and compares all the resulting figures as one text line. The two
 * larger sample files are shared by several rows of the case table, so changing a byte in one of
 * them can alter more than one expected line. A second test covers the lookup alone, for names
 * with and without a branch.
 */
#include "songinfo/module_formats.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "songinfo/module_fixture.h"

namespace zem {
namespace {

using testing::ModuleFixture;

// Every field on one line, so a failing case shows what differs.
std::string describe(const ModuleStats& s) {
  // An absent marker prints as "none", which keeps it apart from a marker at offset 0. Orders and
  // samples are not part of the line.
  return s.formatName + " | ch " + std::to_string(s.channels) + " | pat " +
         std::to_string(s.patterns) + " | " + std::to_string(s.usedInstruments) + " of " +
         std::to_string(s.instrumentSlots) + " | marker " +
         (s.firstMarker ? std::to_string(*s.firstMarker) : "none") + " by " +
         std::to_string(s.markerStride);
}

// The name is passed on in its own case, so the lower-case row relies on the upper-casing done in
// both the lookup and identifyBytes.
ModuleStats identify(const std::string& name, const std::string& file) {
  const FormatBranch* branch = formatBranchFor(name);
  // Without a branch the line shows an empty name and zeros, so a failed lookup appears as a
  // mismatch instead of a null dereference.
  if (!branch) return {};
  // The whole file is held in memory, so no fetch happens and a branch's headerBytes plays no part
  // here.
  ModuleBytes bytes(file);
  return identifyBytes(*branch, name, bytes);
}

// Records 0, 2 and 30 put markers at 42, 102 and 942, the last being the final one of 31. The 7 at
// 470 would be the pattern count if the signature were missed.
const std::string kMarkedMk =
    ModuleFixture(2000).put(1080, "M.K.").put(950, {23}).put(470, {7}).mark(42, 30, {0, 2, 30});
// The S at 44 selects the S3M layout. "SCR" at 300 gives marker 301, where the C counts as used,
// and the second record's marker is at 301 + 80 = 381.
const std::string kScreamThree = ModuleFixture(1000)
                                     .put(32, {12})
                                     .put(34, {2})
                                     .put(44, "SCRM")  // before the search window
                                     .put(64, {0, 1, 2, 3, 255})
                                     .put(300, "SCRS")
                                     .put(381, "C");

TEST(IdentifyBytes, EachFormatReadsItsOwnPlaces) {
  struct Case {
    const char* what;
    std::string name, file, expected;
  };
  // Several rows test a boundary. In the 400-byte MOD, markers 12 to 14 lie at 402, 432 and 462,
  // past the end, so they read as blank 32 and count as used. The 669 file without a 255 gives 600
  // - 113 = 487 patterns. In the last STM row the 99 at 1141 is one byte behind the 101 scanned
  // orders.
  const std::vector<Case> cases = {
      {"M.K. in a MOD", "SONG.MOD", kMarkedMk, "ProTracker-type MOD | ch 4 | pat 23 | 3 of 31 | marker 42 by 30"},
      {"M.K. in an NST", "SONG.NST", kMarkedMk, "NoiseTracker NST | ch 4 | pat 23 | 3 of 31 | marker 42 by 30"},
      {"FLT4 as M.K.", "SONG.MOD", ModuleFixture(2000).put(1080, "FLT4").put(950, {9}),
       "ProTracker-type MOD | ch 4 | pat 9 | 0 of 31 | marker 42 by 30"},
      {"8CHN", "SONG.MOD", ModuleFixture(2000).put(1080, "8CHN").put(950, {10}),
       "FastTracker MOD | ch 8 | pat 10 | 0 of 31 | marker 42 by 30"},
      {"6CHN", "SONG.MOD", ModuleFixture(2000).put(1080, "6CHN").put(950, {1}),
       "FastTracker MOD | ch 6 | pat 1 | 0 of 31 | marker 42 by 30"},
      {"M!K! as the 31-sample layout", "SONG.MOD", ModuleFixture(2000).put(1080, "M!K!").put(950, {5}),
       "StarTrekker MOD | ch 4 | pat 5 | 0 of 31 | marker 42 by 30"},
      {"no signature: 15 samples, the 16th not counted", "SONG.MOD",
       ModuleFixture(2000).put(1080, "ABCD").put(470, {12}).put(950, {99}).mark(42, 30, {0, 14, 15}),
       "SoundTracker MOD | ch 4 | pat 12 | 2 of 15 | marker 42 by 30"},
      {"an NST without signature", "SONG.NST", ModuleFixture(2000).put(470, {3}),
       "SoundTracker MOD | ch 4 | pat 3 | 0 of 15 | marker 42 by 30"},
      {"shorter than its layout: blanks at 470 and at the last three markers", "SONG.MOD",
       ModuleFixture(400), "SoundTracker MOD | ch 4 | pat 32 | 3 of 15 | marker 42 by 30"},
      {"MTM", "SONG.MTM", ModuleFixture(1300).put(27, {9}).put(33, {6}).mark(89, 37, {0, 30}),
       "MultiTracker MTM | ch 6 | pat 10 | 2 of 31 | marker 89 by 37"},
      {"669: first and third of 5 samples used", "SONG.669",
       ModuleFixture(700).put(110, {5}).put(113, {0, 1, 2, 255}).mark(510, 25, {0, 2, 5}),
       "Composer 669 | ch 8 | pat 3 | 2 of 5 | marker 510 by 25"},
      {"669: no samples, no 255 before the end", "SONG.669", ModuleFixture(600).mark(510, 25, {0}),
       "Composer 669 | ch 8 | pat 487 | 0 of 0 | marker 510 by 25"},
      {"FAR", "SONG.FAR", ModuleFixture(5000).put(49, {16}).put(4711, {7}),
       "Farandole Composer FAR | ch 16 | pat 7 | 0 of 0 | marker none by 0"},
      {"S3M", "SONG.S3M", kScreamThree, "ScreamTracker 3.0 S3M | ch 4 | pat 12 | 2 of 2 | marker 301 by 80"},
      {"STM with the S3M signature", "SONG.STM", kScreamThree,
       "ScreamTracker 3.0 S3M | ch 4 | pat 12 | 2 of 2 | marker 301 by 80"},
      {"S3M: no instruments, no SCR", "SONG.S3M", ModuleFixture(500).put(44, "S").put(49, {1}).put(64, {255}),
       "ScreamTracker 3.0 S3M | ch 0 | pat 0 | 0 of 0 | marker 49 by 80"},
      {"S3M without the signature", "SONG.S3M",
       ModuleFixture(1200).put(1040, {1, 2, 3, 99}).mark(64, 32, {0, 30}),
       "ScreamTracker STM | ch 4 | pat 3 | 2 of 31 | marker 64 by 32"},
      {"STM: order list starts with 99", "SONG.STM", ModuleFixture(1200).put(1040, {99, 1}),
       "ScreamTracker STM | ch 4 | pat 0 | 0 of 31 | marker 64 by 32"},
      {"STM: no 99 in 101 orders", "SONG.STM", ModuleFixture(1200).put(1141, {99}),
       "ScreamTracker STM | ch 4 | pat 101 | 0 of 31 | marker 64 by 32"},
      {"AMF", "SONG.AMF", ModuleFixture(700).put(36, {3, 8}).put(40, {16}).mark(397, 65, {0, 1, 3}),
       "AMF | ch 16 | pat 8 | 2 of 3 | marker 397 by 65"},
      {"AMF: no samples", "SONG.AMF", ModuleFixture(700).put(37, {8}).put(40, {4}).mark(397, 65, {0}),
       "AMF | ch 4 | pat 8 | 0 of 0 | marker 397 by 65"},
      {"lower-case name", "song.mod", kMarkedMk, "ProTracker-type MOD | ch 4 | pat 23 | 3 of 31 | marker 42 by 30"},
  };
  for (const auto& c : cases) EXPECT_EQ(describe(identify(c.name, c.file)), c.expected) << c.what;
}

TEST(FormatBranchFor, OtherExtensionsHaveNoBranch) {
  // "MO" and the empty name are too short for a three-character extension and go straight to the
  // later formats.
  for (const char* name : {"SONGS.ZIP", "SONGS.ARJ", "SONGS.LZH", "README.TXT", "SONG.XMM", "MO", ""}) {
    EXPECT_EQ(formatBranchFor(name), nullptr) << name;
  }
  // The first eight names match the table on their last three characters. "A.XM" and "A.IT" yield
  // ".XM" and ".IT" there, so they, like MPT and MED, are found only through laterFormatBranchFor.
  for (const char* name : {"A.MOD", "A.NST", "A.MTM", "A.669", "A.FAR", "A.STM", "A.S3M", "A.AMF",
                           "A.XM", "A.IT", "A.MPT", "A.MED"}) {
    EXPECT_NE(formatBranchFor(name), nullptr) << name;
  }
}

}  // namespace
}  // namespace zem
