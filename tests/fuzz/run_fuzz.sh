#!/bin/sh
# Runs one fuzz target as given and fails, besides when it fails, when it
# left a scratch file behind: anything in a temporary folder of its own
# ($TMPDIR), or a name carrying its process number in /tmp.
set -u
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
TMPDIR=$scratch "$@" &
pid=$!
wait "$pid"
status=$?
left=$(
  find "$scratch" -mindepth 1 -maxdepth 1
  find /tmp -mindepth 1 -maxdepth 1 -regextype posix-extended \
    -regex "/tmp/(.*[^0-9])?$pid([^0-9].*)?" 2> /dev/null
)
if [ -n "$left" ]; then
  echo "FAIL: the fuzz target left files behind:"
  echo "$left"
  echo "$left" | while IFS= read -r f; do rm -rf -- "$f"; done
  exit 1
fi
exit "$status"
