#!/usr/bin/env bash
# Builds the fuzz targets with clang and libFuzzer into build-fuzz/ and runs each for
# SECONDS (60 unless given), the named targets or all of them. New inputs go to
# build-fuzz/fuzz/found/TARGET, findings to build-fuzz/fuzz/findings/. Without clang
# there is nothing to run: it says so and ends with status 0.
#   fuzz/run.sh [SECONDS] [TARGET...]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
seconds="${1:-60}"
shift $(( $# > 0 ? 1 : 0 ))
targets=("$@")
[ ${#targets[@]} -eq 0 ] && targets=(titles song_info state_file settings_file effect_names
                                      command_line dos_names key_decoder)

if ! command -v clang++ >/dev/null; then
  echo "clang++ not found: the fuzz targets are skipped (scripts/install-deps.sh installs it)"
  exit 0
fi

build="$root/build-fuzz"
CXX=clang++ cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DVORIREVA_FUZZ=ON >/dev/null
cmake --build "$build" -j "$(nproc 2>/dev/null || echo 2)" --target fuzzers

status=0
mkdir -p "$build/fuzz/findings"
for target in "${targets[@]}"; do
  found="$build/fuzz/found/$target"
  mkdir -p "$found"
  echo "== $target: $seconds s"
  # New inputs land in the first folder, so the seeds in the tree stay as they are.
  if ! "$build/fuzz/${target}_fuzzer" -max_total_time="$seconds" -print_final_stats=1 \
      -artifact_prefix="$build/fuzz/findings/$target-" \
      "$found" "$root/fuzz/corpus/$target" 2>"$build/fuzz/$target.log"; then
    status=1
    echo "finding: see $build/fuzz/$target.log"
  fi
  grep -E '^stat::number_of_executed_units|^#[0-9]+[[:space:]]+DONE' "$build/fuzz/$target.log" || true
done
exit $status
