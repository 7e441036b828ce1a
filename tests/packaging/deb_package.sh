#!/usr/bin/env bash
# The Debian package as a user gets it: the files it holds and nothing else,
# dependencies that this Debian release satisfies, a program that is not
# stripped of its issue, and, installed by dpkg into a throwaway root, a
# launcher that runs the demo issue's first start in the user's own folder
# and a second start straight into the magazine.
#   deb_package.sh CPACK CPACK_CONFIG BUILT_EXE WORK_DIR
set -euo pipefail
cpack=$1
config=$2
built_exe=$3
work=$4

fail() {
  echo "FAIL: $*"
  exit 1
}

rm -rf "$work"
mkdir -p "$work"
"$cpack" --config "$config" -B "$work/out" >"$work/cpack.log" 2>&1 || {
  cat "$work/cpack.log"
  fail "cpack did not make the package"
}
debs=("$work"/out/vk04_*.deb)
[[ ${#debs[@]} == 1 && -f ${debs[0]} ]] || fail "expected one vk04 .deb, found: ${debs[*]}"
deb=${debs[0]}
echo "built $(basename "$deb")"

# Every file, and only these.
expected_files="./usr/bin/vk04
./usr/bin/vkissue
./usr/lib/vk04/VK#04.EXE
./usr/share/applications/vk04.desktop
./usr/share/doc/vk04/README.md
./usr/share/doc/vk04/copyright
./usr/share/icons/hicolor/scalable/apps/vk04.svg
./usr/share/man/man1/vk04.1.gz
./usr/share/man/man1/vkissue.1.gz"
files=$(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ {print $6}' | sort)
[[ $files == "$expected_files" ]] || fail "the package holds:
$files"
dpkg-deb -c "$deb" | awk '$1 !~ /^d/ && $2 != "root/root" {bad = 1} END {exit bad}' ||
  fail "files not owned by root"

field() { dpkg-deb -f "$deb" "$1"; }
[[ $(field Package) == vk04 ]] || fail "package name $(field Package)"
[[ $(field Architecture) == "$(dpkg --print-architecture)" ]] || fail "architecture $(field Architecture)"
# One story: a magazine reader, kept by the project's team.
[[ $(field Section) == misc ]] || fail "section $(field Section)"
[[ $(field Maintainer) =~ ^[A-Za-z][^\<]*\ \<[^@\>]+@[a-z0-9.-]+\.[a-z]+\>$ && $(field Maintainer) != *localhost* ]] ||
  fail "maintainer '$(field Maintainer)'"
depends=$(field Depends)
for library in libsdl2-2.0-0 libxmp4 libpng16-16 libstdc++6 libc6; do
  [[ $depends == *"$library "* ]] || fail "Depends lacks $library: $depends"
done
# Each dependency as this machine's release has it: name (op version).
IFS=',' read -r -a clauses <<<"$depends"
for clause in "${clauses[@]}"; do
  clause=${clause# }
  name=${clause%% *}
  installed=$(dpkg-query -W -f='${Version}' "$name" 2>/dev/null) || fail "$name is no package here"
  if [[ $clause =~ \((..?)\ ([^\)]*)\) ]]; then
    dpkg --compare-versions "$installed" "${BASH_REMATCH[1]}" "${BASH_REMATCH[2]}" ||
      fail "$name $installed does not satisfy $clause"
  fi
done
echo "Depends: $depends"

# Installed by dpkg into an empty root; the libraries come from this machine.
root="$work/root"
mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates"
touch "$root/var/lib/dpkg/status"
dpkg --root="$root" --force-depends --force-not-root --log=/dev/null -i "$deb" >"$work/dpkg.log" 2>&1 || {
  cat "$work/dpkg.log"
  fail "dpkg -i failed"
}
cmp -s "$root/usr/lib/vk04/VK#04.EXE" "$built_exe" || fail "the installed VK#04.EXE differs from the built one"
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$root/usr/share/applications/vk04.desktop" || fail "the .desktop file is invalid"
fi
grep -qx 'Exec=vk04' "$root/usr/share/applications/vk04.desktop" || fail "the .desktop file starts something else"
grep -qx 'Categories=Office;Viewer;' "$root/usr/share/applications/vk04.desktop" ||
  fail "the .desktop file files the magazine elsewhere: $(grep Categories "$root/usr/share/applications/vk04.desktop")"
for page in man1/vkissue.1.gz man1/vk04.1.gz; do
  zcat "$root/usr/share/man/$page" | groff -man -ww -z 2>&1 | grep . && fail "$page has roff warnings"
done

launcher="$root/usr/bin/vk04"
"$launcher" --version | grep -q "^VK#04.EXE [0-9]" || fail "vk04 --version: $("$launcher" --version)"

# A user's first start: the music question (no), the sound device and rate,
# the chipset menu; then the splash picture.
home="$work/home"
mkdir -p "$home"
printf 'key n\nwait 30\nkey 4\nwait 30\nkey c\nwait 30\nkey enter\nwait 300\nsnapshot started\n' >"$work/first.vks"
run() {
  env -i PATH=/usr/bin:/bin HOME="$home" "$launcher" --headless --snapshots "$work/shots" "$@" \
    >"$work/run.out" 2>"$work/run.err"
}
# A bad option ends the start before the launcher makes anything.
status=0
env -i PATH=/usr/bin:/bin HOME="$home" "$launcher" --scale 9 >/dev/null 2>"$work/bad.err" || status=$?
[[ $status == 3 && $(cat "$work/bad.err") == *"--scale"* ]] || fail "vk04 --scale 9 ended with $status: $(cat "$work/bad.err")"
[[ -z $(ls -A "$home") ]] || fail "vk04 --scale 9 left $(find "$home" -mindepth 1)"

run --script "$work/first.vks" || fail "the first start ended with $?: $(cat "$work/run.err")"
folder="$home/.local/share/vk04"
[[ -L "$folder/VK#04.EXE" ]] || fail "no link to the program in $folder"
for file in "VELKOR#4.CFG" VELKORM1.MOD VELKORM2.MOD; do
  [[ -s "$folder/$file" ]] || fail "the first start left no $file"
done
[[ $(stat -c %s "$folder/VELKOR#4.CFG") == 18 ]] || fail "the settings file is not 18 bytes"
[[ -s "$work/shots/started.png" ]] || fail "no snapshot"
echo "the first start set up $folder"

# The second start goes straight on, with nothing asked.
printf 'wait 300\nsnapshot again\n' >"$work/second.vks"
before=$(md5sum "$folder/VELKOR#4.CFG")
run --script "$work/second.vks" || fail "the second start ended with $?: $(cat "$work/run.err")"
[[ $(md5sum "$folder/VELKOR#4.CFG") == "$before" ]] || fail "the second start changed the settings"
grep -q "Akarsz" "$work/run.err" && fail "the second start asked again"

# A file of the user's own in the folder stays.
rm "$folder/VK#04.EXE"
cp "$built_exe" "$folder/VK#04.EXE"
echo "mine" >>"$folder/VK#04.EXE"
copy=$(md5sum "$folder/VK#04.EXE")
run --version || true
run --script "$work/second.vks" || true
[[ ! -L "$folder/VK#04.EXE" && $(md5sum "$folder/VK#04.EXE") == "$copy" ]] || fail "the launcher replaced the user's VK#04.EXE"
echo "installed, ran the demo issue twice, kept the user's own file"
