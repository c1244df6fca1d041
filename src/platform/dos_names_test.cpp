#include "platform/dos_names.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <set>

namespace zem {
namespace {

std::vector<std::string_view> views(const std::vector<std::string>& names) {
  return {names.begin(), names.end()};
}

std::vector<std::string> strings(const DosNames& names) { return {names.begin(), names.end()}; }
DosNames dosNamesOf(const std::vector<std::string>& names) { return {names.begin(), names.end()}; }

std::vector<std::string> namesOf(std::vector<std::string> hostNames) {
  std::sort(hostNames.begin(), hostNames.end());
  return strings(assignDosNames(views(hostNames)));
}

TEST(DosNames, ShortNameValidity) {
  struct Case {
    const char* name;
    bool valid;
  };
  const Case cases[] = {
      {"SONG.MOD", true},      {"song.mod", true},   {"HI", true},
      {"VORIREVA.$$2", true},  {"A.B", true},        {"MYFAVO~1.MOD", true},
      {"ABCDEFGHI", false},    {"SONG.MODX", false}, {"A.B.C", false},
      {".MOD", false},         {"SONG.", false},     {"MY SONG", false},
      {"A;B", false},          {"A&B", false},       {"A|B", false},
      {"A>B", false},          {"A<B", false},       {"A^B", false},
      {"A%B", false},          {"A(B)", false},      {"A`B", false},
      {"A\"B", false},         {"A'B", false},       {"A,B", false},
      {"NUL", false},          {"con.txt", false},   {"LPT1.MOD", false},
      {"", false},             {"caf\xC3\xA9", false},
  };
  for (const auto& c : cases) EXPECT_EQ(isValidShortName(c.name), c.valid) << c.name;
}

TEST(DosNames, AliasesInTheLongNameStyle) {
  struct Case {
    const char* host;
    const char* dos;
  };
  const Case cases[] = {
      {"my favourite song.mod", "MYFAVO~1.MOD"},
      {"song.mod", "SONG.MOD"},
      {"a.b.c.mod", "ABC~1.MOD"},           // several dots: the last extension counts
      {"readme.markdown", "README~1.MAR"},  // long extension cut to three
      {"what;ls|x&y.s3m", "WHAT_L~1.S3M"},  // forbidden characters become "_"
      {"$(rm -rf).mod", "__RM-R~1.MOD"},    // "$" is never put into an alias
      {"`id`.x\"m", "_ID_~1.X_M"},
      {".hidden", "HIDDEN~1"},              // leading dots do not count
      {"caf\xC3\xA9.mod", "CAF_~1.MOD"},    // one "_" per UTF-8 character
      {"nul", "NUL~1"},                     // a device name is never a file's DOS name
      {"   .mod", "_~1.MOD"},
  };
  for (const auto& c : cases) EXPECT_EQ(namesOf({c.host}).front(), c.dos) << c.host;
}

TEST(DosNames, AliasesCountOnAndAvoidExistingNames) {
  auto names = namesOf({"long name one.mod", "long name two.mod", "LONGNA~1.MOD"});
  // Sorted: "LONGNA~1.MOD", "long name one.mod", "long name two.mod".
  EXPECT_EQ(names, (std::vector<std::string>{"LONGNA~1.MOD", "LONGNA~2.MOD", "LONGNA~3.MOD"}));
}

TEST(DosNames, UpperCaseCollisionKeepsTheExactNameAndAliasesTheOthers) {
  auto names = namesOf({"song.mod", "SONG.MOD", "Song.mod"});
  // Sorted: "SONG.MOD", "Song.mod", "song.mod".
  EXPECT_EQ(names, (std::vector<std::string>{"SONG.MOD", "SONG~1.MOD", "SONG~2.MOD"}));
  auto lower = namesOf({"song.mod", "Song.mod"});
  EXPECT_EQ(lower, (std::vector<std::string>{"SONG.MOD", "SONG~1.MOD"}));
}

// Naming again after a change: what stays, what leaves, what comes back.
TEST(DosNames, NamingAgainKeepsEveryNameGivenBefore) {
  using Names = std::vector<std::string>;
  auto given = [](const Names& hosts, const Names& dos) {
    DosNamePairs out;
    for (size_t i = 0; i < hosts.size(); ++i) out.push_back({hosts[i], dos[i]});
    return out;
  };
  const Names hosts1{"long name a.mod", "long name b.mod", "long name c.mod"};
  auto names1 = strings(assignDosNames(views(hosts1)));
  ASSERT_EQ(names1, (Names{"LONGNA~1.MOD", "LONGNA~2.MOD", "LONGNA~3.MOD"}));

  // "a" and "c" leave. "b" keeps ~2, so the 8.3 name "LONGNA~2.MOD" needs an alias, and
  // no alias repeats ~1 or ~3; an 8.3 name may still show its own name "LONGNA~3.MOD".
  DosNamesGone gone;
  const Names hosts2{"LONGNA~2.MOD", "long name 0.mod", "long name b.mod", "longna~3.mod"};
  auto names2 = strings(assignDosNames(views(hosts2), given(hosts1, names1), gone));
  EXPECT_EQ(names2, (Names{"LONGNA~4.MOD", "LONGNA~5.MOD", "LONGNA~2.MOD", "LONGNA~3.MOD"}));
  EXPECT_EQ(gone, (DosNamesGone{{"long name a.mod", "LONGNA~1.MOD"},
                                {"long name c.mod", "LONGNA~3.MOD"}}));

  // "a" comes back to its free name; "c" finds ~3 held and gets a new alias.
  const Names hosts3{"long name a.mod", "long name b.mod", "long name c.mod", "longna~3.mod"};
  auto names3 = strings(assignDosNames(views(hosts3), given(hosts2, names2), gone));
  EXPECT_EQ(names3, (Names{"LONGNA~1.MOD", "LONGNA~2.MOD", "LONGNA~6.MOD", "LONGNA~3.MOD"}));
  EXPECT_EQ(gone, (DosNamesGone{{"LONGNA~2.MOD", "LONGNA~4.MOD"},
                                {"long name 0.mod", "LONGNA~5.MOD"}}));
}

// Naming around the aliases another process kept: those stay, this process's own names
// stay where the kept ones leave them free, and new aliases keep clear of both. A fresh
// process given what was kept names the folder alike.
TEST(DosNames, KeptAliasesStayAndNewOnesKeepClearOfThem) {
  using Names = std::vector<std::string>;
  const DosNamePairs kept{
      {"a long two.mod", "ALONGT~1.MOD"},
      {"gone long name.s3m", "VERYLO~3.S3M"},  // its file has left: the alias is not reused
      {"verylongname.s3m", "VERYLO~1.S3M"},
      {"verylongnamf.s3m", "VERYLO~2.S3M"},
  };
  const DosNamePairs shown{
      {"a long one.mod", "ALONGT~1.MOD"},  // lost to the kept alias
      {"song.mod", "SONG.MOD"},            // stays, though an exact rival came
  };
  const Names hosts{"SONG.MOD",         "VERYLO~1.S3M",     "a long one.mod",  "a long two.mod",
                    "song.mod",         "verylongnama.s3m", "verylongname.s3m", "verylongnamf.s3m"};
  auto names = strings(assignKeptDosNames(views(hosts), kept, shown));
  EXPECT_EQ(names, (Names{"SONG~1.MOD", "VERYLO~4.S3M", "ALONGO~1.MOD", "ALONGT~1.MOD",
                          "SONG.MOD", "VERYLO~5.S3M", "VERYLO~1.S3M", "VERYLO~2.S3M"}));

  auto aliases = aliasesAmong(views(hosts), dosNamesOf(names));
  EXPECT_TRUE(sameAliasesAmong(views(hosts), dosNamesOf(names), aliases));
  EXPECT_FALSE(sameAliasesAmong(views(hosts), dosNamesOf(names), kept));
  Names aliasHosts;
  for (const auto& given : aliases) aliasHosts.emplace_back(given.hostName);
  EXPECT_EQ(aliasHosts, (Names{"SONG.MOD", "VERYLO~1.S3M", "a long one.mod", "a long two.mod",
                               "verylongnama.s3m", "verylongname.s3m", "verylongnamf.s3m"}));
  EXPECT_EQ(strings(assignKeptDosNames(views(hosts), aliases, {})), names);
  // A plain name showing as itself costs nothing to keep.
  const std::vector<std::string> plain{"SONG.MOD", "tune.s3m"};
  EXPECT_TRUE(aliasesAmong(views(plain), dosNamesOf({"SONG.MOD", "TUNE.S3M"})).empty());
}

// Process A shows "foo~1.mod" as itself; process B, which also finds a real "FOO~1.MOD",
// gives it an alias and keeps that. When A reads the folder again, the kept alias wins,
// but a caller in A may still hold "FOO~1.MOD": no new alias of A may be that name,
// whether "foo~1.mod" has left or stays.
TEST(DosNames, AShownNameTheKeptAliasesOverrideIsNoNewAlias) {
  using Names = std::vector<std::string>;
  const Names hostsA{"foo~1.mod"};
  auto namesA = strings(assignKeptDosNames(views(hostsA), {}, {}));
  ASSERT_EQ(namesA, (Names{"FOO~1.MOD"}));
  const DosNamePairs shown{{hostsA[0], namesA[0]}};

  const Names hostsB{"FOO~1.MOD", "foo~1.mod"};
  const auto keptA = aliasesAmong(views(hostsA), dosNamesOf(namesA));
  auto namesB = strings(assignKeptDosNames(views(hostsB), keptA, {}));
  ASSERT_EQ(namesB, (Names{"FOO~1.MOD", "FOO~1~1.MOD"}));
  const auto kept = aliasesAmong(views(hostsB), dosNamesOf(namesB));

  struct Case {
    const char* what;
    Names hosts;
    Names names;
  };
  const Case cases[] = {
      {"foo~1.mod left", {"foo .mod", "fool1.mod"}, {"FOO~2.MOD", "FOOL1.MOD"}},
      {"foo~1.mod stays", {"foo .mod", "foo~1.mod"}, {"FOO~2.MOD", "FOO~1~1.MOD"}},
  };
  for (const auto& c : cases) {
    auto names = strings(assignKeptDosNames(views(c.hosts), kept, shown));
    EXPECT_EQ(names, c.names) << c.what;
    const auto aliases = aliasesAmong(views(c.hosts), dosNamesOf(names));
    EXPECT_EQ(strings(assignKeptDosNames(views(c.hosts), aliases, {})), names) << c.what;
  }
}

// Ten thousand names in ten stems that share their first five characters: the aliases
// of one stem must not collide with those of the stems before it.
TEST(DosNames, TenThousandNamesAreDistinctSafeAndShort) {
  std::vector<std::string> hosts;
  for (int i = 1; i <= 10000; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "song%05d.mod", i);
    hosts.push_back(name);
  }
  auto names = strings(assignDosNames(views(hosts)));
  std::set<std::string> distinct(names.begin(), names.end());
  EXPECT_EQ(distinct.size(), hosts.size());
  for (const auto& name : names) {
    EXPECT_TRUE(isValidShortName(name)) << name;
    EXPECT_EQ(name.find_first_of(" \"|<>&^;$`()'"), std::string::npos) << name;
  }
  const std::pair<size_t, const char*> expected[] = {
      {0, "SONG00~1.MOD"},    // song00001.mod
      {9, "SONG0~10.MOD"},    // a wider number leaves less of the base
      {99, "SONG~100.MOD"},
      {999, "SONG01~1.MOD"},  // song01000.mod: a new stem starts at ~1
      {1008, "SON~1000.MOD"},  // its wider numbers go past those the first stem took
      {9999, "SONG10~1.MOD"},
  };
  for (const auto& [index, dos] : expected) EXPECT_EQ(names[index], dos) << hosts[index];
}

// Aliases are never checked against each other: the maker's counters keep them apart.
// Host names that look like aliases already ("~" and digits in the stem, a width of
// number that another stem also reaches) must not bring two together.
TEST(DosNames, AliasesStayDistinctWhenHostNamesLookLikeAliases) {
  std::vector<std::string> hosts;
  const char* const shapes[] = {"a~1 tune %d.mod", "a~ tune %d.mod", "a tune %d.mod",
                                "a~10 %d.mod", "a~1lo %d.mod", "a~1lo~%d.mod", "a %d"};
  for (const char* shape : shapes) {
    for (int i = 1; i <= 1200; ++i) {
      char name[40];
      std::snprintf(name, sizeof name, shape, i);
      hosts.push_back(name);
    }
  }
  hosts.push_back("A~1.MOD");  // an 8.3 name keeps itself; no alias may take it
  std::sort(hosts.begin(), hosts.end());
  auto names = strings(assignDosNames(views(hosts)));
  std::set<std::string> distinct(names.begin(), names.end());
  EXPECT_EQ(distinct.size(), hosts.size());
  EXPECT_EQ(names[static_cast<size_t>(std::find(hosts.begin(), hosts.end(), "A~1.MOD") -
                                      hosts.begin())],
            "A~1.MOD");
}

}  // namespace
}  // namespace zem
