// The editing the N prompt adds to its reply: Tab completes a folder name, Up and Down in
// an empty reply bring back the folders shown before.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "console/console.h"
#include "platform/file_system.h"

namespace zem {

// The folders a reply could go on with: the reply up to its last separator, and the
// names in the folder it names that begin with the rest, in any case, sorted. A host path
// (/..., ~/..., ./..., ../...) goes on with host names, a DOS path with DOS names.
struct FolderCompletion {
  std::string base;
  std::vector<std::string> names;
  char separator = '\\';
};
FolderCompletion completeFolder(FileSystem& files, const std::string& reply);

class FolderReplyKeys : public FieldKeys {
 public:
  // `recent`: newest first; it must outlive the reply.
  FolderReplyKeys(FileSystem& files, const std::vector<std::string>& recent)
      : files_(files), recent_(recent) {}

  // Tab: the names' common beginning, or when that adds nothing, one name after another
  // on each Tab. Up and Down: older and newer folders, from an empty reply on; Down past
  // the newest empties the reply again.
  std::optional<std::string> onKey(Key key, const std::string& reply) override;

 private:
  std::optional<std::string> complete(const std::string& reply);
  std::optional<std::string> recall(int step, const std::string& reply);
  std::optional<std::string> show(std::string text);

  FileSystem& files_;
  const std::vector<std::string>& recent_;
  std::optional<std::string> shown_;  // the reply as this object left it
  // Going round the names of a Tab that could not complete further.
  bool cycling_ = false;
  FolderCompletion candidates_;
  size_t cycle_ = 0;
  int recalled_ = -1;  // the folder of recent_ in the reply, or none
};

}  // namespace zem
