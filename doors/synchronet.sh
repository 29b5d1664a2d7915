#!/bin/sh
# Tumbla as a Synchronet external program (a native door).
#
#   synchronet.sh NODEDIR           Intercept I/O: Yes   (the caller on stdin/stdout)
#   synchronet.sh NODEDIR SOCKET    Intercept I/O: No    (the caller's socket, %H)
#   synchronet.sh NODEDIR SOCKET CHARSET                 (and %>, the caller's character set)
#
# With its I/O intercepted Synchronet carries the caller's bytes and speaks
# telnet itself: no ",telnet". Given the socket, the door is at the telnet
# connection's end alone and must speak telnet: ",telnet".
# Synchronet turns what a door with intercepted I/O writes into the caller's
# character set itself (code page 437 to UTF-8). On the socket the door
# writes to the caller directly: %>, "utf-8" for a UTF-8 terminal, makes it
# send UTF-8 itself (",utf8").
set -u
me=synchronet.sh

door=${TUMBLA_DOOR:-/bbs/doors/tumbla}  # tumbla.cfg, dropmend.cfg, tumbla.dat; edit for your door directory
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

[ $# -ge 1 ] || fail 64 "no node directory: give %n as the first argument"
drop=$(absolute "$1")
name=$(basename "$drop")  # node1, node2, ...
case ${name#node} in '' | *[!0-9]*) ;; *) node=${name#node} ;; esac
if [ $# -ge 2 ]; then com=fd:$2,telnet; else com=stdio; fi
case ${3:-} in utf-8 | UTF-8) com=$com,utf8 ;; esac

# The door directory first: the logs of both programs are kept there.
[ -d "$door" ] || fail 66 "cannot find the door directory $door"
cd "$door" 2>/dev/null || fail 77 "cannot enter the door directory $door"
command -v tumbla >/dev/null || fail 127 "cannot find tumbla in $PATH"

[ -d "$drop" ] || fail 66 "cannot find the drop file directory $drop"

# DORINFOn.DEF is Tumbla's own drop file; DOOR32.SYS or DOOR.SYS become a
# DORINFO1.DEF in the door's node directory first.
found() { find -H "$drop" -maxdepth 1 -iname "$1" -print 2>/dev/null | head -n 1; }
if [ -n "$(found 'dorinfo*.def')" ]; then
  dorinfo=$drop
else
  if [ -n "$(found door32.sys)" ]; then
    kind=/3
  elif [ -n "$(found door.sys)" ]; then
    kind=/D
  else
    fail 66 "cannot find DORINFO*.DEF, DOOR32.SYS or DOOR.SYS in $drop"
  fi
  dorinfo=$door/$name
  why=$(mkdir -p "$dorinfo" 2>&1) || fail 73 "cannot make the node directory $dorinfo: ${why##*: }"
  PC_CONSOLE=none dropmend --config "$door/dropmend.cfg" --from "$drop" 0 "$dorinfo" $kind || exit $?
fi

# Each failure of the programs is one line on stderr and in tumbla-error.log
# or dropmend-error.log here; the exit code says which failure it was
# (tumbla --help, dropmend --help).
play env PC_COM1=$com PC_CONSOLE="${PC_CONSOLE:-none}" tumbla "$dorinfo" "$door"
[ -z "$bulletin" ] || tumbla --bulletin ans "$bulletin" </dev/null
exit "$status"
