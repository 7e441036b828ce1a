#!/usr/bin/env bash
# The faults a user meets, each as a headless run of the built "VK#04.EXE":
# started in a folder without it; the file cut short, with bytes appended,
# with a damaged piece; a full disk at the first start and while saving;
# settings files of 0, 5 and 17 bytes and one naming an
# unknown chipset; a read-only folder at the first start. A failure says
# what failed on standard error and exits non-zero; no run leaves a file
# behind that it had not finished, nor touches the files that were there.
#   user_faults.sh VK04_EXE VKISSUE WORK_DIR
set -euo pipefail
exe=$(readlink -f "$1")
vkissue=$(readlink -f "$2")
work=$3

rm -rf "$work"
mkdir -p "$work"
cd "$work"
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

# The first start: no music, the internal speaker at 44,100 Hz, the first
# card of the list; then the splash picture.
printf 'key n\nwait 30\nkey 4\nwait 30\nkey c\nwait 30\nkey enter\nwait 300\n' >first.vks
printf 'wait 300\n' >later.vks
# A later start into save mode: past the splash and title pictures, the
# next-page button right-clicked (the last page), the disk button, the
# gallery picture in the right column's twelfth row.
cat >save.vks <<'SCRIPT'
wait 100
down left
wait 30
up left
wait 300
click left 320 240
wait 300
click right 142 440
wait 100
click left 312 440
wait 30
click left 400 277
wait 300
SCRIPT

# Runs VK#04.EXE (or $exe where there is none) in folder $1 with script $2;
# sets code and err.
run() {
  local folder=$1 script=$2 program=./VK#04.EXE
  [[ -e "$folder/VK#04.EXE" ]] || program=$exe
  code=0
  (cd "$folder" && ${as_user-} "$program" --headless --script "$work/$script" >"$work/out" 2>"$work/err") || code=$?
  err=$(cat "$work/err")
}
# The folder's files and their sums.
contents() { (cd "$1" && find . -type f -printf '%P\n' | sort | xargs -r -d '\n' md5sum); }
expect_failure() {
  local what=$1 message=$2
  [[ $code == 2 ]] || fail "$what: exit code $code, expected 2"
  [[ $err == *"$message"* ]] || fail "$what: no '$message' on standard error: ${err: -300}"
}
expect_contents() {
  local what=$1 folder=$2 expected=$3
  [[ $(contents "$folder") == "$expected" ]] || fail "$what: the folder holds
$(contents "$folder")"
}
fresh() {
  rm -rf "$1"
  mkdir -p "$1"
  cp "$exe" "$1/VK#04.EXE"
}

# A good first start gives the settings and modules the later cases use.
fresh good
run good first.vks
[[ $code == 0 ]] || fail "the first start ended with $code: $err"
for file in "VELKOR#4.CFG" VELKORM1.MOD VELKORM2.MOD; do
  [[ -s good/$file ]] || { fail "the first start left no $file"; exit 1; }
done
setup_files() { cp "good/VELKOR#4.CFG" good/VELKORM1.MOD good/VELKORM2.MOD "$1/"; }

# No "VK#04.EXE" in the folder, at the first start and at a later one.
rm -rf missing && mkdir missing
run missing first.vks
expect_failure "first start without VK#04.EXE" "cannot open VK#04.EXE"
expect_contents "first start without VK#04.EXE" missing ""
rm -rf missing && mkdir missing && setup_files missing
before=$(contents missing)
run missing later.vks
expect_failure "later start without VK#04.EXE" "cannot open VK#04.EXE"
expect_contents "later start without VK#04.EXE" missing "$before"
echo "without VK#04.EXE: named, exit 2, nothing written"

# The file cut short or lengthened: the archive, counted from the end, is
# no longer where the tables say.
size=$(stat -c %s "$exe")
fresh cut && truncate -s $((size - 1000)) cut/VK#04.EXE
fresh longer && head -c 100 /dev/urandom >>longer/VK#04.EXE
for folder in cut longer; do
  before=$(contents $folder)
  run $folder first.vks
  expect_failure "VK#04.EXE $folder" "does not decode"
  expect_contents "VK#04.EXE $folder" $folder "$before"
done
echo "VK#04.EXE cut short or lengthened: named, exit 2, no module left"

# A damaged piece: the first byte of its stream names no literal mode.
archive_bytes=$("$vkissue" list --json "$exe" | sed -n 's/.*"archiveBytes": \([0-9]*\).*/\1/p')
piece_at() { echo $(($("$vkissue" list "$exe" | awk -v kind="$1" '$1 == kind {print $3}'))); }
damage() { printf '\x07' | dd of="$1/VK#04.EXE" bs=1 seek=$((size - archive_bytes + $2)) conv=notrunc status=none; }
fresh damaged && damage damaged "$(piece_at module1)"
before=$(contents damaged)
run damaged first.vks
expect_failure "a damaged module" "ExplodeBadMode"
expect_contents "a damaged module" damaged "$before"
fresh damaged && damage damaged "$(piece_at splash-picture)" && setup_files damaged
before=$(contents damaged)
run damaged later.vks
expect_failure "a damaged splash picture" "ExplodeBadMode"
expect_contents "a damaged splash picture" damaged "$before"
echo "a damaged piece: named, exit 2, the files as they were"

