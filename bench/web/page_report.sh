#!/usr/bin/env bash
# The magazine's web page, measured in headless Chromium (page_report.mjs):
# the site's transfer size without the issue (each file gzipped, as a
# server would send it), the load to the splash picture, input to frame,
# idle CPU and audio glitches. Prints the figures with their goals.
#   page_report.sh SITE_DIR [IDLE_SECONDS]
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
site=$(cd "$1" && pwd)
idle_seconds=${2:-10}

transfer=0
for file in "$site"/*; do
  [[ $(basename "$file") == "VK#04.EXE" ]] && continue
  transfer=$((transfer + $(gzip -9 -c "$file" | wc -c)))
done
exec node "$here/page_report.mjs" "$site" "$idle_seconds" "$transfer"
