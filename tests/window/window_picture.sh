# shellcheck shell=bash
# Sourced by the real-window tests after virtual_display.sh: the window's
# picture grabbed back at framebuffer size, compared, and the pointer put over
# a framebuffer pixel. Needs ImageMagick; reads $wid and writes into $work.
# shellcheck disable=SC2154  # $wid and $work are set by virtual_display.sh

# The largest centred 4:3 rectangle of a WxH window: "X Y W H".
picture_rect() {
  local w=$1 h=$2 pw ph
  if [ $((w * 3)) -ge $((h * 4)) ]; then
    ph=$h
    pw=$(((h * 8 + 3) / 6))
  else
    pw=$w
    ph=$(((w * 6 + 4) / 8))
  fi
  echo "$(((w - pw) / 2)) $(((h - ph) / 2)) $pw $ph"
}

# Window geometry into WX WY WW WH.
window_geometry() {
  eval "$(xdotool getwindowgeometry --shell "$wid")"
  WX=$X WY=$Y WW=$WIDTH WH=$HEIGHT
}

# The window's picture area brought back to framebuffer size (one sample at
# the centre of every framebuffer pixel): grab NAME FBW FBH.
grab() {
  local name=$1 fbw=$2 fbh=$3
  window_geometry
  read -r px py pw ph <<<"$(picture_rect "$WW" "$WH")"
  import -window root "$work/$name-root.png"
  convert "$work/$name-root.png" -crop "${WW}x${WH}+${WX}+${WY}" +repage "$work/$name-window.png"
  convert "$work/$name-window.png" -crop "${pw}x${ph}+${px}+${py}" +repage \
    -filter point -resize "${fbw}x${fbh}!" -depth 8 "PNG24:$work/$name.png"
}

# The colour of one pixel as "R,G,B".
pixel() {
  convert "$1" -format "%[fx:int(255*p{$2,$3}.r)],%[fx:int(255*p{$2,$3}.g)],%[fx:int(255*p{$2,$3}.b)]" info:
}

# Number of differing pixels of two pictures, a box (x0 y0 x1 y1) left out.
differing_pixels() {
  local a=$1 b=$2 box="rectangle $3,$4 $5,$6"
  convert "$a" -fill '#FF00FF' -draw "$box" "$work/cmp-a.png"
  convert "$b" -fill '#FF00FF' -draw "$box" "$work/cmp-b.png"
  compare -metric AE "$work/cmp-a.png" "$work/cmp-b.png" null: 2>&1 | cut -d' ' -f1
}

# Moves the pointer over framebuffer pixel (x, y) of a FBW x FBH screen.
point_at() {
  local x=$1 y=$2 fbw=$3 fbh=$4
  window_geometry
  read -r px py pw ph <<<"$(picture_rect "$WW" "$WH")"
  xdotool mousemove $((WX + px + (2 * x + 1) * pw / (2 * fbw))) $((WY + py + (2 * y + 1) * ph / (2 * fbh)))
}
