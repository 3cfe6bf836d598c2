#!/usr/bin/env bash
# Starts the editor many times in a row under a real window manager and
# checks that its main window is mapped every time. Not part of ./test: it
# needs Xvfb, openbox and xdotool, which the test machines do not have.
#   tests/editor/editor_launch_under_wm.sh GAME_FOLDER [RUNS] [alone]
# GAME_FOLDER holds kzt and vexil beside the scenarios (./run stages it).
# Without "alone" each run clicks the start screen's Candidate Editor button
# of one running game; with it, vexil is started on its own. A run fails
# when the window is not mapped within 40 s (the splash alone takes 4.4 s).
set -uo pipefail
folder=$(realpath "$1")
runs=${2:-50}
mode=${3:-game}
display=:$((90 + RANDOM % 100))
log=$(mktemp -d)
pids=()
stop() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null; done
  wait 2>/dev/null
  rm -rf "$log"
}
trap stop EXIT

Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >"$log/xvfb" 2>&1 &
pids+=($!)
export DISPLAY=$display
for ((i = 0; i < 100; ++i)); do xdotool getdisplaygeometry >/dev/null 2>&1 && break; sleep 0.1; done
openbox >"$log/openbox" 2>&1 &
pids+=($!)
sleep 1
export SDL_AUDIODRIVER=dummy

# The editor's main window, once mapped.
editor_window() { xdotool search --onlyvisible --name '^Stumpwick Candidate Editor - Version' 2>/dev/null | head -1; }

# Waits for the editor's window; prints the milliseconds it took, or fails.
wait_for_editor() {
  local began=$1 w
  for ((i = 0; i < 400; ++i)); do
    w=$(editor_window)
    if [ -n "$w" ]; then
      echo $((($(date +%s%N) - began) / 1000000))
      return 0
    fi
    sleep 0.1
  done
  return 1
}

# Ends the editor process and waits until it is gone.
end_editor() {
  local pid=$1
  kill -TERM "$pid" 2>/dev/null
  for ((i = 0; i < 100; ++i)); do kill -0 "$pid" 2>/dev/null || return 0; sleep 0.05; done
  kill -KILL "$pid" 2>/dev/null
}

if [ "$mode" != alone ]; then
  (cd "$folder" && KZT_STARTUP_TRACE=1 exec ./kzt) >"$log/kzt.out" 2>"$log/kzt.err" &
  game=$!
  pids+=($game)
  for ((i = 0; i < 600; ++i)); do
    grep -qs '^first paint .*TstartForm' "$log/kzt.err" && break
    sleep 0.1
  done
  sleep 0.5
  start=$(xdotool search --onlyvisible --pid "$game" 2>/dev/null | while read -r w; do
    xdotool getwindowgeometry "$w" | grep -q 'Geometry: 800x600' && echo "$w"
  done | head -1)
  [ -n "$start" ] || { echo "the start screen never showed" >&2; exit 1; }
fi

failures=0
times=()
for ((run = 1; run <= runs; ++run)); do
  began=$(date +%s%N)
  if [ "$mode" = alone ]; then
    (cd "$folder" && exec ./vexil) >"$log/vexil.out" 2>&1 &
    editor=$!
  else
    # The Candidate Editor button at 336,472, 137 x 23: hover, then click.
    xdotool mousemove --window "$start" 30 30 mousemove --window "$start" 404 483
    sleep 0.2
    xdotool click 1
    editor=
    for ((i = 0; i < 100; ++i)); do
      editor=$(pgrep -P "$game" -x vexil) && break
      sleep 0.05
    done
    [ -n "$editor" ] || { echo "run $run: the button started no editor" >&2; failures=$((failures + 1)); continue; }
  fi
  if ms=$(wait_for_editor "$began"); then
    times+=("$ms")
    echo "run $run: mapped after $ms ms"
  else
    failures=$((failures + 1))
    echo "run $run: NOT MAPPED after 40 s (process $editor, state $(ps -o stat= -p "$editor"))"
  fi
  end_editor "$editor"
  sleep 0.3
done
echo "$((runs - failures)) of $runs runs mapped the editor's window;" \
  "slowest $(printf '%s\n' "${times[@]}" | sort -n | tail -1) ms"
[ "$failures" -eq 0 ]
