#!/usr/bin/env bash
# scripts/run on a display, in a copy of the tree whose build and program are stand-ins (the program
# notes its environment): a private profile in build/run/profile unless --my-profile, said either way,
# the compositor's socket still found, and a missing path named before anything is built.
# Usage: run_profile.sh SOURCE-DIR
set -uo pipefail
source_dir=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
tree=$work/tree bin=$work/bin
mkdir -p "$tree/scripts" "$tree/build/run/src/app" "$bin"
cp "$source_dir/scripts/run" "$tree/scripts/run"
printf '#!/bin/sh\n' >"$tree/scripts/deps"
printf '#!/bin/sh\necho built >>"%s/built"\n' "$work" >"$bin/cmake"
printf '#!/bin/sh\nenv >"%s/env"\necho "$@" >"%s/args"\n' "$work" "$work" >"$tree/build/run/src/app/orvanel"
chmod +x "$tree/scripts/deps" "$bin/cmake" "$tree/build/run/src/app/orvanel"
fail() { echo "run_profile: $*" >&2; exit 1; }
run() {  # run ARGS...: scripts/run on a Wayland display with the user's own folders
  rm -f "$work/env" "$work/args"
  env -u ORVANEL_REGISTRY -u XDG_CACHE_HOME PATH="$bin:/usr/bin:/bin" HOME="$work/home" DISPLAY= WAYLAND_DISPLAY=wayland-0 XDG_RUNTIME_DIR=/run/user/1000 \
    XDG_CONFIG_HOME="$work/home/.config" XDG_DATA_HOME="$work/home/.local/share" \
    bash "$tree/scripts/run" "$@" 2>&1
}
value() { sed -n "s/^$1=//p" "$work/env"; }

out=$(run "$tree/pic.jpg") && fail "a missing path was taken: $out"
[[ $out == *"$tree/pic.jpg does not exist"* ]] || fail "a missing path: $out"
[ ! -e "$work/built" ] || fail "a missing path was built for"

touch "$tree/pic.jpg"
out=$(run "$tree/pic.jpg") || fail "private profile: $out"
[[ $out == *"private profile in build/run/profile"* ]] || fail "the private profile is not said: $out"
profile=$tree/build/run/profile
[ "$(value XDG_CONFIG_HOME)" = "$profile/config" ] && [ "$(value XDG_DATA_HOME)" = "$profile/data" ] &&
  [ "$(value XDG_CACHE_HOME)" = "$profile/cache" ] && [ "$(value XDG_RUNTIME_DIR)" = "$profile/run" ] &&
  [ "$(value ORVANEL_REGISTRY)" = "$profile/config/orvanel/registry.reg" ] || fail "private profile: $(cat "$work/env")"
[ "$(value WAYLAND_DISPLAY)" = /run/user/1000/wayland-0 ] || fail "the compositor: $(value WAYLAND_DISPLAY)"
[ "$(stat -c %a "$profile/run")" = 700 ] || fail "the runtime folder is $(stat -c %a "$profile/run")"
[ "$(cat "$work/args")" = "$tree/pic.jpg" ] || fail "the program got: $(cat "$work/args")"

out=$(run --my-profile "$tree/pic.jpg") || fail "--my-profile: $out"
[[ $out == *"your own profile"* ]] || fail "--my-profile is not said: $out"
[ "$(value XDG_CONFIG_HOME)" = "$work/home/.config" ] && [ "$(value XDG_RUNTIME_DIR)" = /run/user/1000 ] &&
  [ -z "$(value ORVANEL_REGISTRY)" ] || fail "--my-profile: $(cat "$work/env")"
echo "run_profile: ok"
