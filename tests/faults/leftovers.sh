#!/usr/bin/env bash
# What a run killed while it saved leaves behind (a second stop signal, or a
# kill -9): its hidden temporary beside the file. The next start removes
# those of ours that no running process holds, and nothing else.
source "$(dirname "$0")/lib.sh"

set_up_folder "$work/folder"
folder=$work/folder
leftovers=(.VKGFX104.PCX.4242-0.tmp .VELKOR#4.CFG.1-3.tmp)
others=(.VKGFX104.PCX.tmp VKTEXT#4.001.1-0.tmp .notes.1-x.tmp notes.tmp)
for name in "${leftovers[@]}" "${others[@]}"; do printf 'part of a file' >"$folder/$name"; done
# A run still saving holds its temporary locked.
held=.VKTEXT#4.001.$$-0.tmp
printf 'being written' >"$folder/$held"
exec {lock}<"$folder/$held"
flock "$lock"

run_vk "$folder" "$into_the_menu$exit_button"
expect_exit 0
expect_no_message
expect_files "$folder" VELKOR#4.CFG VELKORM1.MOD VELKORM2.MOD VK#04.EXE "${others[@]}" "$held"
echo "ok"
