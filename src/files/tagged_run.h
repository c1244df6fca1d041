// A copy or delete of every tagged file: one command per tag, in tag order, from the
// user's yes until the last command has returned.
#pragma once

#include <string>

namespace zem {

struct TaggedRun {
  enum class Kind { Copy, Delete };
  Kind kind = Kind::Copy;
  int cursor = 1;           // the tag handled last, counted from the first
  std::string destination;  // a copy's destination as one command-line argument
};

}  // namespace zem
