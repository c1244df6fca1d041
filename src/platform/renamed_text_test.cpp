#include "platform/renamed_text.h"

#include <gtest/gtest.h>

namespace zem {
namespace {

// Pieces as a pipe may deliver them, and what is handed on after each; the last entry is
// what the end of the text lets go.
TEST(RenamedText, NamesAreReplacedHoweverThePiecesFall) {
  struct Case {
    std::vector<std::string> pieces;
    std::vector<std::string> handedOn;
  };
  const Case cases[] = {
      {{"[staged.zip]\n"}, {"[C:\\X.ZIP]\n", ""}},
      {{"[sta", "ged.z", "ip] done"}, {"[", "", "C:\\X.ZIP] done", ""}},
      {{"password: "}, {"password: ", ""}},  // a question is not held
      {{"a stag", "e coach"}, {"a ", "stage coach", ""}},
      {{"ends in sta"}, {"ends in ", "sta"}},
      {{"to out/a.mod and staged.zip"}, {"to C:\\OUT\\a.mod and C:\\X.ZIP", ""}},
  };
  for (const Case& c : cases) {
    RenamedText text({{"staged.zip", "C:\\X.ZIP"}, {"out/", "C:\\OUT\\"}});
    std::vector<std::string> handedOn;
    for (const auto& piece : c.pieces) handedOn.push_back(text.pass(piece));
    handedOn.push_back(text.rest());
    EXPECT_EQ(handedOn, c.handedOn) << c.pieces.front();
  }
}

}  // namespace
}  // namespace zem
