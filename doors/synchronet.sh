#!/bin/sh
# Tumbla as a Synchronet external program (a native door).
#
#   synchronet.sh NODEDIR           Intercept I/O: Yes   (the caller on stdin/stdout)
#   synchronet.sh NODEDIR SOCKET    Intercept I/O: No    (the caller's socket, %H)
#
# With its I/O intercepted Synchronet carries the caller's bytes and speaks
# telnet itself: no ",telnet". Given the socket, the door is at the telnet
# connection's end alone and must speak telnet: ",telnet".
set -u

door=${TUMBLA_DOOR:-/bbs/doors/tumbla}  # tumbla.cfg, dropmend.cfg, tumbla.dat; edit for your door directory
PATH=${TUMBLA_BIN:+$TUMBLA_BIN:}/usr/local/bin:/usr/bin:/bin
export PATH

drop=$1
node=$(basename "$drop")  # node1, node2, ...
if [ $# -ge 2 ]; then com=fd:$2,telnet; else com=stdio; fi

found() { [ -n "$(find "$drop" -maxdepth 1 -iname "$1" -print 2>/dev/null | head -n 1)" ]; }
if found 'dorinfo*.def'; then
  dorinfo=$drop
else
  dorinfo=$door/$node
  mkdir -p "$dorinfo"
  if found door32.sys; then kind=/3; else kind=/D; fi
  PC_CONSOLE=none dropmend --config "$door/dropmend.cfg" --from "$drop" 0 "$dorinfo" $kind || exit $?
fi

# Each failure is one line on stderr and in $door/tumbla-error.log (dropmend's
# in dropmend-error.log where this script was started); the exit code says
# which failure it was (tumbla --help, dropmend --help).
cd "$door" || exit 66
PC_COM1=$com PC_CONSOLE=${PC_CONSOLE:-none} exec tumbla "$dorinfo" "$door"
