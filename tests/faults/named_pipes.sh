#!/usr/bin/env bash
# A named pipe at one of the program's names, which no process writes: the
# program must not wait on it. It counts as a file that cannot be opened, so
# settings and modules are made again in its place and the program's own
# file is missing.
source "$(dirname "$0")/lib.sh"

# name, script, exit code, then what the folder must hold afterwards
cases=(
  "VELKOR#4.CFG|$first_start_keys$into_the_menu$exit_button|0|regular"
  "VELKORM1.MOD|$into_the_menu$exit_button|0|regular"
  "VK#04.EXE|$into_the_menu$exit_button|2|pipe"
)
for row in "${cases[@]}"; do
  name=${row%%|*} left=${row##*|}
  rest=${row%|*}
  code=${rest##*|}
  keys=${rest#*|}
  keys=${keys%|*}
  echo "- $name"
  folder=$work/pipe-$(tr -c 'A-Za-z0-9\n' _ <<<"$name")
  set_up_folder "$folder"
  rm "$folder/$name"
  mkfifo "$folder/$name"
  run_vk "$folder" "$keys" timeout 60
  [[ $rc != 124 ]] || fail "the program waited on the pipe $name"
  expect_exit "$code"
  case $left in
    regular)
      expect_no_message
      [[ -f $folder/$name && ! -p $folder/$name ]] || fail "$name was not made again"
      ;;
    pipe)
      expect_message "cannot open $name in the current folder: access denied"
      [[ -p $folder/$name ]] || fail "the pipe $name was replaced"
      ;;
  esac
  expect_files "$folder" VELKOR#4.CFG VELKORM1.MOD VELKORM2.MOD VK#04.EXE
done
echo "ok"
