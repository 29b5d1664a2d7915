#!/usr/bin/env bash
# Runs a command as root inside the chroot ROOT, as on a bare machine: its own
# /proc, the host's /dev (pseudo-terminals for the tests), the host's resolver
# and a clean environment (plus the words of DISTROS_ENV, e.g. CXX=clang++).
# The mounts live in a private mount namespace and vanish with the command.
# Usage: enter.sh ROOT COMMAND [ARG ...]
set -eu
root=$1
shift
cp -L /etc/resolv.conf "$root/etc/resolv.conf"
# shellcheck disable=SC2016  # expanded by the inner shell
exec unshare --mount --propagation private /bin/sh -c '
  root=$1
  shift
  mount -t proc proc "$root/proc"
  mount --rbind /dev "$root/dev"
  exec chroot "$root" /usr/bin/env -i HOME=/root TERM="${TERM:-xterm}" LANG=C.UTF-8 \
    PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin $DISTROS_ENV "$@"
' sh "$root" "$@"
