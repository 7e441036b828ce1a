#!/usr/bin/env bash
# Installs the Debian package with apt into a fresh, minimal Debian 12 made
# by mmdebstrap, and runs the demo issue there headless: a first start in an
# empty home, then a second one. Needs root and the Debian mirror.
#   scripts/check-deb-clean.sh [PACKAGE.deb]   (default: build/packages/vk04_*.deb)
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
deb=${1:-$(ls "$here"/build/packages/vk04_*.deb 2>/dev/null | head -n1)}
[[ -f $deb ]] || {
  echo "no package: run 'cpack' in build/ first, or name one" >&2
  exit 2
}
command -v mmdebstrap >/dev/null || {
  echo "mmdebstrap is not installed (apt-get install mmdebstrap)" >&2
  exit 2
}
deb=$(readlink -f "$deb")
name=$(basename "$deb")
root=$(mktemp -d /tmp/vk04-debian12.XXXXXX)
trap 'rm -rf "$root" "$root.check"' EXIT

# What runs inside, as a user who has just installed it.
cat >"$root.check" <<'CHECK'
set -eu
vk04 --version
mkdir -p /tmp/home
printf 'key n\nwait 30\nkey 4\nwait 30\nkey c\nwait 30\nkey enter\nwait 300\nsnapshot started\n' >/tmp/first.vks
HOME=/tmp/home vk04 --headless --script /tmp/first.vks --snapshots /tmp/shots
HOME=/tmp/home vk04 --headless
cd /tmp/home/.local/share/vk04
ls -l
test -s 'VELKOR#4.CFG' && test -s VELKORM1.MOD && test -s VELKORM2.MOD && test -s /tmp/shots/started.png
echo 'vk04: installed and ran the demo issue on a clean Debian 12'
CHECK

mmdebstrap --variant=apt --format=directory \
  --customize-hook="copy-in '$deb' /tmp" \
  --customize-hook="chroot \"\$1\" env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends /tmp/$name" \
  --customize-hook="copy-in '$root.check' /tmp" \
  --customize-hook="chroot \"\$1\" sh /tmp/$(basename "$root.check")" \
  bookworm "$root" http://deb.debian.org/debian
