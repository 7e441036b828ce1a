#!/usr/bin/env bash
# A disk that fills while the magazine writes: a save, a save that gets part
# of the way, the first start's modules and the sound's capture. A small tmpfs where the test may
# mount one (root, in a mount namespace of its own), else a file size limit.
source "$(dirname "$0")/lib.sh"

if [[ $(id -u) == 0 && -z ${VK_FAULTS_NAMESPACE:-} ]] && unshare -m true 2>/dev/null; then
  VK_FAULTS_NAMESPACE=1 exec unshare -m --propagation private "$0" "$@"
fi
small_disks=false
if [[ -n ${VK_FAULTS_NAMESPACE:-} ]]; then
  small_disks=true
  echo "on a small tmpfs"
else
  echo "under a file size limit (no tmpfs can be mounted here)"
fi

# A folder on a disk of its own, or a plain one.
make_disk() {
  mkdir -p "$1"
  if $small_disks; then mount -t tmpfs -o size=512k tmpfs "$1"; fi
}
# Leaves `kb` KiB for the program to write: on the small disk a filler takes
# the rest, else every file the program writes is limited to that size.
limit=()
leave_room() {
  local folder=$1 kb=$2
  if $small_disks; then
    rm -f "$folder/.filler"
    dd if=/dev/zero of="$folder/.filler" bs=1k status=none 2>/dev/null || true
    rm -f "$folder/.filler"
    local free_kb
    free_kb=$(df -k --output=avail "$folder" | tail -1)
    ((free_kb > kb)) && dd if=/dev/zero of="$folder/.filler" bs=1k count=$((free_kb - kb)) status=none
    limit=()
  else
    # A write past the limit fails with EFBIG once SIGXFSZ is ignored.
    limit=(bash -c 'trap "" XFSZ; ulimit -f "$0" && exec "$@"' "$kb")
  fi
}
# What the folder holds besides the filler.
files_of() {
  ls -A "$1" | grep -vx '.filler' || true
}

article_row=$(menu_row 0 article)
article_file=VKTEXT#4.$(printf %03d "$article_row")
picture_row=$(menu_row 2 picture)
picture_file=VKGFX$(printf %03d $((80 + picture_row))).PCX

# No room at all: the older save of the same name stays whole. The script
# ends a few retraces after the click, during the failure's fade-out.
make_disk "$work/full"
set_up_folder "$work/full"
printf 'an older save' >"$work/full/$article_file"
leave_room "$work/full" 0
run_vk "$work/full" "$into_the_menu${disk_button}click left $(row_pixel "$article_row")
wait 5
" "${limit[@]}"
expect_exit 2
expect_message "cannot write $article_file: the disk is full"
[[ $(cat "$work/full/$article_file") == 'an older save' ]] || fail "the older $article_file was not kept"
[[ $(files_of "$work/full" | sort) == "$(printf '%s\n' VELKOR#4.CFG VELKORM1.MOD VELKORM2.MOD VK#04.EXE "$article_file" | sort)" ]] ||
  fail "the full disk holds: $(files_of "$work/full")"

# Room for a part of a picture: nothing of it is left.
make_disk "$work/part"
set_up_folder "$work/part"
leave_room "$work/part" 16
run_vk "$work/part" "$into_the_menu$disk_button$next_page_button${next_page_button}click left $(row_pixel "$picture_row")
wait 200
" "${limit[@]}"
expect_exit 2
expect_message "cannot write $picture_file: the disk is full"
[[ $(files_of "$work/part" | sort) == "$(printf '%s\n' VELKOR#4.CFG VELKORM1.MOD VELKORM2.MOD VK#04.EXE | sort)" ]] ||
  fail "the disk holds: $(files_of "$work/part")"

# The first start with room for the first module only: that one is whole,
# the second and the settings are not there at all.
read -r module1_offset module1_stored _ <<<"$(piece module1)"
module1_bytes=$("$vkissue" list --json "$vk_exe" | jq '[.pieces[] | select(.kind == "module1")][0].unpackedSize')
module2_bytes=$("$vkissue" list --json "$vk_exe" | jq '[.pieces[] | select(.kind == "module2")][0].unpackedSize')
room_kb=$(((module1_bytes + 4095) / 4096 * 4))  # whole pages, as tmpfs counts them
((module2_bytes > room_kb * 1024)) || fail "VELKORM2.MOD ($module2_bytes bytes) fits where VELKORM1.MOD does"
make_disk "$work/first"
ln -s "$vk_exe" "$work/first/VK#04.EXE"
leave_room "$work/first" "$room_kb"
run_vk "$work/first" "$first_start_keys$into_the_menu" "${limit[@]}"
expect_exit 2
expect_message "cannot write VELKORM2.MOD: the disk is full"
[[ $(files_of "$work/first" | sort) == "$(printf '%s\n' VELKORM1.MOD VK#04.EXE)" ]] ||
  fail "the disk holds: $(files_of "$work/first")"
unpacked_piece "$vk_exe" "$module1_offset" "$module1_stored" "$work/module1"
cmp -s "$work/first/VELKORM1.MOD" "$work/module1" || fail "VELKORM1.MOD is not whole"

# Room for one picture but not two: a press held over its title saves it
# again on every poll, which must not need the room a second time.
read -r _ _ picture_name <<<"$(piece picture)"
picture_bytes=$("$vkissue" list --json "$vk_exe" | jq --arg name "$picture_name" \
  '[.pieces[] | select(.name == $name)][0].unpackedSize')
make_disk "$work/once"
set_up_folder "$work/once"
leave_room "$work/once" $(((picture_bytes + 4095) / 4096 * 4 + 16))
run_vk "$work/once" "$into_the_menu$disk_button$next_page_button${next_page_button}move $(row_pixel "$picture_row")
down left
wait 20
up left
wait 30
$disk_button$exit_button" "${limit[@]}"
expect_exit 0
expect_no_message
[[ $(stat -c %s "$work/once/$picture_file") == "$picture_bytes" ]] || fail "$picture_file is not whole"
[[ $(files_of "$work/once" | sort) == "$(printf '%s\n' VELKOR#4.CFG VELKORM1.MOD VELKORM2.MOD VK#04.EXE "$picture_file" | sort)" ]] ||
  fail "the disk holds: $(files_of "$work/once")"

# The sound captured to a disk that fills during the run: one line, the
# host's failure code, no abort while the player closes its audio.
make_disk "$work/wav"
set_up_folder "$work/wav"
leave_room "$work/wav" 64
vk_options=(--wav capture.wav)
run_vk "$work/wav" "$into_the_menu$exit_button" "${limit[@]}"
vk_options=()
expect_exit 3
[[ $(grep '[^[:space:]]' "$work/err") =~ ^\ *"cannot write the audio capture capture.wav"$ ]] ||
  fail "standard error is not the one line of the failed capture"
echo "ok"
