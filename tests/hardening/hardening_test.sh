#!/usr/bin/env bash
# Looks into built programs for the marks the hardening flags leave (see
# cmake/Hardening.cmake), so that a flag lost on the way to the compiler or
# linker is noticed:
#   ELF: position independent, full RELRO (GNU_RELRO and BIND_NOW), no
#        executable stack, the stack protector's and _FORTIFY_SOURCE's
#        checked functions imported, and on x86-64 main beginning with
#        endbr64 (-fcf-protection); in the program given with
#        --large-frame, whose main has a frame larger than a page, the
#        stack clash probes (not every program has such a frame), and its
#        overlong copy stopped.
#   PE:  relocatable at a high-entropy address with no executable data
#        (DllCharacteristics), libssp's stack protector and checked copies
#        linked in.
#   hardening_test.sh OBJDUMP [--large-frame PROGRAM] PROGRAM...
# with the objdump of the programs' target (the MinGW one for .exe files);
# ELF files are read with readelf.
set -euo pipefail
objdump=$1
shift
large_frame=""
if [ "${1:-}" = --large-frame ]; then
  large_frame=$2
  shift 2
  set -- "$large_frame" "$@"
fi
failed=0
fail() {
  echo "FAIL: $*"
  failed=1
}

check_elf() {
  local p=$1 dynamic segments dynsyms
  dynamic=$(readelf -dW "$p")
  segments=$(readelf -lW "$p")
  dynsyms=$(readelf --dyn-syms -W "$p")
  grep -Eq '\(FLAGS_1\) .*\bPIE\b' <<< "$dynamic" || fail "$p: not a position-independent program"
  grep -Eq '^ +GNU_RELRO ' <<< "$segments" || fail "$p: no GNU_RELRO segment"
  grep -Eq '\(FLAGS\) .*\bBIND_NOW\b|\(FLAGS_1\) .*\bNOW\b' <<< "$dynamic" ||
    fail "$p: no BIND_NOW (lazy binding leaves the GOT writable)"
  grep -Eq '^ +GNU_STACK .* RW +0x' <<< "$segments" || fail "$p: the stack is executable or unmarked"
  grep -Eq ' __stack_chk_fail\b' <<< "$dynsyms" || fail "$p: no stack protector (__stack_chk_fail)"
  # __stack_chk_fail ends in _fail, not _chk.
  grep -Eq ' __[a-z_]+_chk\b' <<< "$dynsyms" ||
    fail "$p: no _FORTIFY_SOURCE checked functions (__*_chk)"
  local code
  code=$("$objdump" -d --no-show-raw-insn "$p")
  if [ "$p" = "$large_frame" ]; then
    # Such a frame is entered by touching each page of it.
    grep -Eq 'orq? +\$0x0,\(%rsp\)' <<< "$code" || fail "$p: no stack clash probes"
    local out status=0
    out=$(ulimit -c 0 && "$p" "$(head -c 20000 /dev/zero | tr '\0' x)" 2>&1) || status=$?
    [ $status -eq 134 ] && [[ $out == *"buffer overflow detected"* ]] ||
      fail "$p: an overlong copy was not stopped (status $status: ${out:0:60})"
  fi
  if grep -q 'X86-64' <<< "$(readelf -hW "$p")"; then
    [[ $(grep -A1 '<main>:$' <<< "$code") == *endbr64* ]] ||
      fail "$p: main does not begin with endbr64 (no -fcf-protection)"
  fi
}

check_pe() {
  local p=$1 headers syms flags
  headers=$("$objdump" -p "$p")
  syms=$("$objdump" -t "$p")
  flags=$(awk '/^DllCharacteristics/ { print $2; exit }' <<< "$headers")
  [ -n "$flags" ] || fail "$p: no DllCharacteristics"
  # HIGH_ENTROPY_VA 0x20, DYNAMIC_BASE 0x40, NX_COMPAT 0x100.
  local bit name
  for bit in 0x20:HIGH_ENTROPY_VA 0x40:DYNAMIC_BASE 0x100:NX_COMPAT; do
    name=${bit#*:}
    (((0x$flags & ${bit%%:*}) != 0)) || fail "$p: DllCharacteristics 0x$flags lacks $name"
  done
  grep -q 'No symbols' <<< "$syms" && fail "$p: stripped, nothing to look for"
  grep -Eq ' __stack_chk_fail$' <<< "$syms" || fail "$p: no stack protector (__stack_chk_fail)"
  grep -Eq ' __(memcpy|memmove|memset|strcpy|strcat)_chk$' <<< "$syms" ||
    fail "$p: no _FORTIFY_SOURCE checked functions (__*_chk)"
}

for p in "$@"; do
  case $("$objdump" -f "$p" | awk '/file format/ { print $NF }') in
    elf*) check_elf "$p" ;;
    pe*) check_pe "$p" ;;
    *) fail "$p: neither ELF nor PE" ;;
  esac
  echo "$p: looked into"
done
exit $failed
