#!/usr/bin/env bash
# A damaged "VK#04.EXE" in a set-up folder: bytes cut from its end or
# appended to it (every piece is then read from the wrong place), a file
# shorter than its archive, and single pieces whose stream is broken.
source "$(dirname "$0")/lib.sh"

read -r splash_offset _ _ <<<"$(piece splash-picture)"
read -r module_offset _ _ <<<"$(piece module1)"
read -r article_offset _ _ <<<"$(piece article)"
article_row=$(menu_row 0 article)
bad_mode=07  # no literal mode of DCL

# The folder's own copy of the program, damaged by `damage` (a command run
# on it); the magazine runs from the build, or from that copy when `itself`.
start_damaged() {
  local name=$1 damage=$2 keys=$3 expected=$4 itself=${5:-}
  echo "- $name"
  set_up_folder "$work/$name"
  rm "$work/$name/VK#04.EXE"
  cp "$vk_exe" "$work/$name/VK#04.EXE"
  (cd "$work/$name" && eval "$damage")
  local before
  before=$(fingerprint "$work/$name")
  if [[ -n $itself ]]; then
    (vk_exe=$work/$name/VK#04.EXE run_vk "$work/$name" "$keys"
      expect_exit 2
      expect_message "$expected")
  else
    run_vk "$work/$name" "$keys"
    expect_exit 2
    expect_message "$expected"
  fi
  expect_unchanged "$work/$name" "$before"
}

at() { echo $((archive_start + $1)); }
shifted="does not decode"
start_damaged cut-1 'truncate -s -1 VK#04.EXE' "$into_the_menu$exit_button" "$shifted"
start_damaged cut-1000 'truncate -s -1000 VK#04.EXE' "$into_the_menu$exit_button" "$shifted"
start_damaged appended-1 'printf x >>VK#04.EXE' "$into_the_menu$exit_button" "$shifted"
start_damaged appended-4096 'head -c 4096 /dev/zero >>VK#04.EXE' "$into_the_menu$exit_button" "$shifted"
# As a user meets it: the damaged copy started itself. Only its issue is
# cut, so it runs and finds the damage.
start_damaged cut-1000-run-itself 'truncate -s -1000 VK#04.EXE' "$into_the_menu$exit_button" "$shifted" itself
start_damaged shorter-than-the-archive "truncate -s $((archive_bytes - 1)) VK#04.EXE" \
  "$into_the_menu$exit_button" "VK#04.EXE is shorter than its archive"
start_damaged empty 'truncate -s 0 VK#04.EXE' "$into_the_menu$exit_button" "VK#04.EXE is shorter than its archive"
start_damaged broken-splash "patch_bytes VK#04.EXE $(at "$splash_offset") $bad_mode" "$into_the_menu$exit_button" \
  "VK#04.EXE: the picture at archive offset $splash_offset does not decode: ExplodeBadMode"
start_damaged broken-article "patch_bytes VK#04.EXE $(at "$article_offset") $bad_mode" \
  "${into_the_menu}click left $(row_pixel "$article_row")
wait 200
" "VK#04.EXE: the article at archive offset $article_offset does not decode: ExplodeBadMode"

# A first start that meets a broken module, or an archive out of place,
# leaves no module file behind.
first_start_damaged() {
  local name=$1 damage=$2 expected=$3
  echo "- $name at the first start"
  mkdir "$work/first-$name"
  cp "$vk_exe" "$work/first-$name/VK#04.EXE"
  (cd "$work/first-$name" && eval "$damage")
  run_vk "$work/first-$name" "$first_start_keys$into_the_menu"
  expect_exit 2
  expect_message "$expected"
  expect_files "$work/first-$name" VK#04.EXE
}
first_start_damaged broken-module "patch_bytes VK#04.EXE $(at "$module_offset") $bad_mode" \
  "VK#04.EXE: the piece for VELKORM1.MOD at archive offset $module_offset does not decode: ExplodeBadMode"
first_start_damaged cut-1000 'truncate -s -1000 VK#04.EXE' "VK#04.EXE: the piece for VELKORM1.MOD at archive offset"
first_start_damaged appended-100 'head -c 100 /dev/urandom >>VK#04.EXE' \
  "VK#04.EXE: the piece for VELKORM1.MOD at archive offset"
echo "ok"
