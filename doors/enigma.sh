#!/bin/sh
# Tumbla as an ENiGMA½ door, run by its abracadabra module.
#
#   enigma.sh NODE DROPFILEDIR            io: stdio   (the caller on a pseudo-terminal)
#   enigma.sh NODE DROPFILEDIR SRVPORT    io: socket  (the door connects back to SRVPORT)
#
# ENiGMA½ speaks telnet to the caller itself in both modes, so the line the
# door gets carries the caller's bytes and nothing else: no ",telnet" here
# (the door's own negotiation would reach the caller's screen as stray
# bytes). The port to connect back to is the one ENiGMA½ passes as
# {srvPort}, a fresh one for every call: never a fixed one.
#
# Leave `env:` out of the door's entry: it replaces the whole environment
# (PATH and HOME with it). This script sets what it needs.
set -u

door=${TUMBLA_DOOR:-/bbs/doors/tumbla}  # tumbla.cfg, dropmend.cfg, tumbla.dat; edit for your door directory
PATH=${TUMBLA_BIN:+$TUMBLA_BIN:}/usr/local/bin:/usr/bin:/bin
export PATH

node=$1
drop=$2
if [ $# -ge 3 ]; then com=connect:127.0.0.1:$3; else com=stdio; fi

# DORINFOn.DEF (dropFileType: DORINFO) is Tumbla's own drop file; DOOR32.SYS
# or DOOR.SYS become a DORINFO1.DEF in the door's node directory first.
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
PC_COM1=$com PC_CONSOLE=${PC_CONSOLE:-none} exec tumbla "$dorinfo" "$door"
