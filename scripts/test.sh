#!/usr/bin/env bash
# Installs what is needed, then builds and runs every test: the format check, the plain build,
# the AddressSanitizer + UndefinedBehaviorSanitizer build, the ThreadSanitizer build of the
# threaded tests and the fuzz targets (a bounded number of runs each).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
jobs=$(nproc)

"$top/scripts/install-deps.sh"

export QT_QPA_PLATFORM=offscreen

step() { printf '\n=== %s ===\n' "$*"; }

run_ctest() {
    local dir=$1
    shift
    (cd "$dir" && ctest --output-on-failure --no-tests=ignore -j "$jobs" "$@")
}

step "format check"
"$top/scripts/format-check.sh"

step "plain build and tests"
"$top/scripts/build.sh" plain
run_ctest "$top/build/plain"

# Run as root, the serial tests also run as an ordinary user, who may look into no other
# user's processes: the look for a device's holders takes another path then.
serial_tests="$top/build/plain/tests/serial/serial_tests"
if [ "$(id -u)" -eq 0 ] && command -v runuser >/dev/null; then
    if (cd / && runuser -u nobody -- test -x "$serial_tests"); then
        step "serial tests as an ordinary user"
        (cd / && runuser -u nobody -- "$serial_tests" --gtest_brief=1)
    else
        step "serial tests as an ordinary user: skipped, the build is not reachable for nobody"
    fi
fi

step "address and undefined-behaviour sanitizers"
"$top/scripts/build.sh" asan
ASAN_OPTIONS=detect_leaks=1:abort_on_error=0 \
    LSAN_OPTIONS="suppressions=$top/tests/lsan.supp:print_suppressions=0" \
    UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    run_ctest "$top/build/asan"

step "thread sanitizer"
"$top/scripts/build.sh" tsan --target tsan-tests
TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1" run_ctest "$top/build/tsan" -L tsan

step "fuzz targets"
"$top/scripts/build.sh" fuzz --target fuzz-targets
run_ctest "$top/build/fuzz" -L fuzz

step "all tests passed"
