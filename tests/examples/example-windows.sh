# What the examples' end-to-end scripts ask of the X display, sourced by them:
# windows found by their titles, their place and size, the keyboard focus, and
# what the example printed (to "$work/out").

window_named() { xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n1 | grep .; }
is_gone() { ! window_named "$1" >/dev/null; }
# X Y WIDTH HEIGHT of a window, in screen coordinates (xwininfo: xdotool adds
# some window managers' frames twice).
geometry() {
    xwininfo -id "$1" 2>/dev/null | awk '/Absolute upper-left X/{x=$NF} /Absolute upper-left Y/{y=$NF}
        /^ *Width:/{w=$NF} /^ *Height:/{h=$NF} END{print x, y, w, h}'
}
printed() { grep -qx "$1" "$work/out"; }
has_focus() { [ "$(xdotool getwindowfocus 2>/dev/null)" = "$1" ]; }
