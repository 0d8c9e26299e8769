# skip.sh — how a test that cannot run here says so, for any test driver (bash, sourced).
#
#   e2e_skip MESSAGE     prints "SKIPPED: MESSAGE" and ends the test with status 77, which CTest counts
#                        as skipped (SKIP_RETURN_CODE). MESSAGE names the command that makes what is
#                        missing (make windows, make web, bash scripts/deps.sh e2e ...). Under make test,
#                        which sets PISICA_NO_SKIP, the test fails instead: there every test must run.
#   e2e_need TOOL...     skips unless every TOOL is on the PATH; the message names the group of
#                        scripts/deps.sh that installs them: E2E_DEPS (default e2e)

e2e_skip() {
    if [ -n "${PISICA_NO_SKIP:-}" ]; then
        echo "FAIL: $* (make test runs every test: it does not skip)"
        exit 1
    fi
    echo "SKIPPED: $*"
    exit 77
}

e2e_need() {
    local missing=() c
    for c in "$@"; do command -v "$c" >/dev/null 2>&1 || missing+=("$c"); done
    [ ${#missing[@]} -eq 0 ] ||
        e2e_skip "no ${missing[*]} here: bash scripts/deps.sh ${E2E_DEPS:-e2e} installs it (make test does)"
}
