#!/bin/sh
# Tumbla as an Envy door: a [[door]] in data/doors.toml whose script is
# this file.
#
#   envy.sh NODE
#
# Envy runs the script with the node number as its one argument, on a
# pseudo-terminal, from its own directory, and speaks telnet to the caller
# itself: stdio, no ",telnet". Before each door it writes dorinfo1.def (on
# every node), door32.sys, door.sys and chain.txt into <temp path>/<node>/
# and leaves them there. dorinfo1.def is Tumbla's own drop file: no
# conversion. (door32.sys names comm type 0 and Envy's own socket, which
# the door leaves alone: Envy carries the caller's bytes.)
set -u
me=envy.sh

temp=tmp  # "temp path" under [paths] in envy.ini; a relative one is read from Envy's directory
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

[ $# -ge 1 ] || fail 64 "no node number: Envy gives it as the one argument"
case $1 in '' | *[!0-9]*) fail 64 "the node is a number, not '$1'" ;; esac
node=$1
drop=$(absolute "$temp")/$node

# The door directory first: the logs of both programs are kept there.
[ -d "$door" ] || fail 66 "cannot find the door directory $door"
cd "$door" 2>/dev/null || fail 77 "cannot enter the door directory $door"
command -v tumbla >/dev/null || fail 127 "cannot find tumbla in $PATH"
[ -d "$drop" ] || fail 66 "cannot find the node's directory $drop (temp path in envy.ini)"
[ -n "$(find -H "$drop" -maxdepth 1 -iname dorinfo1.def -print 2>/dev/null | head -n 1)" ] ||
  fail 66 "cannot find dorinfo1.def in $drop"

# Each failure of the programs is one line on stderr and in tumbla-error.log
# or dropmend-error.log here; the exit code says which failure it was
# (tumbla --help, dropmend --help).
com=stdio
if [ "$utf8" = yes ]; then com=$com,utf8; fi
play env PC_COM1=$com PC_CONSOLE="${PC_CONSOLE:-none}" tumbla "$drop" "$door"
[ -z "$bulletin" ] || tumbla --bulletin ans "$bulletin" </dev/null
exit "$status"
