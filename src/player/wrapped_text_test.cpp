/*
 * Runs a table of texts through wrapWords at a width of 10 and compares each whole result, line
 * feeds included.
 */
#include "player/wrapped_text.h"

#include <gtest/gtest.h>

namespace zem {
namespace {

TEST(WrappedText, BreaksBetweenWordsOnly) {
  struct Case {
    const char* text;
    const char* wrapped;  // at 10 columns
  } cases[] = {
      {"", "\n"},
      {"short one", "short one\n"},
      {"exactly 10", "exactly 10\n"},
      {"exactly 10 more", "exactly 10\nmore\n"},
      {"one two three four", "one two\nthree four\n"},
      {"blanks    at the break", "blanks\nat the\nbreak\n"},
      {"a waytoolongword b", "a\nwaytoolongword\nb\n"},
      {"waytoolongword", "waytoolongword\n"},
      {"ends in a blank ", "ends in a\nblank\n"},
  };
  // EXPECT_EQ lets the loop go on after a mismatch, so the text is streamed to tell which row
  // failed.
  for (const Case& c : cases) EXPECT_EQ(wrapWords(c.text, 10), c.wrapped) << c.text;
}

}  // namespace
}  // namespace zem
