# Sourced by the whole journey's tests (the window's, the page's): the
# journey of the whole magazine, written once over the steps that the
# sourcing script defines for each pass:
#   key NAME [WAIT]   move X Y   click X Y [left|right] [HOLD] [WAIT]
#   check NAME REGIONS WAIT   pause SECONDS   mark NAME
# It gives button INDEX [left|right], row ROW, journey, and the regions a
# screen is compared in.

# Regions a screen is compared in, away from wherever the pointer is: the
# whole picture, the menu's header line and left column of titles, the
# screen above the button row (the pointer parked below it).
whole="640x480+0+0"
menu="312x16+152+80 248x320+32+96"
above="640x420+0+0"
park=(620 470)
# A text screen: the whole of it, 640 x 400 stretched to the window's 480 lines.
text="stretched"

button() {  # INDEX [left|right]: previous, next, menu, disk, music, crew, exit
  local lefts=(27 112 197 282 367 452 537)
  click $((lefts[$1] + 30)) 440 "${2:-left}"
}
row() {  # ROW: a title row of the menu page
  if (($1 < 20)); then click 100 $((96 + $1 * 16 + 5)); else click 400 $((96 + ($1 - 20) * 16 + 5)); fi
}
declare -A regions
journey() {
  # First run: music wanted, a Sound Blaster Pro at 220h, IRQ 5, 44,100 Hz;
  # Esc in the chipset menu takes VESA.
  check question "$text" 30
  key i 60
  check devices "$text" 10
  key 6
  key 2
  key 1
  check rates "$text" 10
  key c 60
  check chipsets "$text" 10
  key esc 30
  check splash "$whole" 60
  click 320 240 left 30 30
  check title "$whole" 120
  click 320 240
  check page1 "$menu" 150
  button 1
  check page2 "$menu" 20
  button 1
  check page3 "$menu" 20
  button 0 right
  check page1-again "$menu" 20

  # "Kezelési útmutató", four pages with a picture: to its end and out.
  row 13
  move "${park[@]}"
  check article-1 "$above" 60
  for page in 2 3 4; do
    button 1
    move "${park[@]}"
    check "article-$page" "$above" 20
  done
  # The music menu from the viewer: module 2, then back to the last page.
  button 4
  move "${park[@]}"
  check music-menu "$above" 90
  click 100 277 left 2 30
  pause 3 # module 1 fades out, module 2 starts
  click 400 200 left 2 120
  move "${park[@]}"
  check article-4-again "$above" 60
  mark module2
  key esc 30
  check page1-after-article "$menu" 20

  # The music menu from the menu: off, then module 1.
  button 4
  move "${park[@]}"
  check music-menu-again "$above" 90
  click 100 245 left 2 30
  pause 2 # module 2 fades out
  mark off-from
  pause 2
  mark off-to
  click 100 261 left 2 30
  pause 2
  click 400 200 left 2 120
  check page1-after-music "$menu" 120
  mark module1

  # A gallery picture on page 3 and back.
  button 1 right
  check page3-again "$menu" 20
  row 24
  check gallery "$whole" 120
  click 320 240
  check page3-after-gallery "$menu" 150

  # Save mode: the gallery picture, and on page 2 (a right click turns one
  # page here) "Pályázat".
  button 3
  row 24
  button 0 right
  row 12
  button 3
  check page2-after-saving "$menu" 40

  # The crew picture, and out through the exit button.
  button 5
  check crew "$whole" 120
  click 320 240
  check page2-after-crew "$menu" 150
  button 6
  check closing "$whole" 60
}
