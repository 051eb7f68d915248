#!/usr/bin/env bash
# The package as a user meets it: the .deb is unpacked into a throwaway root that the user
# cannot write to, and an ordinary user with a fresh home starts the program from an
# unrelated folder. The pool entries typed in must be saved to ~/.config/orvanta/orv.ini when
# the window is closed and come back at the next start, and Help > Contents must hand the
# desktop the installed help page.
#
# Usage: tests/package/e2e.sh [package.deb]    (default: the newest in build-package/)
#   ORV_E2E_DISPLAY=:NN       X display number for the test's own X server (default: a free one)
#   ORV_E2E_SCREENSHOT=f.png  keep a picture of the screen at the second start
set -euo pipefail
cd "$(dirname "$0")/../.."

deb="${1:-$(ls -t build-package/orvanta_*.deb 2>/dev/null | head -n1)}"
[ -f "$deb" ] || {
  echo "e2e: no package; build one with scripts/package.sh" >&2
  exit 1
}
deb="$(realpath "$deb")"

tmp="$(mktemp -d)"
chmod 755 "$tmp"
root="$tmp/root" home="$tmp/home" work="$tmp/work" bin="$tmp/bin" runtime="$tmp/runtime"
opened="$tmp/opened.log" log="$tmp/orvanta.log"
program_pid="" xvfb_pid="" created_user=""

# The user can only be removed once nothing of it runs, so both processes are waited for.
cleanup() {
  for pid in $program_pid $xvfb_pid; do
    kill "$pid" 2>/dev/null && wait "$pid" 2>/dev/null || true
  done
  [ -z "$created_user" ] || userdel "$created_user" 2>/dev/null || true
  chmod -R u+w "$tmp" 2>/dev/null || true
  rm -rf "$tmp"
}
trap cleanup EXIT

fail() {
  echo "e2e: FAIL: $*" >&2
  if [ -s "$log" ]; then
    echo "--- program output ---" >&2
    cat "$log" >&2
  fi
  exit 1
}

# CI runs as root, and a root user could write anywhere; the program must run as someone who
# cannot write beside it.
user="$(id -un)"
if [ "$(id -u)" -eq 0 ]; then
  user="orvanta-e2e"
  if ! id "$user" >/dev/null 2>&1; then
    useradd --system --user-group --no-create-home --home-dir /nonexistent \
      --shell /usr/sbin/nologin "$user"
    created_user="$user"
  fi
fi

dpkg -x "$deb" "$root"
chmod -R a-w "$root"
mkdir -p "$home" "$work" "$bin" "$runtime"
chmod 700 "$runtime"
: >"$opened"
chmod 666 "$opened"
# Qt's desktop services on a plain X session hand URLs to xdg-open; this one only records them.
cat >"$bin/xdg-open" <<EOF
#!/bin/sh
printf '%s\n' "\$*" >>"$opened"
EOF
chmod 755 "$bin/xdg-open"
[ "$(id -u)" -ne 0 ] || chown "$user:" "$home" "$work" "$runtime"

if [ -n "${ORV_E2E_DISPLAY:-}" ]; then
  display="$ORV_E2E_DISPLAY"
  Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
  xvfb_pid=$!
else
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$tmp/display" >/dev/null 2>&1 &
  xvfb_pid=$!
  for _ in $(seq 50); do
    [ -s "$tmp/display" ] && break
    sleep 0.1
  done
  display=":$(cat "$tmp/display")"
fi
export DISPLAY="$display"
for _ in $(seq 50); do
  xdotool getdisplaygeometry >/dev/null 2>&1 && break
  sleep 0.1
done
xdotool getdisplaygeometry >/dev/null 2>&1 || fail "the X server on $display did not start"

# The user's whole environment: nothing of the caller's leaks in.
as_user=(env -i "HOME=$home" "PATH=$bin:/usr/bin:/bin" "DISPLAY=$display"
  "XDG_RUNTIME_DIR=$runtime" "LANG=C.UTF-8" "QT_QPA_PLATFORM=xcb"
  "DBUS_SESSION_BUS_ADDRESS=disabled:")
[ "$(id -u)" -ne 0 ] || as_user=(setpriv --reuid="$user" --regid="$user" --init-groups -- "${as_user[@]}")

# The main window appears after the two-second splash; it is found by its caption.
start_program() {
  (cd "$work" && exec "${as_user[@]}" "$root/usr/bin/orvanta") >>"$log" 2>&1 &
  program_pid=$!
  window=""
  for _ in $(seq 150); do
    window="$(xdotool search --onlyvisible --name '^Lottery Orvanta$' 2>/dev/null | head -n1 || true)"
    [ -n "$window" ] && break
    kill -0 "$program_pid" 2>/dev/null || fail "the program ended before its window appeared"
    sleep 0.2
  done
  [ -n "$window" ] || fail "no window named \"Lottery Orvanta\" within 30 s"
  xdotool windowfocus --sync "$window"
  sleep 0.5
}

