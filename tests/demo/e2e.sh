#!/usr/bin/env bash
# End-to-end checks of the demo program in a real window on a virtual X display,
# with or without a window manager: run it through scripts/virtual-display, which
# starts the display (and the window manager) and sets DISPLAY. The program is
# driven with real input events (xdotool), windows are found by their titles and
# measured with xwininfo, a popup's moves are followed event by event
# (watch-window), pixels are read from screenshots (ImageMagick). Anchors are found
# by their pure blue pixels. A stand-in "xdg-open", first on PATH, records what the
# program asks the desktop to open. Every wait is on a condition with a time-out.
# Every case ends by closing the form as a window manager would and expects the
# program to end with status 0.
#
#   virtual-display [--wm NAME] -- e2e.sh CASE DEMO CLOSE-WINDOW WATCH-WINDOW
#
# CASE: show, rollup, design-anchor, runtime-anchors, runtime-rollup,
# tour, close-variant (DEMO then being the variant whose run-time popup also has
# an anchor "Close").
set -uo pipefail

case_name=$1
demo=$2
close_window=$3
watch_window=$4

work=$(mktemp -d)
demo_pid=

cleanup() {
    [ -n "$demo_pid" ] && kill "$demo_pid" 2>/dev/null && wait "$demo_pid" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

source "$(dirname "${BASH_SOURCE[0]}")/../e2e-checks.sh"

# The desktop's default handler, as the program finds it: first on PATH.
install_opener() {
    mkdir -p "$work/bin"
    cat >"$work/bin/xdg-open" <<OPENER
#!/bin/sh
printf '%s\n' "\$*" >>"$work/opened"
OPENER
    chmod +x "$work/bin/xdg-open"
    touch "$work/opened"
}

start_demo() {
    PATH="$work/bin:$PATH" QT_QPA_PLATFORM=xcb "$demo" >"$work/demo.log" 2>&1 &
    demo_pid=$!
    wait_until 20 form_ready || { echo "the form did not appear"; cat "$work/demo.log"; exit 1; }
    form=$(form_id)
    read -r form_x form_y form_w form_h <<<"$(geometry "$form")"
}

form_id() { xdotool search --onlyvisible --name '^HTML popup demo$' 2>/dev/null | head -n1 | grep .; }
# Shown, and under a window manager framed, with the frame's corner at its place.
form_ready() {
    local id
    id=$(form_id) || return 1
    [ "$HTMLPOPUP_WM" = none ] && return 0
    ! has_root_parent "$id" && [ "$(outer_geometry "$id" | cut -d' ' -f1-2)" = "354 123" ]
}

# The ids of the shown windows titled exactly NAME.
shown_windows() { xdotool search --onlyvisible --name "^$1\$" 2>/dev/null; }
shown_count() { shown_windows "$1" | grep -c . ; }
is_shown_count() { [ "$(shown_count "$1")" -eq "$2" ]; }

geometry() {  # x y width height of window ID, its frame left out
    xwininfo -id "$1" | awk '/Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF}
        /^ +Width:/ {w=$NF} /^ +Height:/ {h=$NF} END {print x, y, w, h}'
}

# The window as the user sees it: with the frame the window manager reports
# (left, right, top, bottom), when it has one.
outer_geometry() {
    local x y w h l r t b
    read -r x y w h <<<"$(geometry "$1")"
    read -r l r t b < <(xprop -id "$1" _NET_FRAME_EXTENTS 2>/dev/null | grep -o '[0-9, ]*$' | tr -d ,)
    echo $((x - ${l:-0})) $((y - ${t:-0})) $((w + ${l:-0} + ${r:-0})) $((h + ${t:-0} + ${b:-0}))
}
form_outer_is() { [ "$(outer_geometry "$form")" = "$*" ]; }

# Not put into a frame: the window's parent is the screen's root window.
has_root_parent() {
    xwininfo -tree -id "$1" | awk '/Root window id:/ {r=$4} /Parent window id:/ {p=$4} END {exit r != p}'
}
# Not framed and not among the windows the window manager lists (as taskbars do).
is_unmanaged() {
    has_root_parent "$1" && ! xprop -root _NET_CLIENT_LIST 2>/dev/null | grep -qiw "$(printf '0x%x' "$1")"
}

# True when the one shown window titled NAME has the geometry X Y W H.
has_geometry() {
    local name=$1 expected="$2 $3 $4 $5" ids
    ids=$(shown_windows "$name")
    [ "$(grep -c . <<<"$ids")" -eq 1 ] && [ "$(geometry "$ids")" = "$expected" ]
}

has_focus() { [ "$(xdotool getwindowfocus 2>/dev/null)" = "$1" ]; }
form_has_focus() { has_focus "$form"; }

# The bottom right corner of the work area: the screen without the window
# manager's panels.
work_area_corner() {
    local area
    area=$(xprop -root _NET_WORKAREA 2>/dev/null | grep -o '[0-9, ]*$')
    if [ -n "$area" ]; then
        awk -F', *' '{print $1 + $3, $2 + $4}' <<<"$area"
    else
        xdotool getdisplaygeometry
    fi
}

# Moves the pointer there and waits until it is there (xdotool would wait for a
# move that is not needed).
move_pointer() {
    [ "$(xdotool getmouselocation | cut -d' ' -f1-2)" = "x:$1 y:$2" ] || xdotool mousemove --sync "$1" "$2"
}
click_at() { move_pointer "$1" "$2" && xdotool click 1; }

# The buttons by group (left, right) and row (show, rollup, hide): placed as the
# design places them, within the form measured on screen.
click_button() {
    local x y
    case $1 in left) x=$((form_x + 16 + 16 + 64)) ;; right) x=$((form_x + 184 + 8 + 64)) ;; esac
    case $2 in show) y=24 ;; rollup) y=56 ;; hide) y=88 ;; esac
    click_at "$x" $((form_y + 8 + y + 12))
}

