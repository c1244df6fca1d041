// ZEMSSWAP.COM: started in the shell's place; runs ZSWAP.BAT and restarts the shell.
#include "platform/swapper.h"

int main() { return zem::runSwapper(); }
