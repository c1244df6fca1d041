// Fuzz target: the title rule over any header and tail, and the size of any length.
// Input: a tail choice (an index into the known tails, else up to three bytes of its
// own), two lengths of eight bytes, then the header.
#include <array>
#include <string>
#include <string_view>

#include "catalogue/titles.h"
#include "fuzz/fuzz_support.h"

namespace {

using namespace zem;
using fuzz::check;

constexpr std::array<std::string_view, 12> kTails = {
    "MOD", "NST", "669", "MTM", "FAR", "AMF", "ZIP", "ARJ", "LZH", "S3M", "STM", "WOW"};

std::string takeTail(fuzz::FuzzInput& input) {
  uint8_t choice = input.takeByte();
  if (choice < kTails.size()) return std::string(kTails[choice]);
  return input.takeBytes(choice % 4);
}

void checkTitle(const std::string& tail, const std::string& header) {
  const std::string title = titleFromHeader(tail, header);
  const std::string fitted = fitTitle(title);
  check(fitted.size() == kTitleLength, "a fitted title is 24 bytes");
  check(fitted.find('\0') == std::string::npos, "a fitted title holds no NUL");
  check(titleFromHeader(tail, header.substr(0, kHeaderBytes)) == title,
        "only the first 26 header bytes count");
  std::string padded = header;
  if (padded.size() < kHeaderBytes) padded.resize(kHeaderBytes, ' ');
  check(titleFromHeader(tail, padded) == title, "a short header reads as padded with blanks");
}

void checkSizes(int64_t first, int64_t second) {
  const int16_t a = sizeKbFromLength(first);
  const int16_t b = sizeKbFromLength(second);
  check(a >= 0 && b >= 0, "a size is never negative");
  check(first <= second ? a <= b : b <= a, "a longer file never shows a smaller size");
  check((first >= 1024) == (a > 0), "exactly the files shorter than 1 KB have size 0");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::FuzzInput input(data, size);
  const std::string tail = takeTail(input);
  const int64_t first = input.takeInt64();
  const int64_t second = input.takeInt64();
  checkTitle(tail, input.takeRest());
  checkSizes(first, second);
  return 0;
}
