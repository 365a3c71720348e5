# What the end-to-end check scripts share, sourced by them: `check` runs one
# check and counts it as passed or failed (in $passed and $failed), `wait_until`
# waits on a condition with a time-out.

passed=0
failed=0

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
