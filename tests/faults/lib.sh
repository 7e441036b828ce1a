# Sourced by the fault tests: the magazine as a user starts it, headless,
# from outside its folder, and the checks every fault shares.
#   CASE.sh VK_EXE VKISSUE MANIFEST WORK_DIR
set -euo pipefail

vk_exe=$1
vkissue=$2
manifest=$3
work=$4

fail() {
  echo "FAIL: $*"
  [[ -f $work/err ]] && { echo "--- standard error:"; tail -c 2000 "$work/err"; echo; }
  exit 1
}
skip() {
  echo "SKIP: $*"
  exit 77
}

[[ -d $work ]] && chmod -R u+w "$work"  # a read-only folder of an earlier run
rm -rf "$work"
mkdir -p "$work/home"
# A home of its own: the host must leave it as it found it.
export HOME=$work/home XDG_CONFIG_HOME=$work/home/.config XDG_DATA_HOME=$work/home/.local/share
unset DISPLAY WAYLAND_DISPLAY

archive_bytes=$("$vkissue" list --json "$vk_exe" | jq '.archiveBytes')
archive_start=$(($(stat -c %s "$vk_exe") - archive_bytes))

# The first piece of `kind`: its archive offset, stored size and name.
piece() {
  "$vkissue" list --json "$vk_exe" | jq -r --arg kind "$1" \
    '[.pieces[] | select(.kind == $kind)][0] | "\(.offset) \(.storedSize) \(.name)"'
}
# The menu row of the first entry of `kind` on page `page` (0-2).
menu_row() {
  jq --arg kind "$2" --argjson page "$1" \
    '[.pages[$page] | to_entries[] | select(.value.kind == $kind)][0].key' "$manifest"
}
# The pointer's pixel on a menu row, as "X Y".
row_pixel() {
  local row=$1
  echo "$((row < 20 ? 100 : 400)) $((96 + (row % 20) * 16 + 5))"
}
# The piece at `offset`, decompressed into `out`.
unpacked_piece() {
  local from=$1 offset=$2 stored=$3 out=$4
  local start=$(($(stat -c %s "$from") - archive_bytes + offset))
  dd if="$from" of="$work/piece.dcl" bs=64k iflag=skip_bytes,count_bytes skip="$start" count="$stored" status=none
  "$vkissue" decompress "$work/piece.dcl" "$out" >/dev/null
}
# Overwrites the bytes of `file` at `at` with `hex` (pairs of hex digits).
patch_bytes() {
  local file=$1 at=$2 hex=$3
  printf '%b' "$(sed 's/../\\x&/g' <<<"$hex")" | dd of="$file" bs=1 seek="$at" conv=notrunc status=none
}

# Input scripts. The first start answers I, a Sound Blaster Pro on 220h,
# IRQ 5, 44,100 Hz and the VESA card; every start then waits out the
# splash and ends the title picture with Enter.
first_start_keys='wait 5
key i
wait 30
key 6
wait 5
key 2
wait 5
key 1
wait 5
key c
wait 30
key esc
'
into_the_menu='wait 400
key enter
wait 200
'
disk_button='click left 312 440
wait 30
'
next_page_button='click left 142 440
wait 30
'
exit_button='click left 567 440
wait 400
'

# A folder that has been through a first start, with the program itself
# linked in: VELKOR#4.CFG, the two modules and VK#04.EXE.
set_up_folder() {
  local folder=$1
  if [[ ! -d $work/set-up ]]; then
    mkdir -p "$work/set-up"
    ln -s "$vk_exe" "$work/set-up/VK#04.EXE"
    run_vk "$work/set-up" "$first_start_keys$into_the_menu$exit_button"
    expect_exit 0
    expect_files "$work/set-up" VELKOR#4.CFG VELKORM1.MOD VELKORM2.MOD VK#04.EXE
  fi
  mkdir -p "$folder"
  cp -P "$work/set-up/"* "$folder/"
}

# Runs the magazine headless in `folder` with `keys` as its script, on a
# terminal of its own; sets rc. The rest of the arguments go before the
# program, as a wrapper command (for example a resource limit); host options
# of the run's own go in `vk_options`.
run_count=0
vk_options=()
run_vk() {
  local folder=$1 keys=$2
  shift 2
  run_count=$((run_count + 1))
  local script_file=$work/run$run_count.vks
  printf '%s' "$keys" >"$script_file"
  rm -f "$work/rc" "$work/out" "$work/err" "$work/stty.before" "$work/stty.after"
  # Standard error through a pipe, which no file size limit of the program's
  # reaches.
  local runner=$work/run$run_count.sh
  {
    printf 'stty -g >%q\n' "$work/stty.before"
    printf 'cd %q || exit\n' "$folder"
    local snapshots=()
    [[ $keys == *snapshot* ]] && snapshots=(--snapshots "$work/shots")
    printf '{ '
    printf '%q ' "$@" "$vk_exe" --headless --script "$script_file" "${snapshots[@]}" "${vk_options[@]}"
    printf '2>&1 >%q; echo $? >%q; } | cat >%q\n' "$work/out" "$work/rc" "$work/err"
    printf 'stty -g >%q\n' "$work/stty.after"
  } >"$runner"
  if command -v script >/dev/null; then
    script -qec "bash $(printf %q "$runner")" /dev/null </dev/null >/dev/null
    cmp -s "$work/stty.before" "$work/stty.after" || fail "the terminal's settings changed"
  else
    bash "$runner" </dev/null
  fi
  rc=$(cat "$work/rc")
  [[ -s $work/out ]] && fail "the program wrote to standard output: $(head -c 200 "$work/out")"
  if grep -q $'\e' "$work/err"; then fail "terminal control codes on standard error"; fi
  [[ -z $(find "$HOME" -mindepth 1 -print -quit) ]] || fail "the host wrote into the home folder: $(find "$HOME")"
}

expect_exit() {
  [[ $rc == "$1" ]] || fail "exit code $rc, expected $1"
}
# A line on standard error names the failure with `text`.
expect_message() {
  grep -F "VK#04: " "$work/err" | grep -qF "$1" || fail "no message 'VK#04: ...$1...'"
}
expect_no_message() {
  if grep -q 'VK#04: ' "$work/err"; then fail "a failure was reported: $(grep 'VK#04: ' "$work/err")"; fi
}
# Exactly these files in `folder`, hidden and temporary ones included.
expect_files() {
  local folder=$1
  shift
  local want got
  want=$(printf '%s\n' "$@" | sort)
  got=$(ls -A "$folder" | sort)
  [[ $got == "$want" ]] || fail "$folder holds:
$got
expected:
$want"
}
# Every file's name and contents, to see that a folder is left as it was.
fingerprint() {
  (cd "$1" && find . -mindepth 1 -printf '%p %s %l\n' | sort && find . -type f -print0 | sort -z | xargs -0 -r sha256sum)
}
expect_unchanged() {
  local folder=$1 before=$2
  [[ $(fingerprint "$folder") == "$before" ]] || fail "$folder changed"
}
