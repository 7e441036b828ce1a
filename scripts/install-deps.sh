#!/usr/bin/env bash
# Sets a fresh Debian 12 machine up for building, running and testing the
# magazine. Safe to run again: apt and npm skip what is already there.
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

apt_packages=(
  build-essential cmake ninja-build pkg-config clang clang-format clang-tidy
  libclang-rt-14-dev
  libsdl2-dev libxmp-dev libopenmpt-dev libpng-dev zlib1g-dev
  nlohmann-json3-dev libcli11-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  console-data console-setup-linux
  dynamite libdynamite-dev
  xvfb xdotool imagemagick x11-apps libx11-dev
  jq util-linux bsdutils
  desktop-file-utils librsvg2-bin x11-utils
)
# Node.js brings npm on some machines and wants Debian's npm beside it on others.
command -v npm >/dev/null || apt_packages+=(nodejs npm)

missing=()
for p in "${apt_packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'ok installed' || missing+=("$p")
done
if ((${#missing[@]})); then
  sudo_cmd=()
  [[ $(id -u) -eq 0 ]] || sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# The JavaScript DCL peer for the differential tests and the benchmark.
if [[ ! -d "$here/tests/peers/node_modules/node-pkware" ]]; then
  (cd "$here/tests/peers" && npm ci --no-audit --no-fund --loglevel=error)
fi
