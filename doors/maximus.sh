#!/bin/sh
# Tumbla as a Maximus NG door: a menu [[option]] whose arguments are
#
#   maximus.sh %k %#            command = "xtern_run"     the caller on stdin/stdout (a pty)
#   maximus.sh %k %# socket     command = "xtern_door32"  the caller's socket, its number on DOOR32.SYS line 2
#
# %k is the node number, %# the node's directory (run/tmp/node01, node0a
# for node 10), where Maximus writes door32.sys. On both routes the door
# gets the caller's raw telnet stream (Maximus only passes the bytes on), so
# both frame telnet: ",telnet".
set -u

door=${TUMBLA_DOOR:-/bbs/doors/tumbla}  # tumbla.cfg, dropmend.cfg, tumbla.dat; edit for your door directory
PATH=${TUMBLA_BIN:+$TUMBLA_BIN:}/usr/local/bin:/usr/bin:/bin
export PATH

node=$1
drop=${2%/}
door32=$(find "$drop/" -maxdepth 1 -iname door32.sys -print 2>/dev/null | head -n 1)
if [ -z "$door32" ]; then
  echo "maximus.sh: no DOOR32.SYS in $drop" >&2
  exit 66
fi
if [ "${3:-}" = socket ]; then
  handle=$(sed -n '2{s/\r$//;p;q}' "$door32")
  com=fd:$handle,telnet
else
  com=stdio,telnet
fi

dorinfo=$door/node$node
mkdir -p "$dorinfo"
PC_CONSOLE=none dropmend --config "$door/dropmend.cfg" --from "$drop" 0 "$dorinfo" /3 || exit $?

# Each failure is one line on stderr and in $door/tumbla-error.log (dropmend's
# in dropmend-error.log where this script was started); the exit code says
# which failure it was (tumbla --help, dropmend --help).
cd "$door" || exit 66
PC_COM1=$com PC_CONSOLE=${PC_CONSOLE:-none} exec tumbla "$dorinfo" "$door"
