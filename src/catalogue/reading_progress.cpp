#include "catalogue/reading_progress.h"

#include <string>

namespace zem {
namespace {

constexpr auto kFrame = std::chrono::milliseconds(16);

}  // namespace

MessageAreaProgress::MessageAreaProgress(Console& console) : console_(console) {
  console_.setColours(7, 0);
  console_.moveTo(46, 3);
  console_.write("Reading Song" + std::string(20, ' '));
  console_.writeLine();
}

MessageAreaProgress::~MessageAreaProgress() { console_.flush(); }

void MessageAreaProgress::show(int16_t count, int16_t total) {
  console_.moveTo(46, 15);
  console_.writeNumber(count);
  console_.write("of");
  console_.writeNumber(total);
  auto now = std::chrono::steady_clock::now();
  if (now - lastFrame_ < kFrame) return;
  lastFrame_ = now;
  console_.flush();
}

}  // namespace zem
