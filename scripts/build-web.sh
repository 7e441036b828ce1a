#!/usr/bin/env bash
# Builds the magazine's web site, a folder any static file server serves:
#   scripts/build-web.sh [DIR]      (default build-web/site)
# index.html with its script, style, sound worklet and icon, the program as
# vk04.js and vk04.wasm, and the demo issue's "VK#04.EXE". Installs what is
# missing first (scripts/install-deps.sh web); the build trees are
# build-web/native (the tools the web build runs, and the issue) and
# build-web/wasm (emcc), or under $VK_WEB_BUILD_DIR. $VK_WEB_NATIVE_BUILD
# names a native tree that has them built already, to take as it is.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
site="${1:-$root/build-web/site}"
work="${VK_WEB_BUILD_DIR:-$root/build-web}"

# Quiet while it goes well; a failing step shows all it printed.
quietly() {
  local log
  log=$(mktemp)
  if ! "$@" >"$log" 2>&1; then
    cat "$log" >&2
    rm -f "$log"
    return 1
  fi
  rm -f "$log"
}

bash "$root/scripts/install-deps.sh" web
native="${VK_WEB_NATIVE_BUILD:-$work/native}"
if [[ -z ${VK_WEB_NATIVE_BUILD:-} ]]; then
  quietly cmake -S "$root" -B "$native" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVK_BUILD_TESTS=OFF \
    -DVK_BUILD_BENCHMARKS=OFF
  quietly cmake --build "$native" --target fontgen vk_issue_folder
fi

libxmp_version=$(dpkg-query -W -f='${Version}' libxmp-dev)
# emcc's optimizer finds its acorn only there with Debian's Node.
export NODE_PATH=/usr/share/nodejs
quietly emcmake cmake -S "$root" -B "$work/wasm" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVK_WERROR="${VK_WERROR:-OFF}" \
  -DVK_LIBXMP_SOURCE="${VK_WEB_DEPS_DIR:-$root/build-web/deps}/libxmp-$libxmp_version" \
  -DVK_NATIVE_BUILD="$native"
quietly cmake --build "$work/wasm" --target vk04_web

mkdir -p "$site"
page="$root/src/host/web/page"
cp "$page/index.html" "$page/page.js" "$page/page.css" "$page/sound.js" "$site/"
cp "$root/packaging/vk04.svg" "$site/icon.svg"
cp "$work/wasm/src/host/web/vk04.js" "$work/wasm/src/host/web/vk04.wasm" "$site/"
cp "$native/issue/VK04/VK#04.EXE" "$site/"
echo "the site is in $site"
