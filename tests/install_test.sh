#!/usr/bin/env bash
# The install into a temporary prefix, used as a user would in a fresh home: the layout,
# the versions, the man pages, the shell started on a folder playing through the swapper,
# and the player on host paths.
# Usage: install_test.sh BUILD_DIR VERSION
set -uo pipefail
build="$1"
version="$2"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
failures=0
fail() {
  echo "FAILED: $*" >&2
  failures=$((failures + 1))
}
contains() {  # contains TEXT PART WHAT
  [[ "$1" == *"$2"* ]] || fail "$3: no \"$2\" in: $1"
}

prefix="$tmp/prefix"
cmake --install "$build" --prefix "$prefix" >"$tmp/install.log" 2>&1 || {
  cat "$tmp/install.log" >&2
  fail "cmake --install"
  exit 1
}

for file in bin/zem-shell bin/zem bin/zem32 bin/vok \
    lib/vorireva/vorireva lib/vorireva/vorireva-window lib/vorireva/ZEMSSWAP.COM lib/vorireva/COMMAND.COM \
    lib/vorireva/ZEM.EXE lib/vorireva/ZEM32.EXE lib/vorireva/VOK.EXE; do
  [ -x "$prefix/$file" ] || fail "not an installed program: $file"
done
for file in VORIREVA.CFG ZEM.INI VORIREVA.DOC ZEM.DOC; do
  cmp -s "$prefix/share/vorireva/$file" "$build/home/$file" || fail "not delivered: $file"
done
for file in share/doc/vorireva/VORIREVA.DOC share/doc/vorireva/ZEM.DOC; do
  [ -s "$prefix/$file" ] || fail "no guide $file"
done

# The players' other names are the same program under the name that picks the engine.
contains "$("$prefix/bin/zem-shell" --version)" "zem-shell $version" "zem-shell --version"
contains "$("$prefix/bin/zem-shell" --version)" "SQLite 3." "zem-shell --version"
contains "$("$prefix/lib/vorireva/vorireva-window" --version)" "vorireva-window (ZEM Shell) $version" \
  "vorireva-window --version"
for player in zem:ZEM zem32:ZEM32 vok:VOK; do
  text="$("$prefix/bin/${player%%:*}" --version)"
  contains "$text" "${player##*:} (ZEM Shell) $version" "${player%%:*} --version"
  for library in "libopenmpt " "libxmp " "ALSA "; do contains "$text" "$library" "${player%%:*} --version"; done
done

if command -v man >/dev/null; then
  page="$(MANWIDTH=80 man -P cat -l "$prefix/share/man/man1/zem-shell.1" 2>&1)"
  contains "$page" "XDG_DATA_HOME" "man zem-shell"
  contains "$page" "--window" "man zem-shell"
  page="$(MANWIDTH=80 man -P cat -l "$prefix/share/man/man1/zem.1" 2>&1)"
  contains "$page" "ZEM_OUTPUT" "man zem"
  contains "$page" "PgUp PgDn" "man zem"
  contains "$(MANWIDTH=80 man -P cat -l "$prefix/share/man/man1/vok.1" 2>&1)" "libxmp" "man vok"
else
  fail "man is not installed"
fi

# A fresh user: no XDG variables, a HOME of its own.
mkdir -p "$tmp/home" "$tmp/mods"
cp "$build/demo/SONG1.MOD" "$build/demo/SONG4.STM" "$tmp/mods/"
run() {  # run FOLDER KEYS COMMAND...: in FOLDER, keys and screen in $tmp
  local folder="$1" keys="$2"
  shift 2
  echo "$keys" >"$tmp/keys"
  (cd "$folder" && env -u XDG_DATA_HOME -u XDG_STATE_HOME -u VORIREVA_HOME -u VORIREVA_ALIAS_STORE \
     HOME="$tmp/home" VORIREVA_KEYS="$tmp/keys" VORIREVA_SCREEN="$tmp/screen" \
     ZEM_OUTPUT="wav:$tmp/played.wav" ZEM_SECONDS=1 "$@" 2>&1)
}
shell_home="$tmp/home/.local/share/vorireva"

# On the folder named: Enter plays the first song through the swapper, Esc quits.
output="$(run "$tmp" "Enter Esc" "$prefix/bin/zem-shell" mods)"
status=$?
[ "$status" -eq 0 ] || fail "zem-shell mods ended with $status: $output"
contains "$output" 'SONG1.MOD (Demo Tune One)' "zem-shell mods"
[ "$(stat -c %s "$tmp/played.wav" 2>/dev/null || echo 0)" -gt 44 ] || fail "nothing played into the WAV file"
for file in VORIREVA.CFG ZEM.INI; do
  [ -f "$shell_home/$file" ] && [ ! -L "$shell_home/$file" ] || fail "home: $file not copied"
done
[ "$(readlink -f "$shell_home/ZEM.EXE")" = "$(readlink -f "$prefix/lib/vorireva/ZEM.EXE")" ] ||
  fail "home: ZEM.EXE does not lead to the installed player"

# Again, on the current folder: the user's own settings stay.
echo "[Digital effects]" >"$shell_home/ZEM.INI"
rm -f "$tmp"/screen*
output="$(run "$tmp/mods" "Dump Esc" "$prefix/bin/zem-shell")"
status=$?
[ "$status" -eq 0 ] || fail "zem-shell in mods ended with $status: $output"
contains "$(cat "$tmp/screen" 2>/dev/null)" "Thank you" "the closing notice"
[ "$(cat "$shell_home/ZEM.INI")" = "[Digital effects]" ] || fail "the user's ZEM.INI was overwritten"
grep -q "SONG4.STM" "$tmp/screen.1" 2>/dev/null || fail "zem-shell did not start on the current folder"

# The player as a command: host paths, relative and absolute, several songs.
output="$(run "$tmp" "" env ZEM_OUTPUT=null "$prefix/bin/zem" -l mods/SONG1.MOD "$tmp/mods/SONG4.STM")"
status=$?
[ "$status" -eq 0 ] || fail "zem on host paths ended with $status: $output"
contains "$output" "Playing 1 of 2: mods/SONG1.MOD" "zem on host paths"
contains "$output" "Playing 2 of 2: $tmp/mods/SONG4.STM" "zem on host paths"

[ "$failures" -eq 0 ] && echo "install into $prefix: all checks passed"
exit "$((failures > 0))"
