#!/usr/bin/env bash
# The page's whole journey as the test suite runs it: the site built from
# this build tree's tools and issue (scripts/build-web.sh), then
# web_whole_journey.sh on it. Skipped without the web's packages
# (scripts/install-deps.sh web), except in CI, which installs them.
#   site_journey.sh NATIVE_BUILD_DIR FIXTURE_EXECUTABLE WORK_DIR
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
native=$1
fixture=$2
work=$3

if ! command -v emcc >/dev/null || ! command -v chromium >/dev/null ||
  [[ ! -d $here/node_modules/playwright-core ]]; then
  echo "emcc, chromium or playwright-core is not installed (scripts/install-deps.sh web)"
  [[ ${CI:-} == true ]] && exit 1
  echo "skipped"
  exit 77
fi
mkdir -p "$work"
VK_WEB_NATIVE_BUILD="$native" VK_WEB_BUILD_DIR="$work/build" bash "$here/../../scripts/build-web.sh" "$work/site"
exec bash "$here/web_whole_journey.sh" "$work/site" "$fixture" "$work/journey"
