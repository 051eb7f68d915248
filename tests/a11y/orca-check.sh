#!/usr/bin/env bash
# Checks with a real screen reader what a blind user hears: starts the program and Orca on a
# private X display and message bus, then
#  1. presses Enter on "Orvanta" and looks for the drawn numbers in what Orca spoke;
#  2. opens Lottery > Odds Of Winning..., chooses "Europe: EuroMillions" and reads the window
#     line by line with Orca's flat review, looking for the lottery's description, its prize
#     tiers and its overall odds.
# Orca's debug log is what it spoke; nothing needs a speech synthesiser.
#
#   tests/a11y/orca-check.sh [path/to/orvanta]     (default: build/app/orvanta)
#
# ORCA_CHECK_DISPLAY=N uses X display :N (default: the first free one). Exits 0 when Orca
# spoke everything looked for, 1 when it did not, 77 (skipped) when Orca, Xvfb, xdotool or
# dbus-run-session is missing. Slow (about a minute) and dependent on timing, so ctest
# does not run it.
set -euo pipefail

here=$(cd "$(dirname "$0")/../.." && pwd)
program=${1:-$here/build/app/orvanta}

for tool in orca Xvfb xdotool dbus-run-session; do
  if ! command -v "$tool" >/dev/null; then
    echo "SKIP: $tool is not installed"
    exit 77
  fi
done
if [ ! -x "$program" ]; then
  echo "No program at $program: build it first" >&2
  exit 2
fi

work=$(mktemp -d)
log=$work/orca.log

# The program keeps its settings beside itself: a copy in the scratch folder, with pools that
# draw six numbers and one Powerball.
cp "$program" "$work/orvanta"
printf '[extrapool]\r\npowerball=1\r\ndrawn=1\r\nballs=9\r\n[mainpool]\r\nmdrawn=6\r\nmballs=49\r\n' \
  >"$work/orv.ini"

# Waits for the window with this title and gives it the keyboard, as a window manager would.
focus_window() {
  local window=""
  for _ in $(seq 100); do
    window=$(xdotool search --name "$1" 2>/dev/null | head -n1 || true)
    [ -n "$window" ] && break
    sleep 0.1
  done
  if [ -z "$window" ]; then
    echo "No window $1 opened" >&2
    return 1
  fi
  sleep 1
  xdotool windowfocus --sync "$window"
  sleep 2
}

# Everything below runs on its own display and its own session bus, and is stopped at the end.
session() {
  set -euo pipefail
  pids=()
  trap 'kill "${pids[@]}" 2>/dev/null || true' EXIT

  if [ -n "${ORCA_CHECK_DISPLAY:-}" ]; then
    Xvfb ":$ORCA_CHECK_DISPLAY" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
    pids+=($!)
    export DISPLAY=":$ORCA_CHECK_DISPLAY"
  else
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
    pids+=($!)
    for _ in $(seq 50); do [ -s "$work/display" ] && break; sleep 0.1; done
    export DISPLAY=":$(head -n1 "$work/display")"
  fi
  sleep 1

  export HOME="$work" XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data"
  export XDG_RUNTIME_DIR="$work/run"
  mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
  export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1

  orca --debug-file="$log" >"$work/orca.out" 2>&1 &
  pids+=($!)
  sleep 4

  (cd "$work" && exec ./orvanta >"$work/orvanta.out" 2>&1) &
  pids+=($!)
  # The splash screen hands over to the main window after two seconds.
  focus_window '^Lottery Orvanta$'
  xdotool key Return
  sleep 3

  # Lottery > Odds Of Winning...; a key sent before the menu is up is lost, so try again.
  for _ in 1 2 3 4 5; do
    xdotool keydown alt
    sleep 0.3
    xdotool key l
    sleep 0.3
    xdotool keyup alt
    sleep 1.5
    xdotool key o
    sleep 2
    xdotool search --name '^Odds Of Winning$' >/dev/null 2>&1 && break
    xdotool key Escape Escape
    sleep 1
  done
  focus_window '^Odds Of Winning$'
  # The list is third in the dialog's tab order; typing picks the entry that starts so.
  xdotool key Tab
  sleep 0.5
  xdotool key Tab
  sleep 0.5
  xdotool type --delay 200 Europe
  sleep 2
  # Flat review: the first line of the window, then each next line.
  xdotool key KP_Up
  sleep 0.5
  for _ in $(seq 30); do
    xdotool key KP_Page_Up
    sleep 0.4
  done
  sleep 1
}
export -f session focus_window
export work log

if ! dbus-run-session -- bash -c session 2>"$work/session.err"; then
  grep -v '^dbus-daemon' "$work/session.err" >&2 || true
fi
rm -f "$work/orvanta" # only the log is worth keeping

spoken() { grep -o "SPEECH OUTPUT: '[^']*'" "$log" | sed "s/^SPEECH OUTPUT: '//; s/'$//"; }

failed=0
numbers=$(spoken | grep -E "[0-9]+(, [0-9]+){5}\. Powerball\(s\): [0-9]+" || true)
if [ -n "$numbers" ]; then
  echo "PASS: after the press Orca said:"
  echo "$numbers" | sed 's/^/    /'
else
  echo "FAIL: Orca did not say the drawn numbers"
  failed=1
fi

for wanted in "EuroMillions is played once a week" "5 Main Balls + 2 Lucky Stars" \
  "1 in 76,275,360" "2 Main Balls + 1 Lucky Star" "Overall odds of a prize" "1 in 24"; do
  if spoken | grep -qF "$wanted"; then
    echo "PASS: in the odds window Orca said \"$wanted\""
  else
    echo "FAIL: in the odds window Orca did not say \"$wanted\""
    failed=1
  fi
done
if spoken | grep -qF "Syndora Advantage"; then
  echo "FAIL: Orca still read the hidden Syndora panel"
  failed=1
fi
echo "Orca's log: $log"
exit $failed
