// Text on its way from a program to the user with some names in it replaced: the names
// a tool was given in a staging folder become those the user typed. Text is handed on as
// it comes, a question without a line end too; only an end that may be the start of a
// name is held until what follows shows whether it is one.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zem {

using Renames = std::vector<std::pair<std::string, std::string>>;  // from, to

class RenamedText {
 public:
  explicit RenamedText(Renames renames) : renames_(std::move(renames)) {}

  // What can be handed on now that `more` has come.
  std::string pass(std::string_view more);
  // What was held back, at the end of the text.
  std::string rest();

 private:
  std::string take(bool all);

  Renames renames_;
  std::string pending_;
};

}  // namespace zem
