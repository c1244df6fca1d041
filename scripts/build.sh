#!/usr/bin/env bash
# Configures and builds into build/ (the shell is build/vorireva, its home build/home/).
# Without arguments everything is built, tests and benchmarks included, with the build
# tool's own output. With target names only those are built, and each step prints one
# line; the build tool's output goes to build/build.log and is shown when a step fails.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc 2>/dev/null || echo 2)
configure=(cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo)
# Ninja for a new tree: it keeps every core busy across the targets; and clang where it is
# installed, which compiles the project in two thirds of the time g++ takes. A tree made
# otherwise keeps its generator and compiler.
if [ ! -e build/CMakeCache.txt ]; then
  command -v ninja >/dev/null && configure+=(-G Ninja)
  command -v clang++ >/dev/null && configure+=(-DCMAKE_CXX_COMPILER=clang++)
fi

if [ $# -eq 0 ]; then
  "${configure[@]}" >/dev/null
  cmake --build build -j "$jobs"
  exit 0
fi

mkdir -p build
log=build/build.log
: >"$log"
# step TEXT COMMAND...: one line, the command's output into the log.
step() {
  echo "$1"
  if ! "${@:2}" >>"$log" 2>&1; then
    tail -n 60 "$log" >&2
    echo "Failed: $1 (the whole output is in $log)" >&2
    exit 1
  fi
}
# progress TEXT COMMAND...: as step, and on a terminal the build tool's share of the
# steps done so far on that same line, so that a long first build does not look hung.
progress() {
  if [ ! -t 1 ]; then
    step "$@"
    return
  fi
  local percent=0 status
  # The line must not wrap, or each update would leave a line behind.
  local width label
  width=$(tput cols 2>/dev/null || echo 80)
  label=$1
  [ ${#label} -gt $((width - 7)) ] && label="${label:0:$((width - 10))}..."
  printf '%s' "$label"
  set +e
  "${@:2}" 2>&1 | tee -a "$log" | while IFS= read -r line; do
    now=-1
    if [[ "$line" =~ ^\[\ *([0-9]+)%\] ]]; then
      now=${BASH_REMATCH[1]}
    elif [[ "$line" =~ ^\[([0-9]+)/([0-9]+)\] ]]; then
      now=$((100 * BASH_REMATCH[1] / BASH_REMATCH[2]))
    fi
    if [ "$now" -gt "$percent" ]; then
      percent=$now
      printf '\r%s: %3d%%' "$label" "$percent"
    fi
  done
  status=${PIPESTATUS[0]}
  set -e
  printf '\r\033[K%s\n' "$1"
  if [ "$status" -ne 0 ]; then
    tail -n 60 "$log" >&2
    echo "Failed: $1 (the whole output is in $log)" >&2
    exit 1
  fi
}
targets=()
for target in "$@"; do targets+=(--target "$target"); done
step "Configuring build/" "${configure[@]}"
progress "Building $*" cmake --build build -j "$jobs" "${targets[@]}"
