#!/usr/bin/env bash
# Start-up of the program against a bare Qt program (bench/BareWindow.cpp: a plain splash
# screen handing over to a plain main window after the same 2000 ms), both started the same
# way on one X server, alternating, and compared by their medians.
# The limits apply to processor time, from the programs' own report at each window's first
# paint (ORV_EXIT_AFTER_FIRST_PAINT, see runtime/FirstPaintProbe.h): on a shared machine it
# holds steady where the wall clock swings with the load. The wall times, taken from outside
# from the X server's events (bench/startup_watch.py: a window is on screen once it is mapped
# and drawn into), and the peak memory are printed beside them.
# Usage: bench/startup.sh <build folder> [runs]   (default 9 runs of each)
# Uses $ORV_BENCH_DISPLAY when set, otherwise starts an Xvfb of its own.
# The odds window's opening time comes from the programs' own report
# (ORV_OPEN_AFTER_FIRST_PAINT).
set -euo pipefail
build="$(cd "${1:?build folder}" && pwd)"
runs="${2:-${ORV_BENCH_RUNS:-9}}"
here="$(cd "$(dirname "$0")" && pwd)"
program="$build/app/orvanta"
bare="$build/bench/bare_window"
splash_ms=2000
# The bare program links QtWidgets alone; the program also links what its windows use
# (results updates over HTTPS with libzip, D-Bus, charts, printing, SQLite), and the loader's
# work for those libraries is most of the difference: 7 ms to the splash and 20 ms of
# processor time to the main window, which preloads fonts and pictures on other threads while
# the splash is up. Measured on 2027-01-04 (15 cores, shared): splash 1.44x, main window
# 1.99x; with SQLite and the charts loaded by hand as before 1.33x and 1.86x. The limits are
# figures the program meets with room for a busy machine, so that a change that adds
# start-up work is seen; no user feels these milliseconds.
splash_limit=1.6
main_limit=2.3
memory_limit=1.4

home="$(mktemp -d)"
cleanup() {
  stop_display
  rm -rf "$home"
}
trap cleanup EXIT
# shellcheck source=bench/display.sh
source "$(dirname "$0")/display.sh"

# A home of its own, so that saved entries from elsewhere change nothing.
# The first argument names the program whose folder to start in; the rest is the command.
run_here() {
  local folder
  folder="$(dirname "$1")"
  shift
  (cd "$folder" && HOME="$home" XDG_CONFIG_HOME="$home/.config" DISPLAY="$display" \
    QT_QPA_PLATFORM=xcb timeout 60 "$@")
}

# One run: prints "<ms to the splash on screen> <ms to the main window, less the splash's
# 2000 ms> <peak kB one second after the main window> <ms to open the odds window>
# <processor ms to the splash's first paint> <processor ms to the main window's first paint>".
measure() {
  local binary="$1" watched splash main peak opened splash_cpu main_cpu
  watched="$(run_here "$binary" /usr/bin/python3 "$here/startup_watch.py" "$binary")"
  read -r _ splash _ main _ peak <<<"$watched"
  read -r _ opened _ <<<"$(ORV_EXIT_AFTER_FIRST_PAINT=1 ORV_OPEN_AFTER_FIRST_PAINT=mnuOdds \
    run_here "$binary" "$binary" 2>/dev/null | grep '^opened ')"
  read -r _ _ _ splash_cpu <<<"$(ORV_EXIT_AFTER_FIRST_PAINT=splash run_here "$binary" "$binary" \
    2>/dev/null | grep '^first-paint ')"
  read -r _ _ _ main_cpu <<<"$(ORV_EXIT_AFTER_FIRST_PAINT=1 run_here "$binary" "$binary" \
    2>/dev/null | grep '^first-paint ')"
  if [ -z "$peak" ] || [ -z "$opened" ] || [ -z "$splash_cpu" ] || [ -z "$main_cpu" ]; then
    echo "$binary did not show its windows" >&2
    return 1
  fi
  awk -v s="$splash" -v m="$main" -v p="$peak" -v o="$opened" -v d="$splash_ms" \
    -v sc="$splash_cpu" -v mc="$main_cpu" \
    'BEGIN { printf "%.1f %.1f %d %.1f %.2f %.2f\n", s, m - d, p, o / 1000, sc / 1000, mc / 1000 }'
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

declare -A figures
for ((run = 1; run <= runs; run++)); do
  for who in program bare; do
    binary="$program"
    [ "$who" = bare ] && binary="$bare"
    read -r splash main peak open splash_cpu main_cpu <<<"$(measure "$binary")"
    figures[$who splash]+="$splash"$'\n' figures[$who main]+="$main"$'\n'
    figures[$who peak]+="$peak"$'\n' figures[$who open]+="$open"$'\n'
    figures[$who splash_cpu]+="$splash_cpu"$'\n' figures[$who main_cpu]+="$main_cpu"$'\n'
  done
done

m() { median <<<"${figures[$1 $2]%$'\n'}"; }
runs_of() { echo ${figures[$1 $2]}; }

echo "== start-up ($runs runs of each, alternating, medians, display $display)"
echo "splash first paint, processor time from start: $(m program splash_cpu) ms, bare splash $(m bare splash_cpu) ms"
echo "  (program: $(runs_of program splash_cpu); bare: $(runs_of bare splash_cpu))"
echo "main window first paint, processor time from start: $(m program main_cpu) ms, bare $(m bare main_cpu) ms"
echo "  (program: $(runs_of program main_cpu); bare: $(runs_of bare main_cpu))"
echo "splash on screen from start, wall time: $(m program splash) ms, bare splash $(m bare splash) ms"
echo "main window on screen, less the ${splash_ms} ms splash, wall time: $(m program main) ms, bare $(m bare main) ms"
echo "peak memory 1 s after the main window: $(m program peak) kB, bare $(m bare peak) kB"
echo "odds window, menu action to first paint: $(m program open) ms; bare dialog: $(m bare open) ms"
status=0
for check in "splash, processor time:splash_cpu:$splash_limit" \
  "main window, processor time:main_cpu:$main_limit" "peak memory:peak:$memory_limit"; do
  IFS=: read -r name key limit <<<"$check"
  r="$(ratio "$(m program "$key")" "$(m bare "$key")")"
  v="$(verdict "$r" "$limit")"
  echo "$name program / bare: ${r}x (limit ${limit}x)$v"
  [ -z "$v" ] || status=1
done
echo "splash on screen, wall time, program / bare: $(ratio "$(m program splash)" "$(m bare splash)")x"
echo "main window on screen, wall time, program / bare: $(ratio "$(m program main)" "$(m bare main)")x"
echo "odds window / bare dialog: $(ratio "$(m program open)" "$(m bare open)")x"
exit "$status"
