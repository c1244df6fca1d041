#!/usr/bin/env bash
# Installs the Debian packages the project needs, only those that are missing.
set -euo pipefail

packages=(
  cmake g++ make pkg-config libsqlite3-dev
  ninja-build mold  # the build: its scheduling and the linker of the test executables
  libgtest-dev libgmock-dev libbenchmark-dev
  libopenmpt-dev libxmp-dev libpulse-dev libasound2-dev libasound2-plugins alsa-utils
  unzip zip arj lhasa
  tmux sox
  openmpt123  # bench/player_render_bench.cpp: the reference render
  clang libclang-rt-dev  # the compiler of the builds; fuzz/run.sh: clang with libFuzzer
  man-db  # tests/install_test.sh: the installed man pages rendered
  libvterm-dev libsdl2-dev  # vorireva-window: the terminal screen and the window
  xvfb xauth  # a display of its own to try the window on (Xvfb :99)
  dpkg-dev  # cpack: dpkg-shlibdeps names the package's libraries
  zlib1g-dev console-setup-linux  # src/window_font: the VGA font, read from the gzip-compressed console fonts
)

missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$package")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
echo "Installing: ${missing[*]}"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
