#!/usr/bin/env bash
# The Debian package as a user gets it: the files it holds and nothing else,
# dependencies that this Debian release satisfies, a program that is not
# stripped of its issue, and, installed by dpkg into a throwaway root, a
# launcher that runs the demo issue's first start in the user's own folder
# and a second start straight into the magazine, and a start in a folder the
# user names with --folder; then an issue of one's own,
# made from the demo issue with the installed vkissue alone.
#   deb_package.sh CPACK CPACK_CONFIG BUILT_EXE PROGRAM_IMAGE WORK_DIR
set -euo pipefail
cpack=$1
config=$2
built_exe=$3
program_image=$4
work=$5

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
./usr/lib/vk04/demo/VK#04.EXE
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
demo="$root/usr/lib/vk04/demo/VK#04.EXE"
cmp -s "$demo" "$built_exe" || fail "the installed demo issue differs from the built one"
cmp -s "$root/usr/lib/vk04/VK#04.EXE" "$program_image" || fail "the installed program image differs from the built one"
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

# The paths the user gives are taken from the folder the command was typed
# in, not from the magazine's folder.
typed="$work/typed"
mkdir -p "$typed"
cp "$work/second.vks" "$typed/"
(cd "$typed" && env -i PATH=/usr/bin:/bin HOME="$home" "$launcher" --headless --script second.vks \
  --snapshots shots --wav sound.wav >run.out 2>run.err) || fail "a start with relative paths ended with $?: $(cat "$typed/run.err")"
[[ -s "$typed/shots/again.png" && -s "$typed/sound.wav" ]] || fail "relative paths went elsewhere: $(find "$folder" "$typed")"
[[ ! -e "$folder/shots" && ! -e "$folder/sound.wav" ]] || fail "relative paths were taken in $folder"

# A --folder of the user's own takes the place of the launcher's (and of
# VK04_FOLDER), from the folder it was typed in: the magazine is linked and
# set up there, and the launcher's folder is left as it was.
mkdir "$typed/chosen"
launchers=$(ls -A "$folder" && md5sum "$folder/VELKOR#4.CFG")
(cd "$typed" && env -i PATH=/usr/bin:/bin HOME="$home" VK04_FOLDER="$work/unused" "$launcher" --headless \
  --folder chosen --script "$work/first.vks" --snapshots shots >run.out 2>run.err) ||
  fail "a start with --folder ended with $?: $(cat "$typed/run.err")"
[[ -L "$typed/chosen/VK#04.EXE" && $(stat -c %s "$typed/chosen/VELKOR#4.CFG") == 18 ]] ||
  fail "--folder chosen was not set up: $(ls -A "$typed/chosen")"
[[ ! -e "$work/unused" && $(ls -A "$folder" && md5sum "$folder/VELKOR#4.CFG") == "$launchers" ]] ||
  fail "a start with --folder touched the launcher's folder"

# A file of the user's own in the folder stays.
rm "$folder/VK#04.EXE"
cp "$built_exe" "$folder/VK#04.EXE"
echo "mine" >>"$folder/VK#04.EXE"
copy=$(md5sum "$folder/VK#04.EXE")
run --version || true
run --script "$work/second.vks" || true
[[ ! -L "$folder/VK#04.EXE" && $(md5sum "$folder/VK#04.EXE") == "$copy" ]] || fail "the launcher replaced the user's VK#04.EXE"
echo "installed, ran the demo issue twice, kept the user's own file"

# An issue of one's own, as its maker sees it: the demo issue unpacked, one
# menu title and one article changed, built again, with no compiler on PATH
# and no source tree; the installed program image is the default.
own="$work/own"
mkdir -p "$own/path"
demo_sum=$(md5sum <"$demo")
env -i PATH="$own/path" sh -c 'command -v c++ || command -v cc || command -v cmake' &&
  fail "a compiler on the maker's PATH"
