#!/usr/bin/env bash
# Time from launching the game to its first painted screens. The game, run
# with KZT_STARTUP_TRACE set, writes each form's first painting with the
# wall clock and its CPU time. Two screens are timed:
#   - the first screen: the intro, the first window a player sees;
#   - the start screen: painted after the intro's drum roll (2 s) and its
#     one-second pause, so about 3 s of its wall time are the intro's by
#     design; "start screen after the intro" is the time from the intro's
#     end (the game writes the end of each modal showing) to the start
#     screen's first painting.
# Prints each run's wall and CPU milliseconds, then the minimum and median.
# Each run is then ended with SIGTERM (SIGKILL if it does not end within
# 5 s).
#   bench/startup_time.sh GAME_PROGRAM GAME_FOLDER [RUNS]
set -euo pipefail
folder=$(realpath "$2")
runs=${3:-7}
# The game finds its folder beside its program.
program=$folder/kzt-startup-bench
cp "$1" "$program"
trace=$(mktemp)
trap 'rm -f "$program" "$trace"' EXIT
first_walls=() first_cpus=() start_walls=() start_cpus=() own_walls=()
for ((run = 0; run < runs; ++run)); do
  start=$(date +%s%N)
  KZT_STARTUP_TRACE=1 QT_QPA_PLATFORM=offscreen SDL_AUDIODRIVER=dummy "$program" >/dev/null 2>"$trace" &
  pid=$!
  found=
  for ((i = 0; i < 3000; ++i)); do
    if grep -qs '^first paint .*TstartForm ' "$trace"; then
      found=1
      break
    fi
    kill -0 $pid 2>/dev/null || break
    sleep 0.005
  done
  kill -TERM $pid 2>/dev/null || true
  for ((i = 0; i < 500; ++i)); do kill -0 $pid 2>/dev/null || break; sleep 0.01; done
  kill -KILL $pid 2>/dev/null || true
  wait $pid 2>/dev/null || true
  if [ -z "$found" ]; then
    echo "run $run: the start screen was never painted" >&2
    exit 1
  fi
  # The first painting of all is the first screen.
  read -r _ _ _ _ first_ns _ first_us < <(grep -m1 '^first paint ' "$trace")
  read -r _ _ _ _ start_ns _ start_us < <(grep -m1 '^first paint .*TstartForm ' "$trace")
  read -r _ _ _ _ intro_end_ns _ _ < <(grep -m1 '^modal end .*TintroForm ' "$trace")
  first_wall=$(((first_ns - start) / 1000000)) start_wall=$(((start_ns - start) / 1000000))
  first_cpu=$((first_us / 1000)) start_cpu=$((start_us / 1000))
  own_wall=$(((start_ns - intro_end_ns) / 1000000))
  first_walls+=("$first_wall") first_cpus+=("$first_cpu")
  start_walls+=("$start_wall") start_cpus+=("$start_cpu") own_walls+=("$own_wall")
  echo "run $run: first screen wall $first_wall ms, cpu $first_cpu ms; start screen wall $start_wall ms" \
    "($own_wall ms after the intro), cpu $start_cpu ms"
done
median() { printf '%s\n' "$@" | sort -n | awk '{v[NR]=$1} END {print v[1] " / " v[int((NR+1)/2)]}'; }
echo "first screen, wall min / median: $(median "${first_walls[@]}") ms"
echo "first screen, cpu min / median: $(median "${first_cpus[@]}") ms"
echo "start screen, wall min / median: $(median "${start_walls[@]}") ms"
echo "start screen after the intro, wall min / median: $(median "${own_walls[@]}") ms"
echo "start screen, cpu min / median: $(median "${start_cpus[@]}") ms"