# The program handles its input in order: once a popup of the other group has been
# shown and hidden again, every click before has been handled.
handled_so_far() {  # handled_so_far GROUP POPUP-TITLE
    click_button "$1" show
    wait_until 10 is_shown_count "$2" 1 || return 1
    click_button "$1" hide
    wait_until 10 is_shown_count "$2" 0
}

screenshot() { import -window root "$work/screen.png"; }
pixel() { convert "$work/screen.png" -format "%[hex:p{$1,$2}]" info:; }
pixel_is() { [ "$(pixel "$1" "$2")" = "$3" ]; }

# The anchors in the rectangle X Y W H of the last screenshot: one "x y" line per
# run of rows holding pure blue pixels, the middle of its pixels, top to bottom.
anchors_in() {
    convert "$work/screen.png" -crop "$3x$4+$1+$2" +repage txt:- |
        awk -F'[,: ]+' -v ox="$1" -v oy="$2" '
            /#0000FF/ {
                if (n > 0 && $2 > last + 3) { print int(sx / n) + ox, int(sy / n) + oy; n = sx = sy = 0 }
                n++; sx += $1; sy += $2; last = $2
            }
            END { if (n > 0) print int(sx / n) + ox, int(sy / n) + oy }'
}

# The number of pure blue pixels on screen in the rectangle X Y W H, now.
blue_pixels() {
    import -window root -crop "$3x$4+$1+$2" +repage -depth 8 txt:- | grep -c "#0000FF"
}
blue_pixels_are() { [ "$(blue_pixels "$1" "$2" "$3" "$4")" "$5" "$6" ]; }

opened_is() { [ "$(cat "$work/opened")" = "$1" ]; }

# Closes the form with the window manager's request; the program must end with 0.
close_form_and_check_exit() {
    "$close_window" "$form"
    if wait_until 20 sh -c "! kill -0 $demo_pid 2>/dev/null"; then
        wait "$demo_pid"
        local status=$?
        demo_pid=
        check "closing the form ends the program with status 0 (got $status)" [ "$status" -eq 0 ]
    else
        check "closing the form ends the program" false
    fi
}

# --- the cases ---------------------------------------------------------------