# Closed (the script's quit, as the window's close button) in the middle of
# the first start, of the menu's fade-in and of a save: the orderly exit,
# every file whole or not there. A save runs to its end before the next poll
# sees the close.
fresh saved && setup_files saved
run saved save.vks
[[ $code == 0 && -s saved/VKGFX111.PCX ]] || fail "the save journey wrote no picture ($code): ${err: -300}"
# Each: the script, its lines before the close, retraces to wait then.
for at in "first 6 0" "save 6 5" "save 12 0" "save 12 2"; do
  read -r script lines extra <<<"$at"
  fresh closed
  [[ $script == first ]] || setup_files closed
  before=$(contents closed)
  { head -n "$lines" "$script.vks" && echo "wait $extra" && echo quit; } >closed.vks
  run closed closed.vks
  [[ $code == 0 ]] || fail "closed at $at: exit code $code: ${err: -300}"
  case $at in
    first*) # the modules unpacked, no settings
      fresh unpacked && cp good/VELKORM1.MOD good/VELKORM2.MOD unpacked/
      expect_contents "closed at $at" closed "$(contents unpacked)" ;;
    "save 6"*) expect_contents "closed at $at" closed "$before" ;;
    *) expect_contents "closed at $at" closed "$(contents saved)" ;;
  esac
done
echo "closed in the first start, a fade and a save: exit 0, every file whole"

# A full disk: a small tmpfs in a mount namespace of the test's own.
if [[ $(id -u) == 0 ]]; then
  in_namespace=(unshare --mount)
else
  in_namespace=(unshare --user --map-root-user --mount)
fi
# full_disk SIZE SCRIPT FILE...: the run in a folder of SIZE holding the
# FILEs and a link to the program; sets code, err and full_contents.
full_disk() {
  local size=$1 script=$2
  shift 2
  rm -rf full && mkdir full
  "${in_namespace[@]}" bash -c '
    set -e
    mount -t tmpfs -o size="$1" tmpfs full
    script=$2 exe=$3
    shift 3
    (($# == 0)) || cp "$@" full/
    ln -s "$exe" "full/VK#04.EXE"
    code=0
    (cd full && ./VK#04.EXE --headless --script "$script" >/dev/null 2>../err) || code=$?
    echo $code >code
    (cd full && find . -type f -printf "%P\n" | sort | xargs -r -d "\n" md5sum) >full_contents
  ' _ "$size" "$work/$script" "$exe" "$@" || { code=mount; return; }
  code=$(cat code)
  err=$(cat err)
  full_contents=$(cat full_contents)
}
if "${in_namespace[@]}" true 2>/dev/null; then
  # Room for the first module but not the second.
  full_disk 48k first.vks
  expect_failure "a full disk at the first start" "cannot write VELKORM2.MOD: the disk is full"
  whole=$(contents good | grep -v "VELKOR#4.CFG")
  while read -r sum name; do
    [[ $whole == *"$sum  $name"* ]] || fail "a full disk at the first start left $name unfinished"
  done <<<"$full_contents"
  [[ $full_contents != *VELKORM2.MOD* && $full_contents != *VELKOR#4.CFG* ]] ||
    fail "a full disk at the first start left: $full_contents"
  # Room for the settings and modules, not for the picture.
  full_disk 128k save.vks "good/VELKOR#4.CFG" good/VELKORM1.MOD good/VELKORM2.MOD
  expect_failure "a full disk while saving" "cannot write VKGFX111.PCX: the disk is full"
  [[ $full_contents == "$(contents good | grep -v 'VK#04.EXE')" ]] || fail "a full disk while saving left: $full_contents"
  echo "a full disk at the first start and while saving: named, exit 2, no file unfinished"
else
  echo "a full disk: skipped (no mount namespace to put a small tmpfs in)"
fi

# Settings files too short, or naming a card beyond the list: the setup runs
# again and writes a whole file.
good_settings=$(od -An -tx1 "good/VELKOR#4.CFG" | tr -d ' \n')
for case in 0 5 17 chipset22 chipset255; do
  fresh settings && cp good/VELKORM1.MOD good/VELKORM2.MOD settings/
  case $case in
    chipset*) cp "good/VELKOR#4.CFG" "settings/VELKOR#4.CFG"
              printf "\\x$(printf %02x "${case#chipset}")" |
                dd of="settings/VELKOR#4.CFG" bs=1 seek=2 conv=notrunc status=none ;;
    *) head -c "$case" "good/VELKOR#4.CFG" >"settings/VELKOR#4.CFG" ;;
  esac
  run settings first.vks
  [[ $code == 0 ]] || fail "settings $case: exit code $code: ${err: -300}"
  [[ $err == *"VELKOR SETUP #04"* ]] || fail "settings $case: the setup did not run again"
  [[ $(od -An -tx1 "settings/VELKOR#4.CFG" | tr -d ' \n') == "$good_settings" ]] ||
    fail "settings $case: the new file is $(od -An -tx1 "settings/VELKOR#4.CFG")"
done
fresh settings && setup_files settings
run settings later.vks
[[ $code == 0 && $err != *"VELKOR SETUP #04"* ]] || fail "a whole settings file: the setup ran ($code)"
echo "settings of 0, 5 and 17 bytes and unknown chipsets: set up again, a whole file written"

# A read-only folder at the first start. Root writes anyway: then as nobody.
if [[ $(id -u) != 0 ]]; then
  as_user=""
elif command -v setpriv >/dev/null && setpriv --reuid=65534 --regid=65534 --clear-groups test -r "$exe"; then
  as_user="setpriv --reuid=65534 --regid=65534 --clear-groups"
else
  as_user="skip"
fi
if [[ $as_user == skip ]]; then
  echo "a read-only folder: skipped (root, and nobody cannot read $exe)"
else
  fresh readonly && chmod 555 readonly
  before=$(contents readonly)
  run readonly first.vks
  expect_failure "a read-only folder" "cannot create VELKORM1.MOD"
  expect_contents "a read-only folder" readonly "$before"
  chmod 755 readonly
  echo "a read-only folder: named, exit 2, nothing written"
fi

((failures == 0))
