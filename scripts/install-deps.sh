#!/usr/bin/env bash
# Sets a fresh Debian 12 machine up for one or more purposes, each with only
# what it needs:
#   scripts/install-deps.sh play    build the magazine and read it
#   scripts/install-deps.sh test    build everything (the benchmarks too) and run every test
#   scripts/install-deps.sh fuzz    the libFuzzer runs (clang with its sanitizers)
#   scripts/install-deps.sh bench   the performance report: what the tests need
# Several purposes may be given at once. Safe to run again: apt and npm skip
# what is already there. Uses `sudo apt-get` unless run as root.
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
(($#)) || set -- play

play_packages=(
  build-essential cmake ninja-build pkg-config
  libsdl2-dev libxmp-dev libpng-dev zlib1g-dev nlohmann-json3-dev libcli11-dev
  console-data console-setup-linux librsvg2-bin
)
# The test and benchmark libraries, the DCL peers (libstorm, libdynamite,
# and node-pkware through npm), a real window under Xvfb, the package's
# checks, the formatting check, GNU time for the report's peak memory and
# Hunspell with its Hungarian and British English dictionaries for the
# articles' spelling.
test_packages=(
  "${play_packages[@]}"
  clang-format clang-tidy
  libgtest-dev libgmock-dev libbenchmark-dev libopenmpt-dev
  libstorm-dev dynamite libdynamite-dev
  xvfb xdotool imagemagick x11-apps libx11-dev x11-utils
  jq util-linux bsdutils desktop-file-utils time
  hunspell hunspell-hu hunspell-en-gb
)
fuzz_packages=("${play_packages[@]}" clang libclang-rt-14-dev)

wanted=()
needs_npm_peer=false
for purpose in "$@"; do
  case $purpose in
    play) wanted+=("${play_packages[@]}") ;;
    test | bench) wanted+=("${test_packages[@]}") needs_npm_peer=true ;;
    fuzz) wanted+=("${fuzz_packages[@]}") ;;
    *)
      echo "install-deps.sh: unknown purpose '$purpose' (play, test, fuzz or bench)" >&2
      exit 2
      ;;
  esac
done
# Node.js brings npm on some machines and wants Debian's npm beside it on others.
if $needs_npm_peer && ! command -v npm >/dev/null; then
  wanted+=(nodejs npm)
fi

missing=()
for p in $(printf '%s\n' "${wanted[@]}" | sort -u); do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'ok installed' || missing+=("$p")
done
if ((${#missing[@]})); then
  sudo_cmd=()
  [[ $(id -u) -eq 0 ]] || sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# The JavaScript DCL peer for the differential tests and the benchmark.
if $needs_npm_peer && [[ ! -d "$here/tests/peers/node_modules/node-pkware" ]]; then
  (cd "$here/tests/peers" && npm ci --no-audit --no-fund --loglevel=error)
fi
