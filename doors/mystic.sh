#!/bin/sh
# Tumbla as a Mystic door.
#
#   mystic.sh NODE DROPDIR
#
# On Unix Mystic runs its doors with the caller on stdin and stdout and
# speaks telnet to the caller itself: stdio, no ",telnet".
set -u

door=${TUMBLA_DOOR:-/bbs/doors/tumbla}  # tumbla.cfg, dropmend.cfg, tumbla.dat; edit for your door directory
PATH=${TUMBLA_BIN:+$TUMBLA_BIN:}/usr/local/bin:/usr/bin:/bin
export PATH

node=$1
drop=$2

found() { [ -n "$(find "$drop" -maxdepth 1 -iname "$1" -print 2>/dev/null | head -n 1)" ]; }
if found 'dorinfo*.def'; then
  dorinfo=$drop
else
  dorinfo=$door/node$node
  mkdir -p "$dorinfo"
  if found door32.sys; then kind=/3; else kind=/D; fi
  PC_CONSOLE=none dropmend --config "$door/dropmend.cfg" --from "$drop" 0 "$dorinfo" $kind || exit $?
fi

# Each failure is one line on stderr and in $door/tumbla-error.log (dropmend's
# in dropmend-error.log where this script was started); the exit code says
# which failure it was (tumbla --help, dropmend --help).
cd "$door" || exit 66
PC_COM1=stdio PC_CONSOLE=${PC_CONSOLE:-none} exec tumbla "$dorinfo" "$door"
