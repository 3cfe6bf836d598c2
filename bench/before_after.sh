#!/usr/bin/env bash
# Runs the same benchmarks from two Release builds one after the other, in
# one sitting, and prints their figures side by side: the primaries turn
# (typical, worst, worst contest turn), save, load, the map click and the
# time to the first painted screens (bench/startup_time.sh, which needs a
# game that writes its paintings when KZT_STARTUP_TRACE is set). The "before" build is of an older commit with
# today's bench/ sources copied in, so both time the same thing; a commit
# older than the line buffer keeps its own engine_game_bench.cpp, whose
# texts are string lists as that commit's save file and network used.
#   bench/before_after.sh BEFORE_BUILD AFTER_BUILD GAME_FOLDER
set -euo pipefail
before=$1 after=$2 folder=$3
here=$(dirname "$0")
json() { "$1" --benchmark_filter="$2" --benchmark_repetitions="${3:-1}" --benchmark_format=json 2>/dev/null; }
for side in before after; do
  build=${!side}
  json "$build/bench/engine_turn_bench" 'BM_SevenDayTurn' >"/tmp/kzt-$side-turn.json"
  json "$build/bench/engine_game_bench" 'BM_(Save|Load)MidGame' 5 >"/tmp/kzt-$side-game.json"
  json "$build/bench/screens_main_form_bench" 'BM_RefreshAndRepaint' 5 >"/tmp/kzt-$side-click.json"
  "$here/startup_time.sh" "$build/src/programs/kzt" "$folder" 7 >"/tmp/kzt-$side-start.txt"
done
python3 - <<'EOF'
import json
def bench(side, kind):
    return json.load(open(f"/tmp/kzt-{side}-{kind}.json"))["benchmarks"]
def median(side, kind, name):
    runs = bench(side, kind)
    for b in runs:
        if b["name"] == name + "_median":
            return b["cpu_time"]
    return next(b["cpu_time"] for b in runs if b["name"] == name)
def counter(side, name):
    return bench(side, "turn")[0][name]
def start(side, what, screen="first screen"):
    for line in open(f"/tmp/kzt-{side}-start.txt"):
        if line.startswith(f"{screen}, {what}"):
            return line.split(":")[1].strip()
rows = [
    ("primaries turn, typical (ms CPU)", lambda s: "%.1f" % counter(s, "typical_ms")),
    ("primaries turn, worst (ms CPU)", lambda s: "%.1f" % counter(s, "worst_ms")),
    ("primaries turn with contests, worst (ms CPU)", lambda s: "%.1f" % counter(s, "contest_worst_ms")),
    ("save mid-game (ms CPU, median)", lambda s: "%.1f" % median(s, "game", "BM_SaveMidGame")),
    ("load mid-game (ms CPU, median)", lambda s: "%.1f" % median(s, "game", "BM_LoadMidGame")),
    ("map click: refresh and repaint (ms CPU, median)", lambda s: "%.1f" % median(s, "click", "BM_RefreshAndRepaint")),
    ("first screen (the intro) painted, wall min / median (ms)", lambda s: start(s, "wall")),
    ("first screen (the intro) painted, CPU min / median (ms)", lambda s: start(s, "cpu")),
    ("start screen painted, wall min / median (ms)", lambda s: start(s, "wall", "start screen")),
    ("start screen painted after the intro's end, wall min / median (ms)", lambda s: start(s, "wall", "start screen after the intro")),
    ("start screen painted, CPU min / median (ms)", lambda s: start(s, "cpu", "start screen")),
]
print("| measure | before | after |\n|---|---|---|")
for name, get in rows:
    print(f"| {name} | {get('before')} | {get('after')} |")
EOF
