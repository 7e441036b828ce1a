#!/usr/bin/env bash
# A settings file "VELKOR#4.CFG" that cannot be ours: 0, 5 or 17 bytes, or
# a card beyond the chipset list. The setup runs again as if the file were
# missing; closed before its end it leaves the file as it was, and run to
# its end it writes the record a first start writes.
source "$(dirname "$0")/lib.sh"

set_up_folder "$work/good"
good=$work/good/VELKOR#4.CFG
[[ $(stat -c %s "$good") == 18 ]] || fail "a first start wrote $(stat -c %s "$good") bytes of settings"

with_chipset() {
  head -c 2 "$good"
  printf '%b' "\\x$1"
  tail -c +4 "$good"
}
write_case() {
  case $1 in
    0-bytes) : ;;
    5-bytes) head -c 5 "$good" ;;
    17-bytes) head -c 17 "$good" ;;
    chipset-22) with_chipset 16 ;;
    chipset-255) with_chipset ff ;;
  esac
}

# A whole file: no setup, straight to the pictures and the menu.
run_vk "$work/good" "$into_the_menu$exit_button"
expect_exit 0
if grep -qF 'VELKOR SETUP #04' "$work/err"; then fail "the setup ran on a whole settings file"; fi

for case in 0-bytes 5-bytes 17-bytes chipset-22 chipset-255; do
  echo "- $case"
  folder=$work/$case
  set_up_folder "$folder"
  write_case "$case" >"$folder/VELKOR#4.CFG"

  # Closed at the setup's question.
  before=$(fingerprint "$folder")
  run_vk "$folder" 'wait 30
'
  expect_exit 0
  expect_no_message
  grep -qF 'VELKOR SETUP #04' "$work/err" || fail "the setup did not start"
  expect_unchanged "$folder" "$before"

  # The whole setup, then the menu and the exit button.
  run_vk "$folder" "$first_start_keys$into_the_menu$exit_button"
  expect_exit 0
  expect_no_message
  cmp -s "$folder/VELKOR#4.CFG" "$good" || fail "the setup wrote $(od -An -tx1 "$folder/VELKOR#4.CFG")"
  expect_files "$folder" VELKOR#4.CFG VELKORM1.MOD VELKORM2.MOD VK#04.EXE
done
echo "ok"
