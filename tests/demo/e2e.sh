#!/usr/bin/env bash
# End-to-end checks of the demo program in a real window on a virtual X display
# of its own (Xvfb, 1024 x 768, no window manager, so the work area is the
# screen). The program is driven with real input events (xdotool), windows are
# found by their titles and measured with xwininfo, pixels are read from
# screenshots (ImageMagick). Anchors are found by their pure blue pixels. A
# stand-in "xdg-open", first on PATH, records what the program asks the desktop
# to open. Every case ends by closing the form as a window manager would and
# expects the program to end with status 0.
#
#   e2e.sh CASE DEMO CLOSE-WINDOW
#
# CASE: show, rollup, design-anchor, runtime-anchors, runtime-rollup,
# tour, close-variant (DEMO then being the variant whose run-time popup also has
# an anchor "Close").
set -uo pipefail

case_name=$1
demo=$2
close_window=$3

work=$(mktemp -d)
xvfb_pid=
demo_pid=
passed=0
failed=0

cleanup() {
    [ -n "$demo_pid" ] && kill "$demo_pid" 2>/dev/null
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
    wait 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

check() {  # check DESCRIPTION COMMAND...
    local what=$1
    shift
    if "$@"; then
        echo "ok: $what"
        passed=$((passed + 1))
    else
        echo "FAILED: $what"
        failed=$((failed + 1))
    fi
}

now_ms() { date +%s%3N; }

# Runs COMMAND every 50 ms until it succeeds or TIMEOUT seconds have passed.
wait_until() {  # wait_until TIMEOUT COMMAND...
    local deadline=$(($(now_ms) + $1 * 1000))
    shift
    until "$@"; do
        [ "$(now_ms)" -ge "$deadline" ] && return 1
        sleep 0.05
    done
}

start_display() {
    Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
    xvfb_pid=$!
    wait_until 10 test -s "$work/display" || { echo "Xvfb did not start"; cat "$work/xvfb.log"; exit 1; }
    export DISPLAY=":$(head -n1 "$work/display")"
}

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
    wait_until 20 form_id >/dev/null || { echo "the form did not appear"; cat "$work/demo.log"; exit 1; }
    read -r form_x form_y form_w form_h <<<"$(geometry "$(form_id)")"
}

form_id() { xdotool search --name '^HTML popup demo$' 2>/dev/null | head -n1 | grep .; }

# The ids of the shown windows titled exactly NAME.
shown_windows() { xdotool search --onlyvisible --name "^$1\$" 2>/dev/null; }
shown_count() { shown_windows "$1" | grep -c . ; }
is_shown_count() { [ "$(shown_count "$1")" -eq "$2" ]; }

geometry() {  # x y width height of window ID
    xwininfo -id "$1" | awk '/Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF}
        /^ +Width:/ {w=$NF} /^ +Height:/ {h=$NF} END {print x, y, w, h}'
}

# True when the one shown window titled NAME has the geometry X Y W H.
has_geometry() {
    local name=$1 expected="$2 $3 $4 $5" ids
    ids=$(shown_windows "$name")
    [ "$(grep -c . <<<"$ids")" -eq 1 ] && [ "$(geometry "$ids")" = "$expected" ]
}

click_at() { xdotool mousemove "$1" "$2" sleep 0.1 click 1; }

# The buttons by group (left, right) and row (show, rollup, hide): placed as the
# design places them, within the form measured on screen.
click_button() {
    local x y
    case $1 in left) x=$((form_x + 16 + 16 + 64)) ;; right) x=$((form_x + 184 + 8 + 64)) ;; esac
    case $2 in show) y=24 ;; rollup) y=56 ;; hide) y=88 ;; esac
    click_at "$x" $((form_y + 8 + y + 12))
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

opened_is() { [ "$(cat "$work/opened")" = "$1" ]; }

# Closes the form with the window manager's request; the program must end with 0.
close_form_and_check_exit() {
    "$close_window" "$(form_id)"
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
    check "the form is at 354, 123, 359 x 189" [ "$form_x $form_y $form_w $form_h" = "354 123 359 189" ]
    click_button left show
    wait_until 10 has_geometry HTMLPopup1 200 200 150 150
    click_button left show
    sleep 0.3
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
}

