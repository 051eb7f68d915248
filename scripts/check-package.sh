#!/usr/bin/env bash
# Checks a built .deb as a distribution would before accepting it: the files a desktop needs
# are there, and the desktop entry, the AppStream data and the package itself pass their
# validators with no errors and no warnings (hints and infos are allowed).
# Usage: scripts/check-package.sh <package.deb>
set -euo pipefail
deb="${1:?usage: scripts/check-package.sh <package.deb>}"
assets="$(cd "$(dirname "$0")/../assets" && pwd)"

root="$(mktemp -d)"
trap 'rm -rf "$root"' EXIT
dpkg -x "$deb" "$root"
status=0
fail() {
  echo "check-package: $*" >&2
  status=1
}

for file in usr/bin/orvanta usr/share/man/man1/orvanta.1.gz \
  usr/share/doc/orvanta/copyright usr/share/doc/orvanta/changelog.gz \
  usr/share/icons/hicolor/scalable/apps/orvanta.svg \
  usr/share/icons/hicolor/{48x48,128x128,256x256}/apps/orvanta.png; do
  [ -f "$root/$file" ] || fail "the package lacks /$file"
done
# Every help page the windows can open.
for page in "$assets"/help/*.html; do
  [ "$(basename "$page")" = nav.html ] && continue
  file="usr/share/orvanta/help/$(basename "$page")"
  [ -f "$root/$file" ] || fail "the package lacks /$file"
done
# The terminal tool, its manual and its shell completions.
for file in usr/bin/orvanta-pick usr/share/man/man1/orvanta-pick.1.gz \
  usr/share/bash-completion/completions/orvanta-pick \
  usr/share/zsh/vendor-completions/_orvanta-pick; do
  [ -f "$root/$file" ] || fail "the package lacks /$file"
done

entries=("$root"/usr/share/applications/*.desktop)
metainfo=("$root"/usr/share/metainfo/*.metainfo.xml)
[ -f "${entries[0]}" ] || fail "the package has no desktop entry"
[ -f "${metainfo[0]}" ] || fail "the package has no AppStream metainfo file"
for file in "${entries[@]}" "${metainfo[@]}"; do
  [ -f "$file" ] || continue
  # The AppStream id and the desktop entry's name must be one and the same id.
  id="$(basename "$file")"
  id="${id%.desktop}"
  id="${id%.metainfo.xml}"
  [ -f "$root/usr/share/applications/$id.desktop" ] && [ -f "$root/usr/share/metainfo/$id.metainfo.xml" ] ||
    fail "$id: the desktop entry and the AppStream file are not named by the same id"
done

# desktop-file-validate exits 0 on warnings, so its report is read as well.
for entry in "${entries[@]}"; do
  [ -f "$entry" ] || continue
  report="$(desktop-file-validate "$entry" 2>&1)" || fail "desktop-file-validate failed"
  [ -z "$report" ] || echo "$report"
  ! grep -qE ': (error|warning):' <<<"$report" || fail "$(basename "$entry") has errors or warnings"
done

for file in "${metainfo[@]}"; do
  [ -f "$file" ] || continue
  report="$(appstreamcli validate --no-net "$file" 2>&1)" || fail "appstreamcli validate failed"
  echo "$report"
  ! grep -qE '^[EW]: ' <<<"$report" || fail "$(basename "$file") has errors or warnings"
done

lintian --fail-on error,warning "$deb" || fail "lintian reports errors or warnings"

[ "$status" -eq 0 ] && echo "check-package: $(basename "$deb") passes"
exit "$status"