vkissue() { env -i PATH="$own/path" HOME="$home" "$root/usr/bin/vkissue" "$@"; }
vkissue unpack "$demo" "$own/src" >"$own/unpack.out" || fail "vkissue unpack failed"
manifest="$own/src/manifest.json"
row=$(jq '[.pages[0] | to_entries[] | select(.value.kind == "article")][0].key' "$manifest")
article=$(jq -r ".pages[0][$row].content" "$manifest")
title="SAJAT ROVAT"
first_line="Ezt a cikket a kiadott csomaggal irtuk."
jq --arg title "$title" ".pages[0][$row].title = \$title" "$manifest" >"$own/manifest.json"
mv "$own/manifest.json" "$manifest"
printf '%s\n\nEs semmi mast.\n' "$first_line" >"$own/src/$article"
vkissue build --manifest "$manifest" --search "$own/src" --out "$own/out" >"$own/build.out" 2>"$own/build.err" ||
  fail "vkissue build failed: $(cat "$own/build.err")"
[[ -x "$own/out/VK#04.EXE" ]] || fail "vkissue build made no VK#04.EXE"

# Its first start, the menu page and the article, headless; the same for
# the demo issue, which must not show what the change brought.
printf 'key n\nwait 30\nkey 4\nwait 30\nkey c\nwait 30\nkey enter\nwait 400\nkey enter\nwait 200\n' >"$own/run.vks"
printf 'snapshot menu\nclick left 100 %d\nwait 300\nsnapshot article\n' $((96 + row * 16 + 5)) >>"$own/run.vks"
run_issue() {  # FOLDER
  (cd "$1" && env -i PATH=/usr/bin:/bin "./VK#04.EXE" --headless --script "$own/run.vks" --snapshots shots \
    >run.out 2>run.err) || fail "$1/VK#04.EXE ended with $?: $(cat "$1/run.err")"
}
run_issue "$own/out"
mkdir "$own/demo"
cp "$demo" "$own/demo/"
run_issue "$own/demo"
# Whether TEXT shows somewhere in SNAPSHOT in the issue's font: every lit
# pixel of its glyphs in one colour, no other pixel of their cells in it.
shows() {  # SNAPSHOT TEXT
  convert "$1" -depth 8 "rgb:$own/shot.rgb" || fail "cannot read $1"
  node -e '
    const fs = require("fs");
    const [shot, fontFile, text] = process.argv.slice(1);
    const rgb = fs.readFileSync(shot), font = fs.readFileSync(fontFile), bytes = Buffer.from(text, "latin1");
    const pixel = (x, y) => rgb.readUIntBE((y * 640 + x) * 3, 3);
    const lit = (c, line, bit) => (font[bytes[c] * 16 + line] & (0x80 >> bit)) !== 0;
    const firstLit = (() => {
      for (let c = 0; c < bytes.length; ++c)
        for (let line = 0; line < 16; ++line) for (let bit = 0; bit < 8; ++bit) if (lit(c, line, bit)) return [c, line, bit];
    })();
    const at = (x0, y0) => {
      const colour = pixel(x0 + firstLit[0] * 8 + firstLit[2], y0 + firstLit[1]);
      for (let c = 0; c < bytes.length; ++c)
        for (let line = 0; line < 16; ++line)
          for (let bit = 0; bit < 8; ++bit)
            if ((pixel(x0 + c * 8 + bit, y0 + line) === colour) !== lit(c, line, bit)) return false;
      return true;
    };
    for (let y = 0; y + 16 <= 480; ++y)
      for (let x = 0; x + bytes.length * 8 <= 640; ++x) if (at(x, y)) process.exit(0);
    process.exit(1);' "$own/shot.rgb" "$own/src/$(jq -r .font "$manifest")" "$2"
}
shows "$own/out/shots/menu.png" "$title" || fail "the menu page does not show the changed title"
shows "$own/out/shots/article.png" "$first_line" || fail "the viewer does not show the changed article"
shows "$own/demo/shots/menu.png" "$title" && fail "the demo issue's menu page shows the changed title"
shows "$own/demo/shots/article.png" "$first_line" && fail "the demo issue's article shows the changed text"
[[ $(md5sum <"$demo") == "$demo_sum" ]] || fail "the installed demo issue changed"
echo "made an issue of its own with the installed vkissue: the menu and the viewer show the change"
