#!/usr/bin/env bash
# Runs every fuzz target for a fixed number of runs (or FUZZ_SECONDS each), from its seed corpus.
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${FUZZ_RUNS:-2000}
for target in "${FUZZ_BUILD:-build/fuzz}"/fuzz/*_fuzz; do
  name=$(basename "$target")
  corpus=fuzz/corpus/${name%_fuzz}
  work=$(mktemp -d)
  seeds=()
  [ -d "$corpus" ] && seeds=("$corpus")
  if [ -n "${FUZZ_SECONDS:-}" ]; then
    limit=(-max_total_time="$FUZZ_SECONDS")
  else
    limit=(-runs="$runs")
  fi
  echo "== $name"
  "$target" "${limit[@]}" -max_len=70000 "$work" "${seeds[@]}" 2>&1 | tail -n 3
  rm -rf "$work"
done
