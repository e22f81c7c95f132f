#!/usr/bin/env bash
# The Windows program under Wine against the Linux build's, run for run:
# seeded demo traces byte for byte (the game's rules must not hang on
# floating point, random helpers, integer sizes or sort order), frame
# files, and the headless runner's refusals: the same one-line message and
# exit status for a bad keys file (a Windows path shown as typed), a bad
# frames folder and a standard output that cannot be written; the version
# the program and its manifest give.
#   tests/windows/cross_check.sh LINUX_VANTOR WINE_RUN VANTOR_EXE [TICKS]
set -euo pipefail
linux=$1
wine_run=$2
exe=$3
ticks=${4:-20000}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
failed=0
fail() {
  echo "FAIL: $*"
  failed=1
}
win() { "$wine_run" "$exe" "$@"; }

for seed in 1 2 3; do
  "$linux" --headless --ticks "$ticks" --seed "$seed" --demo --trace > "linux-$seed.trace"
  win --headless --ticks "$ticks" --seed "$seed" --demo --trace > "windows-$seed.trace"
  if cmp "linux-$seed.trace" "windows-$seed.trace"; then
    echo "seed $seed: $(wc -l < "linux-$seed.trace") trace lines identical"
  else
    fail "seed $seed: the traces differ"
  fi
done

echo "Version"
version=$("$linux" --version)
[ "$(win --version | tr -d '\r')" = "$version" ] || fail "the Windows program says $(win --version)"
# The system reads the manifest's assembly version; it is the program's, with a fourth 0.
identity=$(grep -ao '<assemblyIdentity [^>]*>' "$exe" | head -1)
case $identity in
  *" version=\"${version#vantor }.0\""*) echo "  $version, manifest $identity" ;;
  *) fail "the manifest's identity for $version: '$identity'" ;;
esac

echo "Frame files"
"$linux" --headless --ticks 600 --seed 4 --demo --frames linux-frames --frame-every 300 > /dev/null
win --headless --ticks 600 --seed 4 --demo --frames windows-frames --frame-every 300 > /dev/null
diff -r linux-frames windows-frames > /dev/null || fail "the frame files differ"
[ "$(ls windows-frames)" = "$(printf 'frame_000300.bmp\nframe_000600.bmp')" ] ||
  fail "frames written: $(ls -A windows-frames | tr '\n' ' ')"

# Leftover part files of a run killed outright are cleared by the next run.
: > windows-frames/.frame_000001.bmp.999999.part
win --headless --ticks 1 --frames windows-frames > /dev/null
[ ! -e windows-frames/.frame_000001.bmp.999999.part ] || fail "a dead run's part file stays"

echo "Refusals: one line, the same words and status"
mkdir folder
printf '5 Space down\n' > keys.txt
printf '5 Nokey down\n' > badkeys.txt
: > plain
cases=(
  "--headless --ticks 3 --keys missing.txt"
  '--headless --ticks 3 --keys C:\nowhere\x.keys'
  "--headless --ticks 3 --keys folder"
  "--headless --ticks 3 --keys badkeys.txt"
  "--headless --ticks 3 --frames plain"
  "--headless --ticks 3 --frames plain/below"
  "--headless --ticks x"
  "--bogus"
)
for c in "${cases[@]}"; do
  # shellcheck disable=SC2086
  lstatus=0 && "$linux" $c > /dev/null 2> linux.err || lstatus=$?
  # shellcheck disable=SC2086
  wstatus=0 && win $c > /dev/null 2> windows.err || wstatus=$?
  if [ "$lstatus" != "$wstatus" ] || ! diff <(tr -d '\r' < linux.err) <(tr -d '\r' < windows.err) > /dev/null; then
    fail "$c: Linux $lstatus '$(cat linux.err)', Windows $wstatus '$(cat windows.err)'"
  else
    echo "  $c: $lstatus $(head -c 90 linux.err | head -1)"
  fi
done
# A full disk under standard output.
lstatus=0 && "$linux" --headless --ticks 3 --trace > /dev/full 2> linux.err || lstatus=$?
wstatus=0 && win --headless --ticks 3 --trace > /dev/full 2> windows.err || wstatus=$?
if [ "$lstatus" != "$wstatus" ] || ! diff <(tr -d '\r' < linux.err) <(tr -d '\r' < windows.err) > /dev/null; then
  fail "standard output full: Linux $lstatus '$(cat linux.err)', Windows $wstatus '$(cat windows.err)'"
else
  echo "  standard output full: $lstatus $(cat linux.err)"
fi
# The keys file read from a pipe, as "-".
printf '5 Space down\n9 Space up\n' | "$linux" --headless --ticks 20 --seed 2 --keys - > linux.state
printf '5 Space down\n9 Space up\n' | win --headless --ticks 20 --seed 2 --keys - > windows.state
cmp -s linux.state windows.state || fail "the keys from standard input play differently"

[ "$failed" -eq 0 ] || exit 1
echo "cross check passed"
