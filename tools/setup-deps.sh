#!/usr/bin/env bash
# Checks the Debian packages the build, the tests and the data tools need, and installs the
# missing ones with apt-get when run as root; otherwise says what to install.
# `setup-deps.sh web` checks those of the web page too: Emscripten, and Chromium for its test.
set -euo pipefail

packages=(
  build-essential cmake pkg-config
  libgtest-dev libgmock-dev libbenchmark-dev
  zlib1g-dev libpng-dev libgif-dev libfreetype-dev libsdl2-dev
  console-setup-linux fonts-urw-base35 fonts-liberation2 fonts-dejavu-core
  fonts-dancingscript
  tmux xvfb xdotool xauth clang-format xterm kitty libgl1-mesa-dri
  e2fsprogs util-linux dosfstools exfatprogs exfat-fuse
  libncurses-dev
  twm libx11-dev
  clang libclang-rt-14-dev
  dpkg-dev debhelper fakeroot lintian desktop-file-utils appstream man-db
)
if [[ "${1:-}" == "web" ]]; then
  packages+=(emscripten chromium)
fi

missing=()
for p in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$p")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

if [[ $(id -u) -eq 0 ]]; then
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}"
else
  echo "Missing Debian packages: ${missing[*]}" >&2
  echo "Install them with: sudo apt-get install ${missing[*]}" >&2
  exit 1
fi