# Closing the window the way a window manager's close box does, so the program's close
# handler (which saves the entries) runs; File > Exit would skip it.
close_program() {
  /usr/bin/python3 - "$window" <<'EOF'
import sys
from Xlib import X, display, protocol
d = display.Display()
window = d.create_resource_object("window", int(sys.argv[1]))
close = protocol.event.ClientMessage(
    window=window, client_type=d.intern_atom("WM_PROTOCOLS"),
    data=(32, [d.intern_atom("WM_DELETE_WINDOW"), X.CurrentTime, 0, 0, 0]))
window.send_event(close, event_mask=X.NoEventMask)
d.flush()
EOF
  for _ in $(seq 75); do
    kill -0 "$program_pid" 2>/dev/null || break
    sleep 0.2
  done
  ! kill -0 "$program_pid" 2>/dev/null || fail "the program did not end within 15 s of closing its window"
  local status=0
  wait "$program_pid" || status=$?
  program_pid=""
  [ "$status" -eq 0 ] || fail "the program exited with status $status"
}

ini="$home/.config/orvanta/orv.ini"
# Reads one key as a profile-file reader would: names without regard to case, CRLF lines.
ini_value() {
  awk -v section="$1" -v key="$2" '
    { sub(/\r$/, "") }
    /^[ \t]*\[/ { current = tolower($0); gsub(/[][ \t]/, "", current); next }
    current == section && index($0, "=") {
      name = tolower(substr($0, 1, index($0, "=") - 1)); gsub(/[ \t]/, "", name)
      if (name == key && !found) { found = 1; value = substr($0, index($0, "=") + 1) }
    }
    END { gsub(/^[ \t]+|[ \t]+$/, "", value); print value }' "$ini"
}
expect_saved_entries() {
  [ -f "$ini" ] || fail "$1: no settings file at ~/.config/orvanta/orv.ini"
  local section key want got
  while read -r section key want; do
    got="$(ini_value "$section" "$key")"
    [ "$got" = "$want" ] || fail "$1: [$section] $key is \"$got\", expected \"$want\""
  done <<'EOF'
mainpool mdrawn 5
mainpool mballs 39
extrapool powerball 1
extrapool drawn 2
extrapool balls 11
EOF
}

# The command line is answered before any window or display is needed.
version="$("${as_user[@]}" DISPLAY= "$root/usr/bin/orvanta" --version 2>&1)" || fail "--version failed: $version"
[ "$version" = "orvanta $(dpkg-deb -f "$deb" Version)" ] || fail "--version printed \"$version\""

# The tickets store keeps its tickets in SQLite: the package must bring it.
added="$("${as_user[@]}" "$root/usr/bin/orvanta-pick" tickets add --lottery uk-lotto-2015 \
  3 11 19 27 38 45 2>&1)" || fail "orvanta-pick could not keep a ticket: $added"
listed="$("${as_user[@]}" "$root/usr/bin/orvanta-pick" tickets list 2>&1)" ||
  fail "orvanta-pick could not list the tickets: $listed"
case "$listed" in
  *"3 11 19 27 38 45"*) ;;
  *) fail "the ticket kept was not listed: $listed" ;;
esac

# The Fairness Check's charts need the chart library and the tickets store SQLite; a results
# update needs the network library, the zip library, OpenSSL for the TLS plugin and the
# system's certificates: the package must bring them all.
depends="$(dpkg-deb -f "$deb" Depends)"
for needed in libqt6network6 libqt6charts6 libsqlite3-0 libzip4 libssl3 ca-certificates; do
  case "$depends" in
    *"$needed"*) ;;
    *) fail "the package does not depend on $needed: $depends" ;;
  esac
done
refused="$("${as_user[@]}" "$root/usr/bin/orvanta-pick" results update --lottery nolotto 2>&1)" &&
  fail "orvanta-pick results update took an unknown lottery"
case "$refused" in
  *"nolotto is not a lottery this program knows"*) ;;
  *) fail "orvanta-pick results update did not run: $refused" ;;
esac

# First start: no settings anywhere, so every field is empty and the box unticked; the focus
# starts on the Orvanta button and Tab walks the fields in their tab order.
start_program
xdotool key --delay 120 Tab
xdotool type --delay 120 5
xdotool key --delay 120 Tab
xdotool type --delay 120 39
xdotool key --delay 120 Tab space Tab
xdotool type --delay 120 2
xdotool key --delay 120 Tab
xdotool type --delay 120 11
sleep 0.3
close_program
expect_saved_entries "after the first run"
for stray in "$root/usr/bin/orv.ini" "$work/orv.ini"; do
  [ ! -e "$stray" ] || fail "a settings file was written to $stray"
done

# Second start: the entries must be read back. Closing again saves what the window holds, so
# the file still holding the typed values shows that they came back into the fields.
start_program
[ -z "${ORV_E2E_SCREENSHOT:-}" ] || import -window root "$ORV_E2E_SCREENSHOT"
xdotool key --delay 200 alt+h c
page=""
for _ in $(seq 50); do
  page="$(head -n1 "$opened")"
  [ -n "$page" ] && break
  sleep 0.2
done
[ -n "$page" ] || fail "Help > Contents handed nothing to xdg-open"
case "$page" in
  file://*) ;;
  *) fail "Help > Contents opened \"$page\", not a local file" ;;
esac
installed="$(realpath "$root/usr/share/orvanta/help/welcome.html")"
[ "$(realpath -m "${page#file://}")" = "$installed" ] ||
  fail "Help > Contents opened \"$page\", expected the installed $installed"
close_program
expect_saved_entries "after the second run"

echo "e2e: PASS: entries saved to and read back from ~/.config/orvanta/orv.ini; help opened $page"
