#!/usr/bin/env bash
# A folder that takes no files: the first start, and a save in a folder set
# up before it was made read-only. Then a read-only file in a folder that
# takes files: a save refuses to replace it, as DOS does.
source "$(dirname "$0")/lib.sh"

# Root writes anywhere: a read-only bind mount in a mount namespace of the
# test's own stands in for the permission bits.
if [[ $(id -u) == 0 && -z ${VK_FAULTS_NAMESPACE:-} ]]; then
  unshare -m true 2>/dev/null || skip "running as root without mount namespaces: no folder is read-only"
  VK_FAULTS_NAMESPACE=1 exec unshare -m --propagation private "$0" "$@"
fi
make_read_only() {
  if [[ $(id -u) == 0 ]]; then
    mount --bind "$1" "$1" && mount -o remount,bind,ro "$1"
  else
    chmod a-w "$1"
  fi
  if touch "$1/.probe" 2>/dev/null; then
    rm -f "$1/.probe"
    skip "$1 takes files even when read-only"
  fi
}

mkdir "$work/first"
ln -s "$vk_exe" "$work/first/VK#04.EXE"
make_read_only "$work/first"
run_vk "$work/first" "$first_start_keys$into_the_menu"
expect_exit 2
expect_message "cannot create VELKORM1.MOD: access denied"
expect_files "$work/first" VK#04.EXE

# Set up, then read-only: the magazine runs as before until a save.
set_up_folder "$work/later"
make_read_only "$work/later"
before=$(fingerprint "$work/later")
article_row=$(menu_row 0 article)
run_vk "$work/later" "$into_the_menu$exit_button"
expect_exit 0
expect_no_message
run_vk "$work/later" "$into_the_menu${disk_button}click left $(row_pixel "$article_row")
wait 200
"
expect_exit 2
expect_message "cannot create VKTEXT#4.$(printf %03d "$article_row"): access denied"
expect_unchanged "$work/later" "$before"

picture_row=$(menu_row 2 picture)
picture_file=VKGFX$(printf %03d $((80 + picture_row))).PCX
set_up_folder "$work/file"
printf 'an older save' >"$work/file/$picture_file"
chmod 0444 "$work/file/$picture_file"
before=$(fingerprint "$work/file")
run_vk "$work/file" "$into_the_menu$disk_button$next_page_button${next_page_button}click left $(row_pixel "$picture_row")
wait 200
"
expect_exit 2
expect_message "cannot create $picture_file: access denied"
expect_unchanged "$work/file" "$before"
[[ $(stat -c %a "$work/file/$picture_file") == 444 ]] || fail "$picture_file is no longer read-only"
echo "ok"
