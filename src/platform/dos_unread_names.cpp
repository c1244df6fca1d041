// Subfolder names told by a few stats and the kept aliases instead of a reading.
#include "platform/dos_unread_names.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <vector>

#include "platform/dos_names.h"
#include "platform/host_file_io.h"

namespace zem {
namespace {

// Case variants probed at most: 2^8 - 1 for a name of eight letters. More letters are
// left to a reading.
constexpr size_t kMaxProbedLetters = 8;

std::string lowerAscii(std::string text) {
  for (char& c : text) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return text;
}

bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// The folder as far as one question needs it: its descriptor, and its kept aliases once
// they are asked for.
class UnreadFolder {
 public:
  UnreadFolder(const std::string& hostDirectory, AliasStore& store)
      : path_(hostDirectory),
        store_(store),
        fd_(open(hostDirectory.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC)) {}

  bool valid() const { return fd_.valid(); }

  bool isSubfolder(const std::string& name) const {
    struct stat st{};
    return !name.empty() && fstatat(fd_.get(), name.c_str(), &st, 0) == 0 &&
           S_ISDIR(st.st_mode);
  }

  // The kept aliases that may name subfolders; nothing when the store failed or cannot
  // tell them apart; none without a store.
  const DosNamePairs* kept() {
    if (!store_.usable()) return &kNone;
    if (!kept_) {
      auto canonical = canonicalHostPath(path_);
      if (canonical.empty()) return nullptr;
      kept_ = store_.readSubfolders(canonical);
    }
    return kept_ ? &kept_->entries : nullptr;
  }

  // True when no other spelling of the name in upper and lower case is there. A folder
  // that ignores case finds the name itself under each of them, and so is left to a
  // reading too.
  bool aloneInItsCase(const std::string& hostName) const {
    std::vector<size_t> letters;
    for (size_t i = 0; i < hostName.size(); ++i) {
      if (isLetter(hostName[i])) letters.push_back(i);
    }
    if (letters.size() > kMaxProbedLetters) return false;
    for (unsigned mask = 1; mask < (1u << letters.size()); ++mask) {
      std::string variant = hostName;
      for (size_t bit = 0; bit < letters.size(); ++bit) {
        if (mask & (1u << bit)) variant[letters[bit]] ^= 0x20;
      }
      struct stat st{};
      if (fstatat(fd_.get(), variant.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 || errno != ENOENT) {
        return false;
      }
    }
    return true;
  }

 private:
  static inline const DosNamePairs kNone;
  std::string path_;
  AliasStore& store_;
  HostDescriptor fd_;
  std::optional<KeptAliases> kept_;
};

// The name of an existing subfolder, or nothing. A kept alias is its name; an 8.3 name
// without "~" (no alias equals it) that no case variant could be named before is its
// own upper-case form.
std::optional<std::string> nameIn(UnreadFolder& folder, const std::string& hostName) {
  const auto* kept = folder.kept();
  if (kept == nullptr) return std::nullopt;
  for (const auto& given : *kept) {
    if (given.hostName == hostName) return std::string(given.dosName);
  }
  if (!isValidShortName(hostName) || hostName.find('~') != std::string::npos) return std::nullopt;
  auto upper = dosUpper(hostName);
  if (upper != hostName && !folder.aloneInItsCase(hostName)) return std::nullopt;
  return upper;
}

}  // namespace

std::optional<std::string> unreadSubfolderName(const std::string& hostDirectory,
                                               const std::string& hostName, AliasStore& store) {
  UnreadFolder folder(hostDirectory, store);
  if (!folder.valid() || !folder.isSubfolder(hostName)) return std::nullopt;
  return nameIn(folder, hostName);
}

// An alias is found among the kept ones; an 8.3 name among the spellings it has on a
// Linux disk: as typed, in upper case and in lower case.
std::optional<std::string> unreadSubfolderHost(const std::string& hostDirectory,
                                               const std::string& dosName, AliasStore& store) {
  UnreadFolder folder(hostDirectory, store);
  if (!folder.valid()) return std::nullopt;
  auto wanted = dosUpper(dosName);
  if (wanted.find('~') != std::string::npos) {
    const auto* kept = folder.kept();
    if (kept == nullptr) return std::nullopt;
    for (const auto& given : *kept) {
      if (given.dosName != wanted) continue;
      std::string host(given.hostName);
      if (!folder.isSubfolder(host)) return std::nullopt;
      return host;
    }
    return std::nullopt;
  }
  const std::string candidates[] = {dosName, wanted, lowerAscii(wanted)};
  for (size_t k = 0; k < 3; ++k) {
    const std::string& candidate = candidates[k];
    if (candidate == candidates[0] && k > 0) continue;  // typed in upper or lower case
    if (k == 2 && candidate == candidates[1]) continue;  // no letters
    if (folder.isSubfolder(candidate) && nameIn(folder, candidate) == wanted) return candidate;
  }
  return std::nullopt;
}

}  // namespace zem
