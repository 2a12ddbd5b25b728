#!/usr/bin/env bash
# scripts/deps as a user whose sudo asks for a password, with every package missing (stand-ins for id,
# dpkg-query, sudo and apt-get): with a terminal it lets sudo ask and install, without one it says what to
# run and installs nothing.
# Usage: deps_sudo.sh SOURCE-DIR
set -uo pipefail
source_dir=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
bin=$work/bin
mkdir -p "$bin"
stand_in() {  # stand_in NAME BODY
  printf '#!/bin/sh\n%s\n' "$2" >"$bin/$1"
  chmod +x "$bin/$1"
}
stand_in id 'echo 1000'
stand_in dpkg-query 'exit 1'
# A sudo that needs a password: -n fails; otherwise it "asks" and runs nothing but notes the command.
stand_in sudo "[ \"\$1\" = -n ] && exit 1; echo \"\$*\" >>'$work/sudo.log'"
stand_in apt-get "echo \"apt-get \$*\" >>'$work/direct.log'"
fail() { echo "deps_sudo: $*" >&2; exit 1; }

out=$(PATH=$bin:/usr/bin:/bin bash "$source_dir/scripts/deps" </dev/null 2>&1) && fail "without a terminal it succeeded: $out"
[[ $out == *"run: sudo scripts/deps"* ]] || fail "without a terminal it said: $out"
[ ! -e "$work/sudo.log" ] && [ ! -e "$work/direct.log" ] || fail "without a terminal it ran something"

# script(1) gives the run a terminal.
PATH=$bin:/usr/bin:/bin script -qec "bash '$source_dir/scripts/deps'" /dev/null >"$work/tty.out" 2>&1 ||
  fail "with a terminal it failed: $(cat "$work/tty.out")"
grep -q '^apt-get update' "$work/sudo.log" && grep -q '^apt-get install .*qt6-base-dev' "$work/sudo.log" ||
  fail "with a terminal sudo ran: $(cat "$work/sudo.log" 2>/dev/null)"
[ ! -e "$work/direct.log" ] || fail "apt-get ran without sudo"
echo "deps_sudo: ok"
