#!/usr/bin/env bash
# A person at an 80x25 terminal (a tmux pane): start a command in it, wait
# for a text to appear on the screen, type keys, wait for the command's end.
# Sourced by distros.sh; every wait has a deadline.

# term_start SESSION LOG COMMAND: runs COMMAND in a new pane; all it shows
# is appended to LOG, its exit status written to LOG.status (tmux's own
# record of it is not always there when the pane is seen dead).
term_start() {
  local session=$1 log=$2
  shift 2
  printf '%s\n' "$*" >"$log.command"
  rm -f "$log.status"
  tmux kill-session -t "$session" 2>/dev/null || true
  tmux new-session -d -s "$session" -x 80 -y 25 \; set-option -t "$session" remain-on-exit on
  tmux pipe-pane -t "$session" -o "cat >> '$log'"
  tmux respawn-pane -k -t "$session" "bash '$log.command'; echo \$? > '$log.status'"
  term_status=$log.status
}

# term_wait SESSION TEXT SECONDS: until TEXT is on the screen; fails when
# the time runs out or the command ended without showing it.
term_wait() {
  local session=$1 text=$2 deadline=$((SECONDS + $3))
  while [ $SECONDS -lt $deadline ]; do
    tmux capture-pane -p -t "$session" | grep -qF -- "$text" && return 0
    [ "$(tmux display-message -p -t "$session" '#{pane_dead}')" = 1 ] &&
      ! tmux capture-pane -p -t "$session" | grep -qF -- "$text" && return 1
    sleep 0.2
  done
  return 1
}

# term_type SESSION BYTES: types BYTES (printf escapes: \r is Enter).
term_type() {
  local hex
  hex=$(printf '%b' "$2" | od -An -tx1 -v)
  # shellcheck disable=SC2086  # one argument a byte
  tmux send-keys -t "$1" -H $hex
}

# term_end SESSION SECONDS: waits for the command's end and prints its exit
# status; fails when it is still running at the deadline.
term_end() {
  local session=$1 deadline=$((SECONDS + $2))
  while [ $SECONDS -lt $deadline ]; do
    if [ -s "$term_status" ]; then
      cat "$term_status"
      tmux kill-session -t "$session"
      return 0
    fi
    sleep 0.2
  done
  tmux kill-session -t "$session"
  return 1
}

# play_sample_game SESSION: the sample caller's whole game at the menu the
# pane shows: S, thirteen turns (dice 1 and 4 rolled again, then category
# `turn`), the points box, the top ten.
play_sample_game() {
  local session=$1 turn
  term_wait "$session" "Please Select One" 60 || return 1
  term_type "$session" 's'
  term_wait "$session" "Roll..." 30 || return 1
  term_type "$session" '\r'
  for turn in $(seq 1 13); do
    term_type "$session" "26662\r\r$(printf "%$((turn - 1))s" '' | tr ' ' 2)\rY"
  done
  term_wait "$session" "to see High Scores." 60 || return 1
  term_type "$session" '\r\r'
}
