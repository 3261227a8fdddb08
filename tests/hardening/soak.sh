#!/usr/bin/env bash
# Soak run: the headless reader on the sample issue with a long random walk of keys and clicks
# (tests/hardening/soak_script.py, fixed seed), its memory sampled while it runs. Fails on a
# crash, a sanitizer or leak report, an exit other than the normal end, or a walk that did not
# go where its model said.
#
#   tests/hardening/soak.sh [BUILD_DIR] [EVENTS] [SEED]
#
# BUILD_DIR defaults to build/asan (an ASan + UBSan build, whose leak checker runs at the end);
# it needs the vx11 binary and the sample issue (the `issue` target). KEEP=1 keeps the work
# folder with the script, the dumps and the memory samples.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build=$(cd "${1:-$root/build/asan}" && pwd)
events=${2:-100000}
seed=${3:-1}
binary=$build/vx11
archive=$build/issue/VX11.DAT
[ -x "$binary" ] || { echo "soak: no $binary" >&2; exit 2; }
[ -f "$archive" ] || { echo "soak: no $archive (build the issue target)" >&2; exit 2; }

work=$(mktemp -d "${TMPDIR:-/tmp}/vx11-soak.XXXXXX")
python3 "$here/soak_script.py" "$root/src/shell/table_of_contents.cpp" "$events" "$seed" \
  "$work/script.txt" "$work/plan.json"
cp "$archive" "$work/VX11.DAT"

# A small quarantine: freed memory is poisoned for a while but not kept by the hundred megabytes,
# so the resident size shows what the program holds.
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:halt_on_error=1:quarantine_size_mb=16}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}

# Colour, VGA, font 1: the logo and every picture are shown. Printouts go nowhere.
start=$(date +%s.%N)
(cd "$work" && exec "$binary" --frontend=headless --script="$work/script.txt" --dir="$work" \
  --printer=/dev/null s v 1 >"$work/out.txt" 2>"$work/err.txt") &
pid=$!
: >"$work/rss.csv"
while kill -0 "$pid" 2>/dev/null; do
  # Only once the binary runs, not the shell that starts it.
  if [ "$(cat "/proc/$pid/comm" 2>/dev/null)" = vx11 ] &&
    rss=$(awk '/^VmRSS:/ {print $2}' "/proc/$pid/status" 2>/dev/null) && [ -n "$rss" ]; then
    echo "$(date +%s.%N) $rss" >>"$work/rss.csv"
  fi
  sleep 0.2
done
status=0
wait "$pid" || status=$?
end=$(date +%s.%N)

echo "soak: $events events, seed $seed, $(wc -l <"$work/script.txt") script lines, build $build"
echo "soak: exit status $status after $(awk -v a="$start" -v b="$end" 'BEGIN {printf "%.1f", b - a}') s"
# The memory over the run: the resident size at each quarter of the samples, and the largest.
awk -v start="$start" '
  { t[NR] = $1 - start; r[NR] = $2; if ($2 > max) max = $2 }
  END {
    if (NR == 0) { print "soak: no memory samples"; exit }
    printf "soak: %d samples; resident KiB at 1%%: %d, 25%%: %d, 50%%: %d, 75%%: %d, 100%%: %d; peak %d\n",
      NR, r[int(NR * 0.01) + 1], r[int(NR * 0.25) + 1], r[int(NR * 0.5) + 1], r[int(NR * 0.75) + 1],
      r[NR], max
    # Flat: the last half grows by less than a tenth over the first half'"'"'s peak.
    for (i = 1; i <= NR; ++i) { if (i <= NR / 2) { if (r[i] > a) a = r[i] } else if (r[i] > b) b = r[i] }
    printf "soak: peak of the first half %d KiB, of the second half %d KiB (%+.1f%%)\n", a, b,
      a ? 100 * (b - a) / a : 0
    if (a && b > a * 1.10) exit 3
  }' "$work/rss.csv" || grew=1

failed=0
if [ "$status" -ne 0 ]; then failed=1; fi
if [ "${grew:-0}" = 1 ]; then echo "soak: memory grew in the second half"; failed=1; fi
if [ -s "$work/out.txt" ]; then echo "soak: standard output:"; cat "$work/out.txt"; failed=1; fi
if grep -Eq "AddressSanitizer|LeakSanitizer|runtime error:|stores outside" "$work/err.txt"; then
  echo "soak: sanitizer report:"; head -n 40 "$work/err.txt"; failed=1
fi
python3 "$here/soak_script.py" check "$work/plan.json" "$work" || failed=1

if [ "$failed" -ne 0 ] || [ "${KEEP:-0}" = 1 ]; then
  echo "soak: work folder kept: $work"
else
  rm -rf "$work"
fi
[ "$failed" -eq 0 ] && echo "soak: clean"
exit "$failed"
