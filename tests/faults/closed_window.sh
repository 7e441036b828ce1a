#!/usr/bin/env bash
# The window closed (the script's end, or a stop signal) in the middle of
# things: a fade in, a fade out, saves, the first start's setup. Each ends as
# the user's own exit does: code 0, no message, every file written whole or
# not at all.
source "$(dirname "$0")/lib.sh"

# The frame's mean brightness, 0 (black) to 1.
brightness() {
  convert "$1" -colorspace Gray -format '%[fx:mean]' info:
}
expect_between() {
  awk -v low="$1" -v x="$2" -v high="$3" 'BEGIN { exit !(low < x && x < high) }' ||
    fail "brightness $2 is not between $1 and $3: the quit did not come in the middle of the fade"
}

set_up_folder "$work/menu"
before=$(fingerprint "$work/menu")
run_vk "$work/menu" "${into_the_menu}snapshot menu
"
expect_exit 0
full=$(brightness "$work/shots/menu.png")

echo "- in the menu's fade-in"
run_vk "$work/menu" "wait 400
key enter
wait 12
snapshot fading-in
"
expect_exit 0
expect_no_message
expect_between 0.01 "$(brightness "$work/shots/fading-in.png")" "$full"
expect_unchanged "$work/menu" "$before"

echo "- in the fade-out after the exit button"
run_vk "$work/menu" "${into_the_menu}click left 567 440
wait 240
snapshot closing
wait 20
snapshot fading-out
"
expect_exit 0
expect_no_message
expect_between 0.01 "$(brightness "$work/shots/fading-out.png")" "$(brightness "$work/shots/closing.png")"
expect_unchanged "$work/menu" "$before"

echo "- in a save, the button held over a title"
read -r picture_offset picture_stored _ <<<"$(piece picture)"
picture_row=$(menu_row 2 picture)
picture_file=VKGFX$(printf %03d $((80 + picture_row))).PCX
set_up_folder "$work/save"
run_vk "$work/save" "$into_the_menu$disk_button$next_page_button${next_page_button}move $(row_pixel "$picture_row")
wait 2
down left
wait 3
"
expect_exit 0
expect_no_message
unpacked_piece "$vk_exe" "$picture_offset" "$picture_stored" "$work/picture.pcx"
cmp -s "$work/save/$picture_file" "$work/picture.pcx" || fail "$picture_file is not the whole picture"
expect_files "$work/save" VELKOR#4.CFG VELKORM1.MOD VELKORM2.MOD VK#04.EXE "$picture_file"

echo "- a stop signal among saves, the button held over a title"
set_up_folder "$work/signal"
printf '%s' "$into_the_menu$disk_button$next_page_button${next_page_button}move $(row_pixel "$picture_row")
wait 2
down left
wait 100000
" >"$work/signal.vks"
(cd "$work/signal" && exec "$vk_exe" --headless --script "$work/signal.vks" 2>"$work/err") &
pid=$!
for _ in $(seq 200); do
  [[ -e $work/signal/$picture_file ]] && break
  sleep 0.05
done
sleep 0.3
kill -TERM $pid
code=0
wait $pid || code=$?
[[ $code == 0 ]] || fail "exit code $code after SIGTERM"
expect_no_message
cmp -s "$work/signal/$picture_file" "$work/picture.pcx" || fail "$picture_file is not the whole picture"
expect_files "$work/signal" VELKOR#4.CFG VELKORM1.MOD VELKORM2.MOD VK#04.EXE "$picture_file"

echo "- in the first start's chipset menu"
read -r module1_offset module1_stored _ <<<"$(piece module1)"
read -r module2_offset module2_stored _ <<<"$(piece module2)"
mkdir "$work/first"
ln -s "$vk_exe" "$work/first/VK#04.EXE"
run_vk "$work/first" "${first_start_keys%key esc*}"
expect_exit 0
expect_no_message
expect_files "$work/first" VELKORM1.MOD VELKORM2.MOD VK#04.EXE
unpacked_piece "$vk_exe" "$module1_offset" "$module1_stored" "$work/module1"
unpacked_piece "$vk_exe" "$module2_offset" "$module2_stored" "$work/module2"
cmp -s "$work/first/VELKORM1.MOD" "$work/module1" || fail "VELKORM1.MOD is not whole"
cmp -s "$work/first/VELKORM2.MOD" "$work/module2" || fail "VELKORM2.MOD is not whole"
echo "ok"
