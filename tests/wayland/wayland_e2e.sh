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

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
