#!/usr/bin/env bash
# Every CTest name reads as words: no parameter printed as the bytes of its memory (with pointer
# values in them), no "# GetParam() = ..." tail, nothing beyond a readable length.
# usage: test_names_test.sh BUILD-DIR
set -u
. "$(dirname "$0")/../../cli/tests/check.bash"
names=$(ctest --test-dir "$1" -N | sed -n 's/^ *Test *#[0-9]*: //p')
check "tests listed" yes "$([ -n "$names" ] && echo yes || echo no)"
check "names without a printed parameter" "" "$(grep -E '#|GetParam|byte object' <<<"$names")"
check "names of at most 160 characters" "" "$(awk 'length($0) > 160' <<<"$names")"
exit $((failures > 0))
