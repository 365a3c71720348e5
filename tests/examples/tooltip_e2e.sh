#!/usr/bin/env bash
# End-to-end check of the tool tip example (examples/tooltip) on a virtual X
# display, with or without a window manager: run it through scripts/virtual-display.
# Real input (xdotool): the mouse rests on the "Save" button until the tool tip
# shows below it, goes on into the tool tip and clicks its link, then leaves; Tab
# onto the button shows the tool tip below the button and Escape hides it with
# the keyboard still in the program's window. Every wait is on a condition with a
# time-out.
#
#   virtual-display [--wm NAME] -- tooltip_e2e.sh EXAMPLE CLOSE-WINDOW
set -uo pipefail

example=$1
close_window=$2

work=$(mktemp -d)
example_pid=
cleanup() {
    [ -n "$example_pid" ] && kill "$example_pid" 2>/dev/null && wait "$example_pid" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

source "$(dirname "${BASH_SOURCE[0]}")/../e2e-checks.sh"

source "$(dirname "${BASH_SOURCE[0]}")/example-windows.sh"
at() {  # at X Y, for the tool tip -> sets tx, ty, tw, th
    read -r tx ty tw th < <(geometry "$tip")
    [ "$tx" = "$1" ] && [ "$ty" = "$2" ]
}

"$example" >"$work/out" 2>"$work/err" &
example_pid=$!
wait_until 20 window_named 'htmlpopup tool tip example' >/dev/null || {
    echo "FAILED: the example's window did not appear"
    cat "$work/err"
    exit 1
}
main=$(window_named 'htmlpopup tool tip example')
read -r wx wy ww wh < <(geometry "$main")
# The window's two buttons share its width; "Save" is the right one.
mx=$((wx + ww * 3 / 4))
my=$((wy + wh / 2))
# Qt shows tool tips in the active window only; without a window manager the
# window gets the focus directly.
focus_main() { has_focus "$main" || xdotool windowfocus "$main"; has_focus "$main"; }
check "the program's window has the keyboard" wait_until 10 focus_main

# The mouse rests on the button: after the tool-tip delay the tool tip shows
# below it, and the keyboard stays with the program.
xdotool mousemove "$mx" "$my"
check "the tool tip shows when the mouse rests on the button" wait_until 10 window_named 'Save tool tip'
tip=$(window_named 'Save tool tip')
check "below the mouse, as Qt's tool tips are" wait_until 5 at $((mx + 2)) $((my + 16))
check "it is unmanaged (override-redirect)" \
    bash -c "xwininfo -id $tip | grep -q 'Override Redirect State: yes'"
check "showing it left the focus in the program's window" has_focus "$main"

# On into the tool tip: its link, at its start, is clicked.
xdotool mousemove $((tx + 20)) $((ty + 9))
stays() { ! wait_until 1 is_gone 'Save tool tip'; }
check "it stays while the mouse is on it, past the grace of leaving the button" stays
xdotool click 1
check "its link's target reaches the program" wait_until 10 printed 'link help:save'
check "it is still shown after the click" window_named 'Save tool tip'

# The mouse leaves both: it hides.
xdotool mousemove $((wx + 5)) $((wy + wh + 150))
check "it hides when the mouse has left the button and the tool tip" \
    wait_until 10 is_gone 'Save tool tip'

# From the keyboard: Tab onto the button shows it below the button.
xdotool mousemove 5 5
shown_by_tab() {
    xdotool key Tab
    wait_until 1 window_named 'Save tool tip' >/dev/null
}
check "Tab onto the button shows the tool tip" wait_until 10 shown_by_tab
tip=$(window_named 'Save tool tip')
read -r tx ty tw th < <(geometry "$tip")
check "below the button" test "$ty" -ge "$my"
check "the keyboard stays with the program" has_focus "$main"
xdotool key Escape
check "Escape hides it" wait_until 10 is_gone 'Save tool tip'
check "and leaves the focus where it was" has_focus "$main"

"$close_window" "$main"
check "the example ends when its window is closed" wait_until 20 \
    bash -c "! kill -0 $example_pid 2>/dev/null"

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
