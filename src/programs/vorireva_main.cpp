// The shell: joins its arguments into the command tail and runs start-up.
#include <sqlite3.h>

#include <cstdio>
#include <cstring>

#include "app/startup.h"

int main(int argc, char** argv) {
  if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
    std::printf("VORIREVA (ZEM Shell) %s\nSQLite %s\n", VORIREVA_VERSION, sqlite3_libversion());
    return 0;
  }
  return zem::runShell(argc, argv);
}
