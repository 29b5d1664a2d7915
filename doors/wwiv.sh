#!/bin/sh
# Tumbla as a WWIV 5 chain. WWIV writes dorinfo1.def (in lower case, on
# every node) into the node's temp directory %I, so no conversion is needed.
#
#   wwiv.sh stdio TEMPDIR           chain mode STDIO: the caller on a pseudo-terminal
#   wwiv.sh fd TEMPDIR HANDLE       chain mode none: the raw telnet socket, %H
#   wwiv.sh port TEMPDIR PORT       chain mode SOCK_PORT: a fresh port, %Z, to connect back to
#
# In STDIO mode WWIV pumps the caller's bytes to a pseudo-terminal and
# answers no telnet: it drops each IAC with the two bytes after it, drops
# Ctrl-C, turns LF into CR LF and never doubles 0xFF; no ",telnet" there
# either (the door's negotiation would be cut into stray bytes). Mode none
# hands over the telnet socket itself: ",telnet". %I ends in a slash and
# WWIV empties it at every logon: nothing of the door's own may live
# there, so tumbla.cfg and the player file stay in the door's directory.
set -u
me=wwiv.sh

door=${TUMBLA_DOOR:-/bbs/doors/tumbla}  # tumbla.cfg, dropmend.cfg, tumbla.dat; edit for your door directory
utf8=${TUMBLA_UTF8:-no}  # yes: every caller's terminal takes UTF-8 (see the README); edit to set it here
bulletin=$door/tumbla.ans  # the top ten, written after every call for the BBS to show; empty: none
PATH=${TUMBLA_BIN:+$TUMBLA_BIN:}/usr/local/bin:/usr/bin:/bin
export PATH
node=-

# A failure is one line naming what failed: on stderr, in the door's
# tumbla-error.log as the programs write theirs (the date, the time and the
# node first) and in the system log (journalctl -t tumbla); then the exit
# with its code.
fail() {
  line="$me: $2"
  printf '%s\n' "$line" >&2
  { printf '%s node %s %s\r\n' "$(date '+%m-%d-%Y %H:%M:%S')" "$node" "$line" >>"$door/tumbla-error.log"; } 2>/dev/null
  logger -t tumbla -- "$line" 2>/dev/null
  exit "$1"
}

# A path as given, made absolute from where the host started the script.
absolute() { case $1 in /*) printf '%s' "$1" ;; *) printf '%s/%s' "$PWD" "$1" ;; esac; }

# Runs the game as the script's child, so that the bulletin can follow it,
# and passes on a hang-up or a stop the host sends the script: the game then
# logs the lost carrier and ends as it would on its own. Sets $status to
# the game's exit code.
play() {
  # A command started with & would get /dev/null for its input: the
  # caller's line is kept on a spare descriptor, one the host did not pass
  # (a socket it hands over may have any number).
  keep=9
  while [ "$keep" -gt 3 ] && [ -e "/proc/$$/fd/$keep" ]; do keep=$((keep - 1)); done
  eval "command exec $keep<&0" 2>/dev/null || eval "exec $keep</dev/null"  # no input at all: none
  pid= sig= woke=
  for s in HUP INT QUIT TERM; do
    trap "sig=$s woke=1; [ -z \"\$pid\" ] || kill -$s \"\$pid\" 2>/dev/null" $s
  done
  eval "\"\$@\" <&$keep $keep<&- &"
  pid=$!
  [ -z "$sig" ] || kill -"$sig" "$pid" 2>/dev/null
  status=
  while :; do
    woke=
    wait "$pid"
    s=$?
    # 127: the game's code was taken already, by the wait a signal broke.
    [ "$s" -eq 127 ] && [ -n "$status" ] && break
    status=$s
    [ -n "$woke" ] || break  # a signal broke the wait: the game still runs
  done
  # The host may send more hang-ups as it closes the line: the bulletin
  # and the exit code still follow.
  trap '' HUP
  trap - INT QUIT TERM
  eval "exec $keep<&-"
}

[ $# -ge 1 ] || fail 64 "no mode: give stdio, fd or port as the first argument"
mode=$1
[ $# -ge 2 ] || fail 64 "no temp directory: give %I as the second argument"
temp=$(absolute "${2%/}")
case $mode in
  stdio) com=stdio ;;
  fd)
    [ $# -ge 3 ] || fail 64 "no socket handle: give %H as the third argument"
    com=fd:$3,telnet
    ;;
  port)
    [ $# -ge 3 ] || fail 64 "no port: give %Z as the third argument"
    com=connect:127.0.0.1:$3
    ;;
  *) fail 64 "the mode is stdio, fd or port, not '$mode'" ;;
esac
if [ "$utf8" = yes ]; then com=$com,utf8; fi

# The door directory first: the logs of both programs are kept there.
[ -d "$door" ] || fail 66 "cannot find the door directory $door"
cd "$door" 2>/dev/null || fail 77 "cannot enter the door directory $door"
command -v tumbla >/dev/null || fail 127 "cannot find tumbla in $PATH"
[ -d "$temp" ] || fail 66 "cannot find the temp directory $temp"

# Each failure of the programs is one line on stderr and in tumbla-error.log
# or dropmend-error.log here; the exit code says which failure it was
# (tumbla --help, dropmend --help).
play env PC_COM1=$com PC_CONSOLE="${PC_CONSOLE:-none}" tumbla "$temp" "$door"
[ -z "$bulletin" ] || tumbla --bulletin ans "$bulletin" </dev/null
exit "$status"
