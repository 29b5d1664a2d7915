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
me=maximus.sh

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

[ $# -ge 1 ] || fail 64 "no node number: give %k as the first argument"
case $1 in '' | *[!0-9]*) fail 64 "the node is a number, not '$1'" ;; esac
node=$1
[ $# -ge 2 ] || fail 64 "no node directory: give %# as the second argument"
drop=$(absolute "${2%/}")

# The door directory first: the logs of both programs are kept there.
[ -d "$door" ] || fail 66 "cannot find the door directory $door"
cd "$door" 2>/dev/null || fail 77 "cannot enter the door directory $door"
command -v tumbla >/dev/null || fail 127 "cannot find tumbla in $PATH"
[ -d "$drop" ] || fail 66 "cannot find the node directory $drop"

door32=$(find "$drop/" -maxdepth 1 -iname door32.sys -print 2>/dev/null | head -n 1)
[ -n "$door32" ] || fail 66 "cannot find DOOR32.SYS in $drop"
if [ "${3:-}" = socket ]; then
  handle=$(sed -n '2{s/\r$//;p;q}' "$door32")
  com=fd:$handle,telnet
else
  com=stdio,telnet
fi
if [ "$utf8" = yes ]; then com=$com,utf8; fi

dorinfo=$door/node$node
why=$(mkdir -p "$dorinfo" 2>&1) || fail 73 "cannot make the node directory $dorinfo: ${why##*: }"
PC_CONSOLE=none dropmend --config "$door/dropmend.cfg" --from "$drop" 0 "$dorinfo" /3 || exit $?

# Each failure of the programs is one line on stderr and in tumbla-error.log
# or dropmend-error.log here; the exit code says which failure it was
# (tumbla --help, dropmend --help).
play env PC_COM1=$com PC_CONSOLE="${PC_CONSOLE:-none}" tumbla "$dorinfo" "$door"
[ -z "$bulletin" ] || tumbla --bulletin ans "$bulletin" </dev/null
exit "$status"
