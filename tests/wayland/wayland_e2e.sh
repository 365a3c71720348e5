#!/usr/bin/env bash
# htmlpopup natively in one Wayland session (run it through scripts/wayland-session,
# once per compositor): the popup checks (popup_wayland_check), the toast example
# started as a session starts programs (WAYLAND_DISPLAY set, no QT_QPA_PLATFORM),
# and the demo with an X server that refuses it, which falls back to Wayland.
# The example is driven with xdotool on the session's Xvfb and checked from the
# compositor's pixels (its toasts are found by their tool-tip background in the
# output's bottom right corner, or inside the window without a layer shell).
# Every wait is on a condition with a time-out; a Wayland client that has done
# its part is ended (Qt 6.4's Wayland client may hang when it ends).
#
#   wayland-session --compositor NAME -- wayland_e2e.sh CHECK TOAST-EXAMPLE DEMO
set -uo pipefail

check_program=$1
example=$2
demo=$3

work=$(mktemp -d)
pids=()
cleanup() {
    local pid
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null && wait "$pid" 2>/dev/null; done
    rm -rf "$work"
}
trap cleanup EXIT

source "$(dirname "${BASH_SOURCE[0]}")/../e2e-checks.sh"
echo "compositor $HTMLPOPUP_COMPOSITOR, scale $HTMLPOPUP_SCALE"

# The popup checks: a program of its own, which ends with its own count.
timeout 180 "$check_program" >"$work/check.out" 2>"$work/check.err"
status=$?
cat "$work/check.out"
check "the popup checks pass (status $status)" test "$status" = 0
[ "$status" = 0 ] || tail -n 20 "$work/check.err"

x() { DISPLAY=$HTMLPOPUP_XVFB_DISPLAY "$@"; }
scale=$HTMLPOPUP_SCALE
screenshot() { x xwd -root -silent | convert xwd:- "$work/$1.png"; }
# The bounding box "W H X Y" (device pixels) of the pixels of COLOUR in a
# screenshot, or of those that differ from another; empty when there are none.
# The white pixels of a black picture are boxed, in a black border (a box that
# reaches the corners would be taken for the background otherwise).
white_box() {
    convert - -bordercolor black -border 1 -format '%@' info: 2>/dev/null |
        sed -n 's/^\([0-9]*\)x\([0-9]*\)+\([0-9]*\)+\([0-9]*\)$/\1 \2 \3 \4/p' |
        awk '$1 > 0 && $2 > 0 && !($1 == 1 && $2 == 1) {print $1, $2, $3 - 1, $4 - 1}'
}
box_of() {  # box_of SHOT COLOUR
    convert "$work/$1.png" -fuzz 1% -fill black +opaque "$2" -fill white -opaque "$2" png:- |
        white_box
}
box_of_change() {  # box_of_change SHOT OTHER
    convert "$work/$1.png" "$work/$2.png" -compose difference -composite -threshold 1% \
        -colorspace gray -threshold 0 png:- | white_box
}
read -r screen_w screen_h < <(x xdotool getdisplaygeometry)
layer_shell=false
case $HTMLPOPUP_COMPOSITOR in sway | kwin) layer_shell=true ;; esac
# The tool tips' background of Qt's palette, which the toasts take.
toast_colour='#FFFFDC'

# The toast example, as a session starts it. Its window is found as what
# changed on the screen, which holds nothing else under sway and KWin; weston's
# clock and pointer and mutter's placement change more, and there the popup
# checks above see the toasts inside the window.
if ! $layer_shell; then
    echo "$passed passed, $failed failed"
    [ "$failed" -eq 0 ]
    exit
fi
screenshot before
"$example" >"$work/example.out" 2>"$work/example.err" &
pids+=($!)
window_shown() { screenshot now && read -r ww wh wx wy < <(box_of_change now before) && [ "$ww" -ge 200 ]; }
check "the toast example's window appears" wait_until 20 window_shown
echo "its window on screen: ${ww}x$wh+$wx+$wy"
screenshot window
x xdotool mousemove $((wx + ww / 2)) $((wy + wh / 2)) click 1
# One toast at rest: its box in the corner (device pixels), the frame included.
toast_at_rest() {
    screenshot now && read -r tw th tx ty < <(box_of now "$toast_colour") || return 1
    tw=$((tw + 2 * scale)) th=$((th + 2 * scale)) tx=$((tx - scale)) ty=$((ty - scale))
    [ $((tx + tw)) -eq $((screen_w - 12 * scale)) ] && [ $((ty + th)) -eq $((screen_h - 12 * scale)) ]
}
check "toast 1 comes to rest 12 pixels from the output's bottom right" wait_until 10 toast_at_rest
echo "toast 1 at ${tw}x$th+$tx+$ty"
t1_x=$tx t1_y=$ty t1_h=$th
# The keyboard stayed with the example's window: Space presses its button again.
x xdotool key space
two_stacked() {
    screenshot now && read -r uw uh ux uy < <(box_of now "$toast_colour") &&
        [ $((uy + uh + scale)) -eq $((t1_y + t1_h)) ] &&
        [ $((uh + 2 * scale)) -eq $((2 * t1_h + 8 * scale)) ]
}
check "the keyboard stayed with the window: toast 2 rests 8 pixels above toast 1" \
    wait_until 10 two_stacked
# A copy of the screen for whoever looks (HTMLPOPUP_KEEP_SHOTS=PREFIX).
[ -n "${HTMLPOPUP_KEEP_SHOTS:-}" ] && cp "$work/now.png" "$HTMLPOPUP_KEEP_SHOTS-$HTMLPOPUP_COMPOSITOR-$HTMLPOPUP_SCALE.png"
x xdotool mousemove $((t1_x + 12 * scale)) $((t1_y + 9 * scale)) click 1
check "a click on toast 1's link reaches the program" \
    wait_until 10 grep -qx 'link toast:1' "$work/example.out"
check "toast 2 moves down into toast 1's place" wait_until 10 toast_at_rest
kill "${pids[-1]}" 2>/dev/null

# The demo, given an X server that refuses it, falls back to Wayland.
# The server knows one cookie, which the demo does not have.
mkfifo "$work/display"
xauth -q -f "$work/cookie" add :0 . "$(od -An -N16 -tx1 /dev/urandom | tr -d ' \n')" 2>/dev/null
Xvfb -displayfd 3 -auth "$work/cookie" -nolisten tcp 3>"$work/display" 2>/dev/null &
pids+=($!)
read -r -t 20 number <"$work/display"
screenshot before
XAUTHORITY=/dev/null DISPLAY=:$number "$demo" >"$work/demo.out" 2>&1 &
pids+=($!)
demo_pid=$!
form_shown() { kill -0 "$demo_pid" 2>/dev/null && screenshot now && read -r ww wh wx wy < <(box_of_change now before) && [ "$ww" -ge 300 ]; }
check "the demo refused by its X server opens its form on Wayland" wait_until 20 form_shown
check "(the X server refused it)" grep -q 'could not connect to display' "$work/demo.out"

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