case_show() {
    check "the form is at 354, 123, 359 x 189, frame included" \
        wait_until 10 form_outer_is 354 123 359 189
    click_button left show
    check "Show message: the popup at 200, 200, 150 x 150" \
        wait_until 10 has_geometry HTMLPopup1 200 200 150 150
    local popup
    popup=$(shown_windows HTMLPopup1)
    check "it has no frame and no taskbar entry" is_unmanaged "$popup"
    check "the form keeps the focus" form_has_focus
    click_button left show
    handled_so_far right RuntimePopup
    check "Show message twice: one popup at 200, 200, 150 x 150" has_geometry HTMLPopup1 200 200 150 150
    screenshot
    # The gradient's bands 2, 20 and 37 of 40 (light blue to white) below the text.
    check "gradient band 2 at x 10" pixel_is 210 339 88C2F3
    check "gradient band 20 at x 75" pixel_is 275 339 C0DFF8
    check "gradient band 37 at x 140" pixel_is 340 339 F6FAFE
    check "frame: raised white outer edge" pixel_is 200 200 FFFFFF
    check "frame: grey outer edge on the right" pixel_is 349 275 808080
    check "frame: band in the button face colour" pixel_is 203 275 "$(pixel $((form_x + 5)) $((form_y + form_h - 5)))"
    check "frame: sunken grey inner edge" pixel_is 208 275 808080
    check "the icon is drawn in the text's first line" [ "$(pixel 222 222)" != "$(pixel 222 339)" ]
    click_button left hide
    check "Hide message hides it" wait_until 10 is_shown_count HTMLPopup1 0
    check "the form still has the focus" form_has_focus
}

# Every step of the slide as the X server makes it: the window is shown with its
# top on the work area's bottom edge and rises 20 pixels a step (the last one 10)
# until its bottom is there; Show message afterwards puts its top back on that edge.
case_rollup() {
    local right bottom
    read -r right bottom <<<"$(work_area_corner)"
    # Shown once first, so that its window (titled after its first show) can be
    # followed from the start of the roll-up.
    click_button left show
    wait_until 10 has_geometry HTMLPopup1 200 200 150 150
    local popup watcher
    popup=$(shown_windows HTMLPopup1)
    "$watch_window" "$popup" $((bottom - 150)) 15000 >"$work/moves" &
    watcher=$!
    wait_until 10 grep -q ready "$work/moves"
    click_button left rollup
    wait "$watcher"
    local x=$((right - 170)) expected="unmap" t
    for t in 0 20 40 60 80 100 120 140; do
        expected="$expected move $x $((bottom - t))"
        [ "$t" -eq 0 ] && expected="$expected map"
    done
    expected="$expected move $x $((bottom - 150))"
    local seen
    seen=$(awk '/^(move|map|unmap)/ { line = ($1 == "move") ? $1 " " $2 " " $3 : $1
                                      if (line != last) printf " %s", line; last = line }' "$work/moves")
    check "Rollup message: shown with its top on the work area's bottom ($bottom), then up 20 a step" \
        [ "${seen# }" = "$expected" ]
    [ "${seen# }" = "$expected" ] || echo "  seen:    ${seen# }"$'\n'"  expected: $expected"
    check "it ends at the bottom right of the work area, 150 x 150" \
        has_geometry HTMLPopup1 "$x" $((bottom - 150)) 150 150
    check "it has no frame and no taskbar entry" is_unmanaged "$popup"
    check "the form keeps the focus" form_has_focus
    click_button left show
    check "Show message afterwards: the popup's top at the work area's bottom" \
        wait_until 10 has_geometry HTMLPopup1 "$x" "$bottom" 150 150
}

# The anchor "here": underlined while the pointer is on it, plain again when the
# pointer leaves the popup straight from it; a click opens its address, hides the
# popup and leaves the form with the focus.
case_design_anchor() {
    click_button left show
    wait_until 10 has_geometry HTMLPopup1 200 200 150 150
    screenshot
    local anchors plain
    anchors=$(anchors_in 200 200 150 150)
    check "one anchor is shown in blue" [ "$(grep -c . <<<"$anchors")" -eq 1 ]
    plain=$(blue_pixels 200 200 150 150)
    move_pointer $anchors
    check "the pointer on it underlines it" wait_until 10 blue_pixels_are 200 200 150 150 -gt "$plain"
    move_pointer 600 600
    check "leaving the popup from it takes the underline away" \
        wait_until 10 blue_pixels_are 200 200 150 150 -eq "$plain"
    click_at $anchors
    check "clicking \"here\" opens its address" \
        wait_until 10 opened_is "https://example.com/htmlpopup/tags.html"
    check "and hides the design-time popup" wait_until 10 is_shown_count HTMLPopup1 0
    check "the form has the focus afterwards" wait_until 10 form_has_focus
}

