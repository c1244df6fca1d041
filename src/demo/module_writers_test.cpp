// Every module writer's output loads in both module libraries with the song's title,
// the format's channel count and a few seconds of audible music.
#include <libopenmpt/libopenmpt.h>
#include <xmp.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "demo/amf_writer.h"
#include "demo/demo_tune.h"
#include "demo/far_writer.h"
#include "demo/mod_writer.h"
#include "demo/nst_writer.h"
#include "demo/mtm_writer.h"
#include "demo/s3m_writer.h"
#include "demo/six_six_nine_writer.h"
#include "demo/stm_writer.h"
#include "demo/it_writer.h"
#include "demo/xm_writer.h"

namespace zem::demo {
namespace {

struct FormatCase {
  const char* name;
  std::function<std::string(const Song&)> write;
  // This goes to demoTune, while the channels field below holds the count expected from the
  // libraries.
  int songChannels;      // what the tune is written for
  int speed;             // 669 and FAR tick more slowly, so their tunes run at speed 4
  const char* openmptType;
  int channels;          // what the libraries must report
  double seconds;        // the tune's length as the format plays it
};

// GoogleTest finds this overload by argument-dependent lookup and prints the format's name in its
// messages instead of the raw bytes of the struct.
void PrintTo(const FormatCase& format, std::ostream* out) { *out << format.name; }

const std::vector<FormatCase>& formatCases() {
  // A tick lasts 2.5 / tempo seconds, 0.02 at tempo 125, so 64 rows of 6 ticks make 384 * 0.02 =
  // 7.68 seconds. The slower formats have 64 * 4 = 256 ticks: 256 / 31.2 is about 8.21, and 256 /
  // 32 is 8.0.
  static const std::vector<FormatCase> cases = {
      // 64 rows at speed 6 and 125 beats per minute: 7.68 seconds.
      {"mod", writeMod, 4, 6, "mod", 4, 7.68},
      {"nst", writeNst, 4, 6, "stk", 4, 7.68},
      {"s3m", writeS3m, 8, 6, "s3m", 8, 7.68},
      {"stm", writeStm, 4, 6, "stm", 4, 7.68},
      {"mtm", writeMtm, 8, 6, "mtm", 8, 7.68},
      {"amf", writeAmf, 16, 6, "amf", 16, 7.68},
      {"xm", writeXm, 8, 6, "xm", 8, 7.68},
      {"it", writeIt, 8, 6, "it", 8, 7.68},
      // 669 rows last 4 ticks of 1/31.2 s; FAR rows 4 ticks of 1/32 s.
      {"six_six_nine", writeSixSixNine, 8, 4, "669", 8, 8.21},
      {"far", writeFar, 16, 4, "far", 16, 8.0},
  };
  return cases;
}

std::string metadata(openmpt_module* module, const char* key) {
  // The library allocates this string, so the text is copied before the string is given back; a
  // null result reads as empty text.
  const char* value = openmpt_module_get_metadata(module, key);
  std::string text = value ? value : "";
  openmpt_free_string(value);
  return text;
}

float peakOf(const std::vector<float>& samples) {
  float peak = 0;
  for (float sample : samples) peak = std::max(peak, std::fabs(sample));
  return peak;
}

class ModuleWriters : public ::testing::TestWithParam<FormatCase> {
 protected:
  // Both tests compare the title exactly, so it must fit the shortest title field among the
  // formats; its 16 characters fit the 20 bytes of the MOD and MTM headers.
  Song song() const {
    return demoTune({.title = "Writer Test Tune",
                     .channels = GetParam().songChannels,
                     .speed = GetParam().speed});
  }
};

TEST_P(ModuleWriters, LoadInOpenmptWithTitleChannelsLengthAndSound) {
  std::string bytes = GetParam().write(song());
  // No log, error or control arguments are passed, so a failed load shows only as a null module.
  openmpt_module* module = openmpt_module_create_from_memory2(
      bytes.data(), bytes.size(), nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(module, nullptr);
  // From here the module is destroyed on every way out of the test.
  std::unique_ptr<openmpt_module, decltype(&openmpt_module_destroy)> owner(module, openmpt_module_destroy);

  EXPECT_EQ(metadata(module, "type"), GetParam().openmptType);
  EXPECT_EQ(metadata(module, "title"), "Writer Test Tune");
  EXPECT_EQ(openmpt_module_get_num_channels(module), GetParam().channels);
  EXPECT_NEAR(openmpt_module_get_duration_seconds(module), GetParam().seconds, 0.3);

  // One second at 44100 Hz, with one buffer per side. Every tune lasts longer than that, so a full
  // read is expected.
  std::vector<float> left(44100), right(44100);
  size_t frames = openmpt_module_read_float_stereo(module, 44100, left.size(), left.data(), right.data());
  EXPECT_EQ(frames, left.size());
  // The peaks are added so that sound on one side alone can satisfy the check.
  EXPECT_GT(peakOf(left) + peakOf(right), 0.05f);
}

TEST_P(ModuleWriters, LoadInXmpWithTitleChannelsAndSound) {
  std::string bytes = GetParam().write(song());
  xmp_context context = xmp_create_context();
  // xmp_context is a plain char pointer, hence the char type here. The owner frees the context
  // even when an ASSERT below leaves the test early.
  std::unique_ptr<char, decltype(&xmp_free_context)> owner(context, xmp_free_context);
  ASSERT_EQ(xmp_load_module_from_memory(context, bytes.data(), static_cast<long>(bytes.size())), 0);

  xmp_module_info info;
  xmp_get_module_info(context, &info);
  EXPECT_EQ(std::string(info.mod->name), "Writer Test Tune");
  EXPECT_EQ(info.mod->chn, GetParam().channels);
  // libxmp reports milliseconds; the tolerance is twice that of the libopenmpt test.
  EXPECT_NEAR(info.seq_data[0].duration / 1000.0, GetParam().seconds, 0.6);

  ASSERT_EQ(xmp_start_player(context, 44100, 0), 0);
  // One second of interleaved 16-bit stereo. xmp_play_buffer takes its size in bytes, hence the
  // doubling of the element count below.
  std::vector<int16_t> buffer(44100 * 2);
  ASSERT_EQ(xmp_play_buffer(context, buffer.data(), static_cast<int>(buffer.size() * 2), 0), 0);
  int peak = 0;
  // Widening to int lets the lowest sample, -32768, have a positive magnitude.
  for (int16_t sample : buffer) peak = std::max(peak, std::abs(static_cast<int>(sample)));
  EXPECT_GT(peak, 1000);
  // The player is ended first, then the module released, and the owner frees the context last.
  xmp_end_player(context);
  xmp_release_module(context);
}

// Each case's name becomes part of its test name, so the names must be unique and use only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Formats, ModuleWriters, ::testing::ValuesIn(formatCases()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zem::demo