case_rollup() {
    local screen_w screen_h
    read -r screen_w screen_h <<<"$(xdotool getdisplaygeometry)"
    # Shown once first, so that its window (titled after its first show) can be
    # watched while it slides.
    click_button left show
    wait_until 10 has_geometry HTMLPopup1 200 200 150 150
    local id tops=" "
    id=$(shown_windows HTMLPopup1)
    click_button left rollup
    local deadline=$(($(now_ms) + 10000)) top
    while [ "$(now_ms)" -lt "$deadline" ]; do
        read -r _ top _ _ <<<"$(geometry "$id")"
        [[ $tops == *" $top "* ]] || tops="$tops$top "
        [ "$top" -eq $((screen_h - 150)) ] && break
    done
    local intermediate=0 t
    for t in $tops; do
        [ "$t" -lt "$screen_h" ] && [ "$t" -gt $((screen_h - 150)) ] &&
            [ $(((screen_h - t) % 20)) -eq 0 ] && intermediate=$((intermediate + 1))
    done
    check "it slides up 20 pixels a step (tops seen:$tops)" [ "$intermediate" -ge 2 ]
    check "Rollup message: top at the work area's bottom - 150, right edge 20 left of its right end" \
        wait_until 10 has_geometry HTMLPopup1 $((screen_w - 20 - 150)) $((screen_h - 150)) 150 150
    click_button left show
    check "Show message afterwards: the popup's top at the work area's bottom" \
        wait_until 10 has_geometry HTMLPopup1 $((screen_w - 20 - 150)) "$screen_h" 150 150
}

case_design_anchor() {
    click_button left show
    wait_until 10 has_geometry HTMLPopup1 200 200 150 150
    screenshot
    local anchors
    anchors=$(anchors_in 200 200 150 150)
    check "one anchor is shown in blue" [ "$(grep -c . <<<"$anchors")" -eq 1 ]
    click_at $anchors
    check "clicking \"here\" opens its address" \
        wait_until 10 opened_is "https://example.com/htmlpopup/tags.html"
    check "and hides the design-time popup" wait_until 10 is_shown_count HTMLPopup1 0
}

case_runtime_anchors() {
    click_button right show
    check "Show message: the run-time popup at 100, 100, 200 x 200" \
        wait_until 10 has_geometry RuntimePopup 100 100 200 200
    local first
    first=$(shown_windows RuntimePopup)
    click_button right show
    sleep 0.3
    check "Show message again changes nothing" [ "$(shown_windows RuntimePopup)" = "$first" ]
    screenshot
    local anchors
    mapfile -t anchors < <(anchors_in 100 100 200 200)
    check "two anchors are shown in blue" [ "${#anchors[@]}" -eq 2 ]
    click_at ${anchors[0]}
    check "its address is opened" wait_until 10 opened_is "https://example.com/"
    sleep 0.3
    check "and the popup stays" [ "$(shown_windows RuntimePopup)" = "$first" ]
    click_at ${anchors[1]}
    check "\"close\" closes it" wait_until 10 is_shown_count RuntimePopup 0
    check "without opening anything" opened_is "https://example.com/"
    click_button right show
    check "Show message works again afterwards" wait_until 10 is_shown_count RuntimePopup 1
    check "with a new popup (the old one was destroyed)" [ "$(shown_windows RuntimePopup)" != "$first" ]
}

case_runtime_rollup() {
    local screen_w screen_h
    read -r screen_w screen_h <<<"$(xdotool getdisplaygeometry)"
    click_button right rollup
    check "Rollup message: the run-time popup ends at the bottom right" \
        wait_until 10 has_geometry RuntimePopup $((screen_w - 20 - 200)) $((screen_h - 200)) 200 200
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
    sleep 0.3
    check "and the popup stays" is_shown_count RuntimePopup 1
    click_at ${anchors[1]}
    check "\"close\" still closes it" wait_until 10 is_shown_count RuntimePopup 0
}

# Everything once in one run, both popups shown, rolled up and closed before the
# form closes: under the sanitizers this is the run whose exit shows that nothing
# leaked (LeakSanitizer fails the exit status).
case_tour() {
    local screen_w screen_h anchors
    read -r screen_w screen_h <<<"$(xdotool getdisplaygeometry)"
    click_button left show
    check "designed popup shown" wait_until 10 is_shown_count HTMLPopup1 1
    click_button left rollup
    check "and rolled up" wait_until 10 has_geometry HTMLPopup1 $((screen_w - 170)) $((screen_h - 150)) 150 150
    click_button left hide
    check "and hidden" wait_until 10 is_shown_count HTMLPopup1 0
    click_button right show
    check "run-time popup shown" wait_until 10 has_geometry RuntimePopup 100 100 200 200
    screenshot
    mapfile -t anchors < <(anchors_in 100 100 200 200)
    click_at ${anchors[1]}
    check "and closed with its anchor" wait_until 10 is_shown_count RuntimePopup 0
    click_button right rollup
    check "a new one rolled up" wait_until 10 has_geometry RuntimePopup $((screen_w - 220)) $((screen_h - 200)) 200 200
    click_button right hide
    check "and closed with Hide message" wait_until 10 is_shown_count RuntimePopup 0
    click_button left show
    click_button right show
    check "both shown again as the form closes" wait_until 10 is_shown_count RuntimePopup 1
}

start_display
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
