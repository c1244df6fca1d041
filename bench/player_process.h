// What the player benchmarks need to start ZEM.EXE as a whole process: an argument or
// environment vector for exec, and the bench's own environment without the variables
// that steer the player, with the benchmark's settings in their place.
#pragma once

#include <string>
#include <vector>

extern char** environ;

namespace zem::bench {

inline std::vector<char*> pointers(std::vector<std::string>& words) {
  std::vector<char*> out;
  for (std::string& word : words) out.push_back(word.data());
  out.push_back(nullptr);
  return out;
}

inline std::vector<std::string> environment(std::vector<std::string> settings) {
  for (char** entry = environ; *entry; ++entry) {
    const std::string text = *entry;
    if (!text.starts_with("ZEM_") && !text.starts_with("VORIREVA_")) settings.push_back(text);
  }
  return settings;
}

}  // namespace zem::bench
