#!/usr/bin/env bash
# Sets everything up and starts the shell: installs what is missing, builds, prepares the
# user's home directory for the shell, and starts it there on the directory asked for
# (or on the demo songs).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh"

home="${XDG_DATA_HOME:-$HOME/.local/share}/vorireva"
mkdir -p "$home"
# Delivered files are copied once, so the user's settings survive a rebuild; the
# programs are always the ones just built.
for file in VORIREVA.CFG ZEM.INI; do
  [ -e "$home/$file" ] || cp "$root/build/home/$file" "$home/$file"
done
for program in "$root"/build/home/*.COM "$root"/build/home/*.EXE; do
  [ -e "$program" ] && ln -sf "$program" "$home/$(basename "$program")"
done
ln -sf "$root/build/vorireva" "$home/vorireva"

if [ $# -eq 0 ]; then
  set -- "$root/build/demo"
fi
# Host paths among the arguments are made absolute before the directory changes.
args=()
for arg in "$@"; do
  if [ -d "$arg" ]; then args+=("$(cd "$arg" && pwd)"); else args+=("$arg"); fi
done
cd "$home"
exec "$home/vorireva" "${args[@]}"
