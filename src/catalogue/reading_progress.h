// Where a directory's reading pass says how far it is. On the main screen that is the
// message area's "Reading Song n of total" line; a reader without a screen (a benchmark,
// a tool) passes one that shows nothing.
#pragma once

#include <chrono>
#include <cstdint>

#include "console/console.h"
#include "platform/alias_store.h"

namespace zem {

class ReadingProgress {
 public:
  virtual ~ReadingProgress() = default;
  // Before the header of file `count` of `total` is read.
  virtual void show(int16_t count, int16_t total) = 0;
};

// "Reading Song" at row 46, column 3, and the count behind it. The count changes with
// every file, but a terminal shows at most a frame per refresh: the screen is sent at
// most once a frame, and once more when the reading ends.
class MessageAreaProgress : public ReadingProgress {
 public:
  explicit MessageAreaProgress(Console& console);
  ~MessageAreaProgress() override;
  void show(int16_t count, int16_t total) override;

 private:
  Console& console_;
  std::chrono::steady_clock::time_point lastFrame_{};
};

// The alias store on the main screen: a wait for another program's lock shows in the
// message area second by second, and the store's notice waits there for the list to be
// shown (a listing's own reading would clear it).
class MessageAreaAliasListener : public AliasStoreListener {
 public:
  explicit MessageAreaAliasListener(Console& console) : console_(console) {}
  void waiting(std::chrono::milliseconds waited, std::chrono::milliseconds most) override;
  void notice(const std::string& text, const std::string& brief) override;
  // The notice not yet shown, once.
  std::string takeNotice();

 private:
  Console& console_;
  std::string notice_;
};

}  // namespace zem
