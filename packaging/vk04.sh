#!/bin/sh
# Starts the magazine in a folder of the user's own: the program reads
# "VK#04.EXE" from its current folder and writes its settings, its modules
# and the saved files beside it, and the installed copy is read-only.
set -eu

here=$(dirname "$(readlink -f "$0")")
program=$(readlink -f "$here/../lib/vk04/demo/VK#04.EXE") || program=""
if [ ! -x "$program" ]; then
  echo "vk04: the magazine is missing from $here/../lib/vk04/demo" >&2
  exit 3
fi

case "${1-}" in
  -h | --help | --version) exec "$program" "$@" ;;
esac
# A bad option ends the start before the folder and its link are made.
"$program" --check-options "$@" >/dev/null || exit

# A --folder of the user's own (one that exists, as the check saw) takes
# the place of the launcher's.
users_folder=""
takes_folder=no
for argument in "$@"; do
  if [ "$takes_folder" = yes ]; then
    users_folder=$argument
    takes_folder=no
    continue
  fi
  case "$argument" in
    --folder) takes_folder=yes ;;
    --folder=*) users_folder=${argument#--folder=} ;;
  esac
done
if [ -n "$users_folder" ]; then
  folder=$users_folder
else
  data_home=${XDG_DATA_HOME-}
  case "$data_home" in
    /*) ;;
    *) data_home="${HOME:?vk04: HOME is not set}/.local/share" ;;
  esac
  folder=${VK04_FOLDER:-$data_home/vk04}
  mkdir -p -- "$folder"
fi
# A file of the user's own under that name (another issue) stays.
if [ -L "$folder/VK#04.EXE" ] || [ ! -e "$folder/VK#04.EXE" ]; then
  ln -sfn -- "$program" "$folder/VK#04.EXE"
fi
# The program enters the folder itself, after it has taken the paths the
# user gave as relative to the folder they were typed in.
if [ -n "$users_folder" ]; then
  exec "$folder/VK#04.EXE" "$@"
fi
exec "$folder/VK#04.EXE" --folder "$folder" "$@"
