#!/bin/sh
# Tumbla as a WWIV 5 chain. WWIV writes dorinfo1.def (in lower case, on
# every node) into the node's temp directory %I, so no conversion is needed.
#
#   wwiv.sh stdio TEMPDIR           chain mode STDIO: the caller on a pseudo-terminal
#   wwiv.sh fd TEMPDIR HANDLE       chain mode none: the raw telnet socket, %H (6)
#   wwiv.sh port TEMPDIR PORT       chain mode SOCK_PORT: a fresh port, %Z, to connect back to
#
# In STDIO mode WWIV speaks telnet to the caller itself: never ",telnet"
# there. Mode none hands over the telnet socket itself: ",telnet". %I ends
# in a slash and WWIV empties it at every logon: nothing of the door's own
# may live there, so tumbla.cfg and the player file stay in the door's
# directory.
set -u

door=${TUMBLA_DOOR:-/bbs/doors/tumbla}  # tumbla.cfg, tumbla.dat; edit for your door directory
PATH=${TUMBLA_BIN:+$TUMBLA_BIN:}/usr/local/bin:/usr/bin:/bin
export PATH

mode=$1
temp=${2%/}
case $mode in
  stdio) com=stdio ;;
  fd) com=fd:$3,telnet ;;
  port) com=connect:127.0.0.1:$3 ;;
  *) echo "wwiv.sh: the mode is stdio, fd or port, not $mode" >&2; exit 64 ;;
esac

# Each failure is one line on stderr and in $door/tumbla-error.log (dropmend's
# in dropmend-error.log where this script was started); the exit code says
# which failure it was (tumbla --help, dropmend --help).
cd "$door" || exit 66
PC_COM1=$com PC_CONSOLE=${PC_CONSOLE:-none} exec tumbla "$temp" "$door"
