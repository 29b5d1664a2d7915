#!/usr/bin/env bash
# Builds and tests the project on bare Debian machines. For each release, in
# a minbase chroot made by debootstrap (cached between runs) and with each
# compiler: the README's two commands as a new user runs them (play.sh, a
# whole game typed at an 80x25 terminal; test.sh), then the .deb
# (package.sh, lintian with no warning). The .deb is then installed into a
# second clean chroot of the same release, which plays a whole game with
# the installed programs and converts the installed sample caller.
# Usage: distros.sh [RELEASE ...]   (default: bookworm trixie)
# Settings: DISTROS_COMPILERS (default "gcc clang"), DISTROS_CACHE (the
# debootstrapped bases, default /var/cache/tumbla-distros), DISTROS_WORK
# (the chroots and logs, default build/distros), DISTROS_MIRROR (debootstrap's
# mirror, default its own). Runs as root (chroot, mounts); it tests the
# committed HEAD, cloned into each chroot.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
here=$root/scripts/distros
# shellcheck source=distros/terminal.sh
. "$here/terminal.sh"
[ "$(id -u)" = 0 ] || { echo "distros.sh: run it as root (chroot and mounts need root)" >&2; exit 1; }
releases=("$@")
[ ${#releases[@]} -gt 0 ] || releases=(bookworm trixie)
read -r -a compilers <<<"${DISTROS_COMPILERS:-gcc clang}"
cache=${DISTROS_CACHE:-/var/cache/tumbla-distros}
work=${DISTROS_WORK:-$root/build/distros}
commit=$(git -C "$root" rev-parse HEAD)

host_needs=()
for tool in debootstrap:debootstrap tmux:tmux unshare:util-linux; do
  command -v "${tool%%:*}" >/dev/null || host_needs+=("${tool#*:}")
done
if [ ${#host_needs[@]} -gt 0 ]; then
  DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${host_needs[@]}"
fi

# The release's minbase, debootstrapped once; no daemon starts inside it.
base() {
  local release=$1
  [ -x "$cache/$release/usr/bin/apt-get" ] && return 0
  mkdir -p "$cache"
  rm -rf "$cache/$release.new"
  echo "debootstrap $release (minbase) into $cache/$release"
  # shellcheck disable=SC2086  # no mirror word when none is set
  debootstrap --variant=minbase "$release" "$cache/$release.new" ${DISTROS_MIRROR:-} >"$cache/$release.log" 2>&1 ||
    { tail -n 20 "$cache/$release.log"; return 1; }
  printf '#!/bin/sh\nexit 101\n' >"$cache/$release.new/usr/sbin/policy-rc.d"
  chmod +x "$cache/$release.new/usr/sbin/policy-rc.d"
  mv "$cache/$release.new" "$cache/$release"
}

# A fresh copy of the release's base at $work/NAME.
fresh() {
  rm -rf "${work:?}/$2"
  mkdir -p "$work"
  cp -a "$cache/$1" "$work/$2"
}

results=()
failed=0
# step LABEL LOG COMMAND...: runs and times one step, logged.
step() {
  local label=$1 log=$2 start=$SECONDS status=0
  shift 2
  echo "== $label (log: $log)"
  "$@" >>"$log" 2>&1 || status=$?
  local verdict=pass
  [ $status = 0 ] || { verdict="FAIL ($status)"; failed=1; tail -n 30 "$log" | sed 's/\x1b\[[0-9;?]*[A-Za-z]//g'; }
  results+=("$(printf '%-9s %-6s %-18s %-10s %5ss' "${label%% *}" "$(echo "$label" | cut -d' ' -f2)" "$(echo "$label" | cut -d' ' -f3-)" "$verdict" $((SECONDS - start)))")
  return $status
}

# play_in SESSION LOG DIR COMMAND: COMMAND in the chroot DIR at a terminal,
# a whole game typed at its menu; passes when the command ends with 0.
play_in() {
  local session=$1 log=$2 dir=$3 status
  shift 3
  term_start "$session" "$log" "DISTROS_ENV='${DISTROS_ENV:-}' bash '$here/enter.sh' '$dir' /bin/bash -c '$*'"
  # The first run installs and builds before the menu shows.
  term_wait "$session" "Please Select One" 1800 || { tmux capture-pane -p -t "$session"; term_end "$session" 5; return 1; }
  play_sample_game "$session" || { tmux capture-pane -p -t "$session"; term_end "$session" 5; return 1; }
  status=$(term_end "$session" 60) || return 1
  echo "exit status $status"
  [ "$status" = 0 ]
}

for release in "${releases[@]}"; do
  base "$release"
  for compiler in "${compilers[@]}"; do
    case $compiler in
      gcc) export DISTROS_ENV= ;;
      clang) export DISTROS_ENV="CC=clang CXX=clang++" ;;
      *) echo "distros.sh: unknown compiler $compiler (gcc or clang)" >&2; exit 64 ;;
    esac
    name=$release-$compiler
    fresh "$release" "$name"
    logs=$work/$name.logs
    rm -rf "$logs" && mkdir -p "$logs"
    git clone -q --no-checkout "$root" "$work/$name/root/tumbla"
    git -C "$work/$name/root/tumbla" checkout -q "$commit"
    # The clang build needs clang before play.sh's deps (which name g++).
    if [ "$compiler" = clang ]; then
      step "$release $compiler install clang" "$logs/clang.log" bash "$here/enter.sh" "$work/$name" \
        /bin/sh -c 'apt-get update && DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends clang' || continue
    fi
    step "$release $compiler play.sh" "$logs/play.log" play_in "distros-$name" "$logs/play.log" "$work/$name" \
      'cd /root/tumbla && bash scripts/play.sh' || continue
    step "$release $compiler test.sh" "$logs/test.log" bash "$here/enter.sh" "$work/$name" \
      /bin/bash -c 'cd /root/tumbla && bash scripts/test.sh' || continue
    step "$release $compiler package.sh" "$logs/package.log" bash "$here/enter.sh" "$work/$name" \
      /bin/bash -c 'cd /root/tumbla && bash scripts/package.sh /root/deb' || continue
    if grep -qE '^[WE]: ' "$logs/package.log"; then
      results+=("$(printf '%-9s %-6s %-18s %-10s' "$release" "$compiler" "lintian" "FAIL")"); failed=1
      grep -E '^[WE]: ' "$logs/package.log"; continue
    fi
    # A second clean machine: the package from apt, then a game as its sysop.
    installed=$release-$compiler-installed
    fresh "$release" "$installed"
    cp "$work/$name"/root/deb/tumbla_*.deb "$work/$installed/root/"
    export DISTROS_ENV=
    step "$release $compiler apt install .deb" "$logs/install.log" bash "$here/enter.sh" "$work/$installed" \
      /bin/sh -c 'apt-get update && DEBIAN_FRONTEND=noninteractive apt-get install -y /root/tumbla_*.deb' || continue
    step "$release $compiler installed game" "$logs/installed-game.log" play_in "distros-$installed" "$logs/installed-game.log" \
      "$work/$installed" 'mkdir -p /srv/door && cd /srv/door && cp /usr/share/tumbla/tumbla.cfg . && tumbla /usr/share/tumbla/caller /srv/door' || continue
    step "$release $compiler installed dropmend" "$logs/installed-dropmend.log" bash "$here/enter.sh" "$work/$installed" \
      /bin/sh -c 'grep -q "JOHN SAMPLE" /srv/door/tumbla.dat && mkdir -p /srv/node/ra && cd /srv/node &&
        cp /usr/share/tumbla/caller/DOOR.SYS /usr/share/tumbla/dropmend.cfg . && PC_CONSOLE=none dropmend 0 ra /D &&
        grep -q "^JOHN" ra/dorinfo1.def' || continue
    # Kept only where a step failed, to look into.
    rm -rf "${work:?}/$installed" "${work:?}/$name"
  done
done

echo
echo "release   cc     step               result      time"
printf '%s\n' "${results[@]}"
passed=$(printf '%s\n' "${results[@]}" | grep -c ' pass ' || true)
echo "distros: $passed passed, $((${#results[@]} - passed)) failed"
exit $failed
