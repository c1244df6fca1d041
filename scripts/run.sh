#!/usr/bin/env bash
# Sets everything up and starts the shell: installs what is missing, builds what running
# needs, prepares the user's home directory for the shell, and starts it there on the
# directory asked for (or on the demo songs). The tests are built by the test command.
# `--window` first starts it in a window of its own; so does a terminal smaller than
# 80 x 50 where a display is there.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
window=no
if [ "${1:-}" = --window ]; then
  window=yes
  shift
fi
"$root/scripts/install-deps.sh"
# The shell, the players, COMMAND.COM, the swapper, the window and the demo songs.
"$root/scripts/build.sh" vorireva zem_exe command_com zemsswap_com vorireva_window demo_songs

home="${XDG_DATA_HOME:-$HOME/.local/share}/vorireva"
echo "Starting in $home"
mkdir -p "$home"
# The settings and the effect names are copied once, so the user's own survive a
# rebuild; the guides and the programs are always the ones just built.
for file in VORIREVA.CFG ZEM.INI; do
  [ -e "$home/$file" ] || cp "$root/build/home/$file" "$home/$file"
done
for file in VORIREVA.DOC ZEM.DOC; do
  cp "$root/build/home/$file" "$home/$file"
done
for program in "$root"/build/home/*.COM "$root"/build/home/*.EXE; do
  [ -e "$program" ] && ln -sf "$program" "$home/$(basename "$program")"
done
ln -sf "$root/build/vorireva" "$home/vorireva"

if [ $# -eq 0 ]; then
  set -- "$root/build/demo"
fi
# Host paths among the arguments are made absolute before the directory changes, files
# as well as folders, so the shell judges the entry the user named.
args=()
for arg in "$@"; do
  if [[ "$arg" == -* ]] || { [ ! -e "$arg" ] && [ ! -L "$arg" ]; }; then
    args+=("$arg")
  elif [ -d "$arg" ]; then
    args+=("$(cd "$arg" && pwd)")
  else
    args+=("$(cd "$(dirname "$arg")" && pwd)/$(basename "$arg")")
  fi
done

# The window when asked for, or when the terminal cannot show 80 x 50 and a display
# can; a scripted run (VORIREVA_KEYS) and a run without a terminal stay as they are.
use_window() {
  [ "$window" = yes ] && return 0
  [ -z "${VORIREVA_KEYS:-}" ] && [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ] || return 1
  local size rows columns
  size="$(stty size 2>/dev/null)" || return 1
  read -r rows columns <<<"$size"
  [ "${rows:-0}" -lt 50 ] || [ "${columns:-0}" -lt 80 ]
}

cd "$home"
if use_window; then
  exec "$root/build/vorireva-window" -- "$home/vorireva" "${args[@]}"
fi
exec "$home/vorireva" "${args[@]}"
