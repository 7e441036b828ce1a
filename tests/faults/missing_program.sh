#!/usr/bin/env bash
# Started in a folder without "VK#04.EXE": the program run from elsewhere,
# or under another name. It reads its issue from the current folder only.
source "$(dirname "$0")/lib.sh"

# A first start in an empty folder ends where the modules would be unpacked.
mkdir "$work/empty"
run_vk "$work/empty" "$first_start_keys$into_the_menu"
expect_exit 2
expect_message "cannot open VK#04.EXE in the current folder: file not found"
expect_files "$work/empty"

# A set-up folder whose program bears another name ends at the background.
set_up_folder "$work/renamed"
rm "$work/renamed/VK#04.EXE"
cp "$vk_exe" "$work/renamed/vk04.exe"
before=$(fingerprint "$work/renamed")
(cd "$work/renamed" && vk_exe=$work/renamed/vk04.exe run_vk "$work/renamed" "$into_the_menu$exit_button"
  expect_exit 2
  expect_message "cannot open VK#04.EXE")
expect_unchanged "$work/renamed" "$before"

# The same folder with a folder in the program's place.
rm "$work/renamed/vk04.exe"
mkdir "$work/renamed/VK#04.EXE"
before=$(fingerprint "$work/renamed")
run_vk "$work/renamed" "$into_the_menu$exit_button"
expect_exit 2
expect_message "cannot open VK#04.EXE"
expect_unchanged "$work/renamed" "$before"
echo "ok"
