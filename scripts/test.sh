#!/usr/bin/env bash
# Sets everything up and runs every test: once in the normal build (build/), then once
# more in a build with the address and undefined-behaviour sanitizers (build-asan/), where
# a report ends the program at fault. Both replay the fuzz targets' seeds.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
jobs="$(nproc 2>/dev/null || echo 2)"
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh"
cd "$root/build"
ctest --output-on-failure -j "$jobs" --timeout 300

# Unoptimised: with the sanitizers -O2 compiles about four times slower, and the suite
# runs in under a minute without it. The benchmarks are left out: they never run there.
asan="$root/build-asan"
generator=()
if [ ! -e "$asan/CMakeCache.txt" ] && command -v ninja >/dev/null; then
  generator=(-G Ninja)
fi
cmake -S "$root" -B "$asan" "${generator[@]}" -DCMAKE_BUILD_TYPE=Debug -DVORIREVA_SANITIZE=ON \
  -DVORIREVA_BENCHMARKS=OFF >/dev/null
cmake --build "$asan" -j "$jobs"
cd "$asan"
# Undefined behaviour is only reported unless told to stop the program.
UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
  ctest --output-on-failure -j "$jobs" --timeout 600
