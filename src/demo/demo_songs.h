// The demo songs delivered with the shell: one module per format with a real title and
// real figures in its header, a file under 1 KB, and the archives that hold a few of them.
#pragma once

#include <string>
#include <vector>

namespace zem::demo {

struct DemoFile {
  std::string name;  // the host name in the demo folder
  std::string bytes;
};

enum class ArchiveKind { Zip, Arj, Lzh };

struct DemoArchive {
  std::string name;
  ArchiveKind kind;
  std::vector<std::string> members;  // names of demo files
};

std::vector<DemoFile> demoSongFiles();
std::vector<DemoArchive> demoArchives();

}  // namespace zem::demo
