/*
 * Turns a key pressed in the reply into new reply text, or nullopt to leave the reply as it is.
 * Tab gathers matching folders through completeFolder, then finishes the name, extends it or
 * starts a cycle; Up and Down move an index through the recent folders. Both record their text
 * with show(), and a later key goes on with a cycle or a recall only while the reply still equals
 * that text.
 */
#include "catalogue/folder_reply.h"

#include <algorithm>
#include <cctype>

#include "catalogue/directory.h"

namespace zem {

namespace {

char folded(char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); }

bool beginsWith(const std::string& name, const std::string& prefix) {
  if (name.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i)
    if (folded(name[i]) != folded(prefix[i])) return false;
  return true;
}

bool isHostReply(const std::string& reply) {
  return reply.find('/') != std::string::npos || reply.starts_with("~") || reply.starts_with(".");
}

}  // namespace

FolderCompletion completeFolder(FileSystem& files, const std::string& reply) {
  FolderCompletion completion;
  std::string folder;
  bool hostNames = false;
  if (isHostReply(reply)) {
    const size_t slash = reply.rfind('/');
    // A lone "~" or ".." names no host folder yet, so it gets no names.
    if (slash == std::string::npos) return completion;
    completion.separator = '/';
    completion.base = reply.substr(0, slash + 1);
    HostFolder host = files.hostFolderAsDos(completion.base);
    if (host.kind != HostFolder::Kind::Folder) return completion;
    folder = normaliseDirectory(host.dosPath);
    hostNames = true;
  } else {
    const size_t slash = reply.rfind('\\');
    completion.base = slash == std::string::npos ? "" : reply.substr(0, slash + 1);
    // "C:TR" splits into base "C:" and prefix "TR".
    if (completion.base.empty() && reply.size() >= 2 && reply[1] == ':') completion.base = reply.substr(0, 2);
    folder = normaliseDirectory(completion.base.empty() ? "\\" : completion.base);
  }
  const std::string prefix = reply.substr(completion.base.size());
  std::optional<std::vector<FolderName>> found = files.listFolders(folder);
  if (!found) return completion;
  for (const FolderName& entry : *found) {
    const std::string& name = hostNames ? entry.hostName : entry.dosName;
    if (beginsWith(name, prefix)) completion.names.push_back(name);
  }
  std::sort(completion.names.begin(), completion.names.end());
  // "C:" goes on with "\" before a name.
  if (!hostNames && completion.base.size() == 2 && completion.base[1] == ':') completion.base += '\\';
  return completion;
}

std::optional<std::string> FolderReplyKeys::onKey(Key key, const std::string& reply) {
  if (key == keys::Tab) return complete(reply);
  if (key == keys::Up) return recall(1, reply);
  if (key == keys::Down) return recall(-1, reply);
  return std::nullopt;
}

std::optional<std::string> FolderReplyKeys::show(std::string text) {
  shown_ = text;
  return text;
}

std::optional<std::string> FolderReplyKeys::complete(const std::string& reply) {
  recalled_ = -1;
  // A cycle starts only with two names or more, so the remainder never divides by zero.
  if (cycling_ && reply == shown_) {
    cycle_ = (cycle_ + 1) % candidates_.names.size();
    return show(candidates_.base + candidates_.names[cycle_]);
  }
  cycling_ = false;
  FolderCompletion completion = completeFolder(files_, reply);
  const std::vector<std::string>& names = completion.names;
  if (names.empty()) return std::nullopt;
  if (names.size() == 1) return show(completion.base + names[0] + completion.separator);
  const std::string& first = names.front();
  size_t common = first.size();
  // MANY, MAX and MAXI shrink common from 4 to 2, so "C:\TREE\M" becomes "C:\TREE\MA"; the next
  // Tab adds nothing and starts the cycle at MANY.
  for (const std::string& name : names) {
    size_t same = 0;
    while (same < common && same < name.size() && folded(name[same]) == folded(first[same])) ++same;
    common = same;
  }
  if (completion.base.size() + common > reply.size())
    return show(completion.base + first.substr(0, common));
  // The move empties what names and first refer to, so only candidates_ is read from here on.
  candidates_ = std::move(completion);
  cycling_ = true;
  cycle_ = 0;
  return show(candidates_.base + candidates_.names[0]);
}

std::optional<std::string> FolderReplyKeys::recall(int step, const std::string& reply) {
  const bool recalling = recalled_ >= 0 && reply == shown_;
  if (!recalling && !reply.empty()) return std::nullopt;
  if (!recalling) recalled_ = -1;
  // shown_ is shared with Tab: a cycle left on would take the recalled folder for its own text and
  // replace it with an old candidate.
  cycling_ = false;
  // Stops at the oldest folder; with no recent folders the limit is -1, which empties the reply.
  const int next = std::min(recalled_ + step, static_cast<int>(recent_.size()) - 1);
  if (next < 0) {
    recalled_ = -1;
    return show("");
  }
  recalled_ = next;
  return show(recent_[static_cast<size_t>(next)]);
}

}  // namespace zem
