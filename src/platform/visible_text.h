// Text from an outside program on its way to the terminal, made harmless: what an
// archive holds (its member names) reaches the terminal in the tools' messages, and a
// control byte there could move the cursor, clear the screen or retitle the window.
// Line ends and tabs pass; every other control byte, DEL and each byte of a C1 control
// or of broken UTF-8 become the glyph the PC shows for that code. Valid UTF-8 passes.
#pragma once

#include <string>
#include <string_view>

namespace zem {

class VisibleText {
 public:
  // What can be handed on now that `more` has come; a character split between two
  // pieces is held until its end comes.
  std::string pass(std::string_view more);
  // What was held back, at the end of the text.
  std::string rest();

 private:
  std::string take(bool all);

  std::string pending_;
};

}  // namespace zem
