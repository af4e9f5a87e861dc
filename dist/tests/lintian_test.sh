#!/usr/bin/env bash
# lintian on the package that package_test.sh made: no finding of severity error. Skipped
# (exit 77) where lintian is not installed (scripts/install-deps.sh --release-checks adds it).
# usage: lintian_test.sh BUILD-DIR
command -v lintian >/dev/null || { echo "lintian is not installed"; exit 77; }
deb=$(ls "$1"/package/*.deb)
lintian --fail-on error --no-tag-display-limit "$deb"
