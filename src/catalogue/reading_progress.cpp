/*
 * Writes progress and waiting messages into the main screen's message area. The reading line is
 * set up once, then show rewrites the counts and limits how often they are sent. The alias
 * listener sends each wait at once but holds a notice until takeNotice collects it.
 */
#include "catalogue/reading_progress.h"

#include "console/primitives.h"

#include <string>
#include <utility>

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

// Sends the last count, which show may have written without a flush.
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

void MessageAreaAliasListener::waiting(std::chrono::milliseconds waited,
                                       std::chrono::milliseconds most) {
  auto seconds = [](std::chrono::milliseconds time) {
    // Rounds up to whole seconds: 1 ms shows as 1, 1001 ms as 2.
    return std::to_string((time.count() + 999) / 1000);
  };
  console_.setColours(7, 0);
  console_.moveTo(46, 3);
  // Why the screen stands still: another program is changing the aliases.
  std::string line = "Waiting for the DOS aliases: " + seconds(waited) + " of " + seconds(most) +
                     " s";
  // Padding to the full width wipes what a longer text left behind.
  line.resize(kMessageAreaLastColumn - kMessageAreaFirstColumn + 1, ' ');
  console_.write(line);
  console_.flush();
}

void MessageAreaAliasListener::notice(const std::string&, const std::string& brief) {
  // A newer notice replaces one not yet taken.
  notice_ = brief;
}

std::string MessageAreaAliasListener::takeNotice() { return std::exchange(notice_, {}); }

}  // namespace zem
