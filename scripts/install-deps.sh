#!/usr/bin/env bash
# Sets a fresh Debian 12 machine up for one or more purposes, each with only
# what it needs:
#   scripts/install-deps.sh play    build the magazine and read it
#   scripts/install-deps.sh test    build everything (the benchmarks too) and run every test
#   scripts/install-deps.sh fuzz    the libFuzzer runs (clang with its sanitizers)
#   scripts/install-deps.sh bench   the performance report: what the tests need
#   scripts/install-deps.sh web     the page: emcc, libxmp's source for it, and
#                                   the headless Chromium its test drives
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
# checks, the formatting check, GNU time for the report's peak memory,
# Hunspell with its Hungarian and British English dictionaries for the
# articles' spelling, and clang, whose build of the demo issue's generators
# must write the same pieces as GCC's.
test_packages=(
  "${play_packages[@]}"
  clang clang-format clang-tidy
  libgtest-dev libgmock-dev libbenchmark-dev libopenmpt-dev
  libstorm-dev dynamite libdynamite-dev
  xvfb xdotool imagemagick x11-apps libx11-dev x11-utils
  jq util-linux bsdutils desktop-file-utils time
  hunspell hunspell-hu hunspell-en-gb
)
fuzz_packages=("${play_packages[@]}" clang libclang-rt-14-dev)
# emcc builds the program and libxmp (from Debian's source, which dpkg-dev
# unpacks); Chromium and its driver run the page's test and benchmark.
web_packages=("${play_packages[@]}" emscripten dpkg-dev chromium chromium-driver python3 jq)

wanted=()
needs_npm_peer=false
needs_web=false
for purpose in "$@"; do
  case $purpose in
    play) wanted+=("${play_packages[@]}") ;;
    test | bench) wanted+=("${test_packages[@]}") needs_npm_peer=true ;;
    fuzz) wanted+=("${fuzz_packages[@]}") ;;
    web) wanted+=("${web_packages[@]}") needs_web=true ;;
    *)
      echo "install-deps.sh: unknown purpose '$purpose' (play, test, fuzz, bench or web)" >&2
      exit 2
      ;;
  esac
done
# Node.js brings npm on some machines and wants Debian's npm beside it on others.
if { $needs_npm_peer || $needs_web; } && ! command -v npm >/dev/null; then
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

# The page's libxmp is built from Debian's source of the libxmp installed
# here, fetched through a deb-src entry for this machine's suite; then the
# browser driver for the page's test and benchmark.
if $needs_web; then
  libxmp_version=$(dpkg-query -W -f='${Version}' libxmp-dev)
  web_deps="${VK_WEB_DEPS_DIR:-$here/build-web/deps}"
  if [[ ! -f "$web_deps/libxmp-$libxmp_version/configure" ]]; then
    sudo_cmd=()
    [[ $(id -u) -eq 0 ]] || sudo_cmd=(sudo)
    if ! apt-get source --print-uris -qq "libxmp=$libxmp_version" 2>/dev/null | grep -q '\.dsc'; then
      # The source entries of the archives apt already uses, for the same suites.
      listed=$(mktemp -d)
      cat /etc/apt/sources.list.d/*.sources 2>/dev/null | sed 's/^Types: deb$/Types: deb-src/' >"$listed/vk04-deb-src.sources" || true
      cat /etc/apt/sources.list /etc/apt/sources.list.d/*.list 2>/dev/null | sed -n 's/^deb /deb-src /p' >"$listed/vk04-deb-src.list" || true
      for file in "$listed"/*; do
        [[ -s $file ]] && "${sudo_cmd[@]}" cp "$file" /etc/apt/sources.list.d/
      done
      rm -rf "$listed"
      "${sudo_cmd[@]}" apt-get update -qq
    fi
    fetch="$web_deps/fetch"
    rm -rf "$fetch"
    mkdir -p "$fetch"
    (cd "$fetch" && apt-get source -qq "libxmp=$libxmp_version" >/dev/null 2>&1)
    rm -rf "$web_deps/libxmp-$libxmp_version"
    mv "$fetch"/libxmp-*/ "$web_deps/libxmp-$libxmp_version"
    rm -rf "$fetch"
  fi
  if [[ ! -d "$here/tests/web/node_modules/playwright-core" ]]; then
    (cd "$here/tests/web" && npm ci --no-audit --no-fund --loglevel=error)
  fi
fi
