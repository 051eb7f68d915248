#!/usr/bin/env bash
# Start-up and window-opening times and peak memory of the program against a bare Qt
# Widgets program (bench/BareWindow.cpp), both started the same way on one X server,
# alternating, and compared by their medians.
# Usage: bench/startup.sh <build folder> [runs]   (default 9 runs of each)
# Uses $ORV_BENCH_DISPLAY when set, otherwise starts an Xvfb of its own.
# Both programs print at their first paint (ORV_EXIT_AFTER_FIRST_PAINT, see
# runtime/FirstPaintProbe.h); the program's time leaves out its splash's fixed 2000 ms.
set -euo pipefail
build="$(cd "${1:?build folder}" && pwd)"
runs="${2:-${ORV_BENCH_RUNS:-9}}"
program="$build/app/orvanta"
bare="$build/bench/bare_window"
splash_ms=2000
limit=1.3

xvfb_pid=""
cleanup() {
  if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null || true; fi
}
trap cleanup EXIT
if [ -n "${ORV_BENCH_DISPLAY:-}" ]; then
  display="$ORV_BENCH_DISPLAY"
else
  exec 3< <(Xvfb -displayfd 1 -screen 0 1280x1024x24 -nolisten tcp 2>/dev/null & echo "pid $!")
  read -r -u 3 pid_line
  xvfb_pid="${pid_line#pid }"
  read -r -u 3 number
  display=":$number"
fi

# One run: prints "<ms from start to first paint> <peak kB> <ms to open the odds window>".
measure() {
  local binary="$1" start output paint peak opened
  start="${EPOCHREALTIME/[.,]/}"
  output="$(cd "$(dirname "$binary")" && DISPLAY="$display" QT_QPA_PLATFORM=xcb \
    ORV_EXIT_AFTER_FIRST_PAINT=1 ORV_OPEN_AFTER_FIRST_PAINT=mnuOdds \
    timeout 60 "$binary" 2>/dev/null)"
  read -r _ paint peak <<<"$(grep '^first-paint ' <<<"$output")"
  read -r _ opened <<<"$(grep '^opened ' <<<"$output")"
  if [ -z "$paint" ] || [ -z "$opened" ]; then
    echo "$binary did not report its first paint and the odds window's" >&2
    return 1
  fi
  echo "$(((paint - start) / 1000)) $peak $((opened / 1000))"
}

median() {
  sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

ratio() {
  awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'
}

verdict() {
  awk -v r="$1" -v l="$2" 'BEGIN { if (r > l) print "  OVER THE LIMIT" }'
}

program_times="" program_peaks="" program_opens=""
bare_times="" bare_peaks="" bare_opens=""
for ((run = 1; run <= runs; run++)); do
  result="$(measure "$program")"
  read -r ms kb open <<<"$result"
  program_times+="$((ms - splash_ms))"$'\n' program_peaks+="$kb"$'\n' program_opens+="$open"$'\n'
  result="$(measure "$bare")"
  read -r ms kb open <<<"$result"
  bare_times+="$ms"$'\n' bare_peaks+="$kb"$'\n' bare_opens+="$open"$'\n'
done

pt="$(median <<<"${program_times%$'\n'}")"
bt="$(median <<<"${bare_times%$'\n'}")"
pm="$(median <<<"${program_peaks%$'\n'}")"
bm="$(median <<<"${bare_peaks%$'\n'}")"
po="$(median <<<"${program_opens%$'\n'}")"
bo="$(median <<<"${bare_opens%$'\n'}")"

echo "== start-up ($runs runs of each, medians, display $display)"
echo "program start to first paint, less the ${splash_ms} ms splash: $pt ms (runs: $(echo $program_times))"
echo "bare window start to first paint: $bt ms (runs: $(echo $bare_times))"
echo "program peak memory: $pm kB; bare window: $bm kB"
echo "odds window, menu action to first paint: $po ms; bare dialog: $bo ms"
status=0
for pair in "start-up time:$pt:$bt" "peak memory:$pm:$bm"; do
  IFS=: read -r name a b <<<"$pair"
  r="$(ratio "$a" "$b")"
  v="$(verdict "$r" "$limit")"
  echo "$name program / bare: ${r}x (limit ${limit}x)$v"
  [ -z "$v" ] || status=1
done
echo "odds window / bare dialog: $(ratio "$po" "$bo")x"
exit "$status"
