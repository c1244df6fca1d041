#!/usr/bin/env bash
# Sets everything up and starts the shell: installs what is missing, builds what running
# needs, prepares the user's home directory for the shell, and starts it there on the
# directory asked for (or on the demo songs). The tests are built by the test command.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/install-deps.sh"
# The shell, the players, COMMAND.COM, the swapper and the demo songs.
"$root/scripts/build.sh" vorireva zem_exe command_com zemsswap_com demo_songs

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
cd "$home"
exec "$home/vorireva" "${args[@]}"
