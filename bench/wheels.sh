#!/usr/bin/env bash
# The wheel search against published records, and the verifier and move speeds against
# plain loops. Builds only what it runs, in the Release "bench" preset.
# Usage: bench/wheels.sh [seconds per case, default 60] [threads, default all] [case filter]
# The "4 if 4" and "3 if 3" rows against 10% over their records: bench/wheels.sh 60 2 ",6,4)"
# and bench/wheels.sh 60 2 ",5,3)"; each row says whether it is within, and the last line
# counts them.
# Times are wall-clock on whatever else the machine is doing: say so beside them.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --preset bench >/dev/null
cmake --build build-bench --target wheel_records bench_wheels -j4
echo "== records (${1:-60} s a case)"
build-bench/bench/wheel_records "${1:-60}" "${2:-0}" "${3:-}"
echo "== verifier and moves"
build-bench/bench/bench_wheels --benchmark_repetitions=3 --benchmark_report_aggregates_only=true
