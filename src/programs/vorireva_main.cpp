// The shell: joins its arguments into the command tail and runs start-up.
#include "app/startup.h"

int main(int argc, char** argv) { return zem::runShell(argc, argv); }
