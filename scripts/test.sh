#!/usr/bin/env bash
# Sets everything up and runs every test: once in the normal build (build/), then once
# more in a build with the address and undefined-behaviour sanitizers (build-asan/), where
# a report ends the program at fault. Both replay the fuzz targets' seeds.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
jobs="$(nproc 2>/dev/null || echo 2)"
# Two tests more than cores: the terminal tests spend much of their time waiting on tmux,
# a pty or a player's clock, and meanwhile the others take the cores.
test_jobs=$((jobs + 2))
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh"
cd "$root/build"
ctest --output-on-failure -j "$test_jobs" --timeout 300

# Unoptimised: with the sanitizers -O2 compiles about four times slower, and the suite
# runs in under a minute without it. The benchmarks are left out: they never run there.
# A new tree is built with clang where it is installed (the fuzz targets need it anyway):
# with the sanitizers it compiles in half the time g++ takes, and reports the same faults.
asan="$root/build-asan"
new_tree=()
if [ ! -e "$asan/CMakeCache.txt" ]; then
  command -v ninja >/dev/null && new_tree+=(-G Ninja)
  command -v clang++ >/dev/null && new_tree+=(-DCMAKE_CXX_COMPILER=clang++)
fi
# Line tables only (-g1): the sanitizers' reports name files and lines from them, and the
# full debug information cost a tenth of the tree's compiling.
cmake -S "$root" -B "$asan" "${new_tree[@]}" -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG=-g1 \
  -DVORIREVA_SANITIZE=ON -DVORIREVA_BENCHMARKS=OFF >/dev/null
cmake --build "$asan" -j "$jobs"
cd "$asan"
# Undefined behaviour is only reported unless told to stop the program.
UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
  ctest --output-on-failure -j "$test_jobs" --timeout 600
