#!/usr/bin/env bash
# Builds the web site (scripts/build-web.sh) and serves it on this machine:
#   scripts/play-web.sh [PORT]      (default 8004)
# Open the address it prints in a browser; Ctrl+C stops the server.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
port="${1:-8004}"
site="$root/build-web/site"

bash "$root/scripts/build-web.sh" "$site"
echo "the magazine is at http://localhost:$port/"
exec python3 -m http.server "$port" --bind 127.0.0.1 --directory "$site"
