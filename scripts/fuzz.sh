#!/usr/bin/env bash
# Builds the libFuzzer harnesses (clang, AddressSanitizer, UndefinedBehaviorSanitizer) and
# runs each for a while from its seed corpus; any finding fails the run and leaves the
# input that shows it in build-fuzz/findings/.
# Usage: scripts/fuzz.sh [seconds per harness]   (default 60)
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"

scripts/setup.sh
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz

export ASAN_OPTIONS="abort_on_error=1"
export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
findings="$PWD/build-fuzz/findings"
mkdir -p "$findings"
failed=()
for seeds in fuzz/corpus/*/; do
  name="$(basename "$seeds")"
  harness="build-fuzz/fuzz/fuzz_$name"
  # New inputs go to a scratch corpus, so the seeds in the repository stay as they are.
  work="$(mktemp -d)"
  echo "== $name: ${seconds}s"
  if ! "$harness" -dict=fuzz/ini.dict -max_total_time="$seconds" -timeout=10 \
      -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$findings/$name-" \
      "$work" "$seeds" 2>"$work.log"; then
    tail -n 40 "$work.log"
    failed+=("$name")
  else
    grep -E '^(Done|stat::number_of_executed_units)' "$work.log" || true
  fi
  rm -rf "$work" "$work.log"
done

if [ ${#failed[@]} -ne 0 ]; then
  echo "Findings in: ${failed[*]} (inputs in $findings)"
  exit 1
fi
echo "No findings."