case_runtime_anchors() {
    click_button right show
    check "Show message: the run-time popup at 100, 100, 200 x 200" \
        wait_until 10 has_geometry RuntimePopup 100 100 200 200
    local first
    first=$(shown_windows RuntimePopup)
    click_button right show
    handled_so_far left HTMLPopup1
    check "Show message again changes nothing" [ "$(shown_windows RuntimePopup)" = "$first" ]
    screenshot
    local anchors
    mapfile -t anchors < <(anchors_in 100 100 200 200)
    check "two anchors are shown in blue" [ "${#anchors[@]}" -eq 2 ]
    click_at ${anchors[0]}
    check "its address is opened" wait_until 10 opened_is "https://example.com/"
    handled_so_far left HTMLPopup1
    check "and the popup stays" [ "$(shown_windows RuntimePopup)" = "$first" ]
    click_at ${anchors[1]}
    check "\"close\" closes it" wait_until 10 is_shown_count RuntimePopup 0
    check "without opening anything" opened_is "https://example.com/"
    click_button right show
    check "Show message works again afterwards" wait_until 10 is_shown_count RuntimePopup 1
    check "with a new popup (the old one was destroyed)" [ "$(shown_windows RuntimePopup)" != "$first" ]
}

case_runtime_rollup() {
    local right bottom
    read -r right bottom <<<"$(work_area_corner)"
    click_button right rollup
    check "Rollup message: the run-time popup ends at the bottom right" \
        wait_until 10 has_geometry RuntimePopup $((right - 20 - 200)) $((bottom - 200)) 200 200
    local first
    first=$(shown_windows RuntimePopup)
    click_button right hide
    check "Hide message hides it" wait_until 10 is_shown_count RuntimePopup 0
    click_button right show
    check "Show message then builds a new one at 100, 100" \
        wait_until 10 has_geometry RuntimePopup 100 100 200 200
    check "(a new popup)" [ "$(shown_windows RuntimePopup)" != "$first" ]
}

case_close_variant() {
    click_button right show
    wait_until 10 has_geometry RuntimePopup 100 100 200 200
    screenshot
    local anchors
    mapfile -t anchors < <(anchors_in 100 100 200 200)
    check "three anchors are shown in blue" [ "${#anchors[@]}" -eq 3 ]
    click_at ${anchors[2]}
    check "an anchor \"Close\" is opened like any address" wait_until 10 opened_is "Close"
    handled_so_far left HTMLPopup1
    check "and the popup stays" is_shown_count RuntimePopup 1
    click_at ${anchors[1]}
    check "\"close\" still closes it" wait_until 10 is_shown_count RuntimePopup 0
}

# Everything once in one run, both popups shown, rolled up and closed before the
# form closes: under the sanitizers this is the run whose exit shows that nothing
# leaked (LeakSanitizer fails the exit status).
case_tour() {
    local right bottom anchors
    read -r right bottom <<<"$(work_area_corner)"
    click_button left show
    check "designed popup shown" wait_until 10 is_shown_count HTMLPopup1 1
    click_button left rollup
    check "and rolled up" wait_until 10 has_geometry HTMLPopup1 $((right - 170)) $((bottom - 150)) 150 150
    click_button left hide
    check "and hidden" wait_until 10 is_shown_count HTMLPopup1 0
    click_button right show
    check "run-time popup shown" wait_until 10 has_geometry RuntimePopup 100 100 200 200
    screenshot
    mapfile -t anchors < <(anchors_in 100 100 200 200)
    click_at ${anchors[1]}
    check "and closed with its anchor" wait_until 10 is_shown_count RuntimePopup 0
    click_button right rollup
    check "a new one rolled up" wait_until 10 has_geometry RuntimePopup $((right - 220)) $((bottom - 200)) 200 200
    click_button right hide
    check "and closed with Hide message" wait_until 10 is_shown_count RuntimePopup 0
    click_button left show
    click_button right show
    check "both shown again as the form closes" wait_until 10 is_shown_count RuntimePopup 1
}

[ -n "${DISPLAY:-}" ] || { echo "e2e.sh: no DISPLAY (run it through scripts/virtual-display)"; exit 2; }
HTMLPOPUP_WM=${HTMLPOPUP_WM:-none}
echo "window manager: $HTMLPOPUP_WM"
install_opener
start_demo
case $case_name in
    show) case_show ;;
    rollup) case_rollup ;;
    design-anchor) case_design_anchor ;;
    runtime-anchors) case_runtime_anchors ;;
    runtime-rollup) case_runtime_rollup ;;
    close-variant) case_close_variant ;;
    tour) case_tour ;;
    *) echo "unknown case $case_name"; exit 2 ;;
esac
close_form_and_check_exit
if [ "$failed" -ne 0 ]; then
    echo "--- the program's output"
    cat "$work/demo.log"
fi
echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
