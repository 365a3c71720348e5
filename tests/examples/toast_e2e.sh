#!/usr/bin/env bash
# End-to-end check of the toast example (examples/toast) on a virtual X display,
# with or without a window manager: run it through scripts/virtual-display. The
# program is driven with real input events (xdotool); windows are found by their
# titles ("Toast N" for the toasts) and every map, unmap and move of the screen's
# top-level windows is recorded by watch-new-windows. Every wait is on a
# condition with a time-out.
#
#   virtual-display [--wm NAME] -- toast_e2e.sh EXAMPLE WATCH-NEW-WINDOWS CLOSE-WINDOW
set -uo pipefail

example=$1
watch_new_windows=$2
close_window=$3

work=$(mktemp -d)
example_pid=
watcher_pid=

cleanup() {
    [ -n "$example_pid" ] && kill "$example_pid" 2>/dev/null && wait "$example_pid" 2>/dev/null
    [ -n "$watcher_pid" ] && kill "$watcher_pid" 2>/dev/null && wait "$watcher_pid" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

source "$(dirname "${BASH_SOURCE[0]}")/../e2e-checks.sh"

source "$(dirname "${BASH_SOURCE[0]}")/example-windows.sh"

# The work area (the screen less the window manager's panels): _NET_WORKAREA,
# else the whole screen.
work_area() {
    local area
    area=$(xprop -root _NET_WORKAREA 2>/dev/null | sed -n 's/^_NET_WORKAREA.*= *//p' |
        awk -F', *' '{print $1, $2, $3, $4}')
    if [ -n "$area" ]; then
        echo "$area"
    else
        xdotool getdisplaygeometry | awk '{print 0, 0, $1, $2}'
    fi
}
read -r area_x area_y area_width area_height < <(work_area)
area_right=$((area_x + area_width))
area_bottom=$((area_y + area_height))
margin=12
spacing=8

"$watch_new_windows" 60000 >"$work/moves" &
watcher_pid=$!
wait_until 10 grep -q '^ready$' "$work/moves" || { echo "FAILED: the watcher did not start"; exit 1; }

"$example" >"$work/out" 2>"$work/err" &
example_pid=$!
wait_until 20 window_named 'htmlpopup toast example' >/dev/null || {
    echo "FAILED: the example's window did not appear"
    cat "$work/err"
    exit 1
}
button=$(window_named 'htmlpopup toast example')
read -r bx by bw bh < <(geometry "$button")
click_button() { xdotool mousemove $((bx + bw / 2)) $((by + bh / 2)) click 1; }

# The place a toast comes to rest in: right-aligned, with its bottom at BOTTOM.
# Its size is read anew each time, as the window may still be taking it.
rests_at() {  # rests_at BOTTOM, for the window $id -> sets x, y, w, h
    read -r x y w h < <(geometry "$id")
    [ -n "$h" ] && [ "$x" = $((area_right - margin - w)) ] && [ "$y" = $(($1 - h)) ]
}
expect_resting() {  # expect_resting NAME BOTTOM -> sets id, x, y, w, h
    id=$(window_named "$1")
    wait_until 10 rests_at "$2" && return
    echo "  $1 is at $x,$y ${w}x$h; its bottom should be at $2, its right at $((area_right - margin))"
    return 1
}

echo "work area $area_x,$area_y ${area_width}x$area_height; button at $bx,$by"

# A toast appears at the bottom right and slides up from the work area's bottom.
# The mouse then waits just inside the place where it comes to rest, so the toast
# arrives under it and holds its time-out however slowly the checks below run (a
# sanitized build on a busy machine may take seconds for them).
click_button
xdotool mousemove $((area_right - margin - 20)) $((area_bottom - margin - 9))
check "toast 1 is shown" wait_until 10 window_named 'Toast 1'
check "toast 1 comes to rest at the bottom right of the work area" \
    expect_resting 'Toast 1' $((area_bottom - margin))
toast1=$id
t1_x=$x
t1_y=$y
# The mouse rests on toast 1, now on its link, until that is clicked.
xdotool mousemove $((t1_x + 20)) $((t1_y + 9))
check "it is unmanaged (override-redirect)" \
    bash -c "xwininfo -id $toast1 | grep -q 'Override Redirect State: yes'"
check "it is typed as a notification" \
    bash -c "xprop -id $toast1 _NET_WM_WINDOW_TYPE | grep -q _NET_WM_WINDOW_TYPE_NOTIFICATION"
check "showing it left the focus alone" bash -c "[ \"\$(xdotool getwindowfocus)\" != $toast1 ]"
hex1=$(printf '0x%x' "$toast1")
slide=$(awk -v id="$hex1" '$1 == "move" && $2 == id {print $4}' "$work/moves" | uniq)
echo "toast 1 moved through y =" $slide
check "it started at the bottom of the work area" \
    test "$(echo "$slide" | grep -c -x "$area_bottom")" -ge 1
check "it slid up through several places" \
    test "$(echo "$slide" | awk -v b="$area_bottom" -v t="$t1_y" '$1 < b && $1 > t' | wc -l)" -ge 3

# A second toast stacks above the first: the keyboard, still with the program's
# window, presses the button.
xdotool key space
check "toast 2 is shown" wait_until 10 window_named 'Toast 2'
check "toast 2 comes to rest above toast 1" expect_resting 'Toast 2' $((t1_y - spacing))
toast2=$id

# A click on toast 1's link reaches the program, which hides that toast; toast 2
# moves down into its place.
xdotool click 1
check "the link's target reaches the program" wait_until 10 printed 'link toast:1'
check "toast 1 is hidden" wait_until 10 is_gone 'Toast 1'
check "toast 2 moves down to the bottom" expect_resting 'Toast 2' $((area_bottom - margin))

# Away from it, toast 2 hides itself after its four seconds.
xdotool mousemove $((bx + bw / 2)) $((by + bh / 2))
check "toast 2 hides after its time-out" wait_until 15 is_gone 'Toast 2'

# From the keyboard: a click into a toast gives it the focus, Tab frames its link,
# Enter activates it, and the window that had the focus gets it back.
click_button
check "toast 3 is shown" wait_until 10 window_named 'Toast 3'
check "toast 3 comes to rest at the bottom right" expect_resting 'Toast 3' $((area_bottom - margin))
toast3=$id
xdotool mousemove $((x + w - 3)) $((y + h - 3)) click 1
check "a click into toast 3 gives it the keyboard focus" wait_until 10 has_focus "$toast3"
xdotool key Tab Return
check "Tab and Enter activate its link" wait_until 10 printed 'link toast:3'
check "toast 3 is hidden" wait_until 10 is_gone 'Toast 3'
# The keyboard reaches the program's window again: Space presses its button.
xdotool key space
check "the focus is back on the program's window" wait_until 10 window_named 'Toast 4'

"$close_window" "$button"
check "the example ends when its window is closed" wait_until 20 \
    bash -c "! kill -0 $example_pid 2>/dev/null"
status=running
if ! kill -0 "$example_pid" 2>/dev/null; then
    wait "$example_pid"
    status=$?
    example_pid=
fi
check "with status 0" test "$status" = 0

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
