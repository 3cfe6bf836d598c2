#!/usr/bin/env bash
# Time from launching the game to its first screen on show: the intro is
# shown and painted, and its first timer tick starts the drum roll, which
# opens the sound device (the sound library names its mixing thread
# "SDLAudio..."). Prints the wall and CPU milliseconds of each run, then the
# minimum and median. Each run is then ended with SIGTERM (SIGKILL if it
# does not end within 5 s).
#   bench/startup_time.sh GAME_PROGRAM GAME_FOLDER [RUNS]
set -euo pipefail
folder=$(realpath "$2")
runs=${3:-7}
# The game finds its folder beside its program.
program=$folder/kzt-startup-bench
cp "$1" "$program"
trap 'rm -f "$program"' EXIT
ticks=$(getconf CLK_TCK)
walls=() cpus=()
for ((run = 0; run < runs; ++run)); do
  start=$(date +%s%N)
  QT_QPA_PLATFORM=offscreen SDL_AUDIODRIVER=dummy "$program" >/dev/null 2>&1 &
  pid=$!
  found=
  for ((i = 0; i < 15000; ++i)); do
    if grep -qs '^SDLAudio' /proc/$pid/task/*/comm; then
      found=1
      break
    fi
    kill -0 $pid 2>/dev/null || break
    sleep 0.002
  done
  now=$(date +%s%N)
  if [ -z "$found" ]; then
    echo "run $run: the first screen never started its sound" >&2
    kill -KILL $pid 2>/dev/null || true
    wait $pid 2>/dev/null || true
    exit 1
  fi
  read -r -a stat <"/proc/$pid/stat"
  wall=$(((now - start) / 1000000))
  cpu=$(((stat[13] + stat[14]) * 1000 / ticks))
  walls+=("$wall") cpus+=("$cpu")
  echo "run $run: wall $wall ms, cpu $cpu ms"
  kill -TERM $pid
  for ((i = 0; i < 500; ++i)); do kill -0 $pid 2>/dev/null || break; sleep 0.01; done
  kill -KILL $pid 2>/dev/null || true
  wait $pid 2>/dev/null || true
done
median() { printf '%s\n' "$@" | sort -n | awk '{v[NR]=$1} END {print v[1] " / " v[int((NR+1)/2)]}'; }
echo "first screen, wall min / median: $(median "${walls[@]}") ms"
echo "first screen, cpu min / median: $(median "${cpus[@]}") ms"
