#!/usr/bin/env bash
# Runs the benchmarks and the whole-process measurements of the release build, and writes the
# figures, with the machine and the date, into bench/README.md between its two markers.
# `make bench` builds first; VX11_BENCH_BUILD=DIR measures another build folder instead.
set -uo pipefail

ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD=${VX11_BENCH_BUILD:-$ROOT/build/release}
BIN=$BUILD/vx11
PROBE=$BUILD/bench/vx11_probe
DAT=$BUILD/issue/VX11.DAT
README=$ROOT/bench/README.md

# How many runs each figure is the median of.
STARTUP_RUNS=11    # start-up, headless and tmux
PTY_RUNS=5         # terminal sessions in the probe's pty (20 Down and 3 Page Down keys each)
IDLE_RUNS=3        # 10 s idle windows, per host
IDLE_SECONDS=10
RSS_RUNS=5         # headless sessions for the peak memory

for need in "$BIN" "$PROBE" "$DAT"; do
  if [[ ! -e $need ]]; then
    echo "bench/run.sh: $need is missing; run 'make bench' (or build the benchmarks target)" >&2
    exit 1
  fi
done

WORK=$(mktemp -d "${TMPDIR:-/tmp}/vx11-bench.XXXXXX")
TMUX_SOCKET="vx11-bench-$$"
XVFB_PID=""
cleanup() {
  tmux -L "$TMUX_SOCKET" kill-server 2>/dev/null
  [[ -n $XVFB_PID ]] && kill "$XVFB_PID" 2>/dev/null
  rm -rf "$WORK"
  [[ -n ${MEMORY:-} && $MEMORY != "$WORK" ]] && rm -rf "$MEMORY"
}
trap cleanup EXIT

STARTED=$EPOCHREALTIME
ROWS=()       # the whole-process table, one markdown row each
BENCH_ROWS=() # the Google Benchmark table
NOTES=()

log() { echo "bench: $*" >&2; }
row() { ROWS+=("| $1 | $2 | $3 | $4 |"); }
# A verdict: "holds" when the awk condition on the value is true.
verdict() { awk -v v="$1" "BEGIN { exit !($2) }" && echo holds || echo "**misses**"; }
value() { sed -n "s/^$1=//p" "$2" | head -n1; }
median() { sort -g | awk '{ a[NR] = $1 } END { if (NR == 0) print "n/a"; else if (NR % 2) print a[(NR + 1) / 2]; else print (a[NR / 2] + a[NR / 2 + 1]) / 2 }'; }
cpu_seconds() { awk -v hz="$(getconf CLK_TCK)" '{ sub(/^.*\) /, ""); print ($12 + $13) / hz }' "/proc/$1/stat"; }
# Nanoseconds on a processor and times scheduled in, over all the process's threads.
sched() { cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{ t += $1; n += $3 } END { print t + 0, n + 0 }'; }
# An idle window of IDLE_SECONDS: "CPU% WAKEUPS_PER_SECOND".
idle_window() {
  local a b
  a=$(sched "$1")
  sleep "$IDLE_SECONDS"
  b=$(sched "$1")
  awk -v a="$a" -v b="$b" -v s="$IDLE_SECONDS" 'BEGIN { split(a, x, " "); split(b, y, " ");
    printf "%.4f %.1f", (y[1] - x[1]) / 1e9 / s * 100, (y[2] - x[2]) / s }'
}

# Two issue folders on the sample issue, each with a complete settings file: no questions.
for kind in nologo vga; do
  mkdir -p "$WORK/$kind"
  ln -s "$DAT" "$WORK/$kind/VX11.DAT"
  "$PROBE" cfg "$WORK/$kind" "$([[ $kind == vga ]] && echo vga || echo novga)" || exit 1
done
NOLOGO=$WORK/nologo
VGA=$WORK/vga
# The sample issue rebuilt from its extracted project: the same issue, with its table of
# contents read from the archive.
PACK=$(dirname "$BIN")/tools/vx11pack/vx11pack
OWNTABLE=$WORK/owntable
if [[ -x $PACK ]] && "$PACK" extract "$DAT" -o "$WORK/project" >/dev/null &&
  mkdir -p "$OWNTABLE" && "$PACK" build "$WORK/project/vx11pack.manifest" \
    -o "$OWNTABLE/VX11.DAT" >/dev/null 2>&1; then
  "$PROBE" cfg "$OWNTABLE" novga || exit 1
else
  OWNTABLE=
fi
# And one with no settings at all, fresh for each run (a run that ends saves its settings): the
# first question, with its blinking cursor.
question_folder() {
  local folder=$WORK/question$1
  mkdir -p "$folder"
  ln -sf "$DAT" "$folder/VX11.DAT"
  echo "$folder"
}

# ---------------------------------------------------------------- the hot paths
log "Google Benchmark: the hot paths"
for bench in "$BUILD"/bench/vx11_bench_*; do
  [[ -x $bench ]] || continue
  "$bench" --benchmark_min_time=0.2 --benchmark_repetitions=3 \
    --benchmark_report_aggregates_only=true --benchmark_color=false \
    --benchmark_counters_tabular=false >"$WORK/bench.txt" 2>/dev/null
  # "NAME_median  TIME UNIT  CPU UNIT  ITERATIONS  counter=value ..."
  while read -r name time unit cpu cpuunit _ counters; do
    BENCH_ROWS+=("| \`${name%_median}\` | $cpu $cpuunit | ${counters:-} |")
  done < <(grep -E '^BM_[^ ]*_median ' "$WORK/bench.txt")
done

# ---------------------------------------------------------------- start-up
log "start-up, headless"
printf 'text %s\n' "$WORK/menu.txt" >"$WORK/menu.script"
"$PROBE" run "$STARTUP_RUNS" /bin/true >"$WORK/true.txt"
"$PROBE" run "$STARTUP_RUNS" "$BIN" --version >"$WORK/version.txt"
"$PROBE" run "$STARTUP_RUNS" "$BIN" --frontend=headless --script="$WORK/menu.script" \
  --dir="$NOLOGO" >"$WORK/headless.txt"
# The same with the dump kept off the disk: a dump is a plain file renamed over the last one,
# which makes ext4 write it out (its guard for files replaced by a rename), the disk's time, not
# the start's. A dump is never written into a device, so it goes to a file in memory instead.
MEMORY=$(mktemp -d "/dev/shm/vx11-bench.XXXXXX" 2>/dev/null || echo "$WORK")
printf 'text %s\n' "$MEMORY/menu.txt" >"$WORK/null.script"
"$PROBE" run "$STARTUP_RUNS" "$BIN" --frontend=headless --script="$WORK/null.script" \
  --dir="$NOLOGO" >"$WORK/headless-null.txt"
# Start-up against the cheapest process there is: the same machine's /bin/true, measured now.
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.1f", (b > 0 ? a / b : 0) }'; }
TRUE_MS=$(value wall_ms_median "$WORK/true.txt")
if grep -q LOGOUT "$WORK/menu.txt" 2>/dev/null; then
  v=$(value wall_ms_median "$WORK/version.txt")
  r=$(ratio "$v" "$TRUE_MS")
  row "Process start and exit, no work (\`vx11 --version\`; \`/bin/true\`: $TRUE_MS ms)" \
    "$v ms (×$r)" "≤ 3 × /bin/true" "$(verdict "$r" 'v <= 3')"
  h=$(value wall_ms_median "$WORK/headless.txt")
  r=$(ratio "$h" "$TRUE_MS")
  row "Start-up to the first menu, headless (process start to exit after the menu dump)" \
    "$h ms (×$r)" "—" "the dump rewrites a file"
  h=$(value wall_ms_median "$WORK/headless-null.txt")
  r=$(ratio "$h" "$TRUE_MS")
  row "Start-up to the first menu and exit, headless, the dump in memory (/dev/shm)" \
    "$h ms (×$r)" "≤ 3 × /bin/true" "$(verdict "$r" 'v <= 3')"
  if [[ -n $OWNTABLE ]]; then
    "$PROBE" run "$STARTUP_RUNS" "$BIN" --frontend=headless --script="$WORK/null.script" \
      --dir="$OWNTABLE" >"$WORK/headless-owntable.txt"
    h=$(value wall_ms_median "$WORK/headless-owntable.txt")
    r=$(ratio "$h" "$TRUE_MS")
    row "The same with the issue's table of contents read from its archive (the sample rebuilt)" \
      "$h ms (×$r)" "≤ 3 × /bin/true" "$(verdict "$r" 'v <= 3')"
  fi
  row "Libraries the program loads (\`ldd vx11\`)" "$(ldd "$BIN" | grep -c '=>')" "no SDL, X11, Wayland or audio" \
    "$(ldd "$BIN" | grep -qiE 'sdl|libx|wayland|asound|pulse|xcb' && echo '**misses**' || echo holds)"
else
  row "Start-up to the first menu, headless" "n/a" "—" "the menu dump did not show the menu"
fi

log "the terminal host in the probe's own pty"
if "$PROBE" terminal "$PTY_RUNS" "$BIN" "$NOLOGO" "$VGA" >"$WORK/pty.txt" 2>"$WORK/pty.err"; then
  P=$WORK/pty.txt
  row "Start-up to the first menu, terminal host (pty: fork to the end of the menu frame)" \
    "$(value startup_ms_median "$P") ms" "—" "worst $(value startup_ms_max "$P") ms"
  for key in down pgdn; do
    label=$([[ $key == down ]] && echo "Down" || echo "Page Down")
    lat=$(value ${key}_latency_ms_median "$P")
    worst=$(value ${key}_latency_ms_max "$P")
    row "Key to updated screen, terminal host, $label in an article, median of $(value ${key}_count "$P")" \
      "$lat ms" "< 14 ms" "$(verdict "$lat" 'v < 14')"
    row "Key to updated screen, terminal host, $label, worst of $(value ${key}_count "$P") ($(value ${key}_late_count "$P") over 5 ms)" \
      "$worst ms" "< 14 ms" "$(verdict "$worst" 'v < 14')"
  done
  for key in down pgdn repaint; do
    case $key in
      down) label="one Down key in an article" ;;
      pgdn) label="one Page Down in an article" ;;
      repaint) label="a full repaint (SIGWINCH)" ;;
    esac
    bytes=$(value ${key}_bytes_median "$P")
    ideal=$(value ${key}_ideal_bytes_median "$P")
    ratio=$(awk -v b="$bytes" -v i="$ideal" 'BEGIN { printf "%.2f", (i > 0 ? b / i : 0) }')
    row "Bytes to the terminal for $label (median; ideal writer: $ideal)" \
      "$bytes B (×$ratio)" "≤ 2 × ideal" "$(verdict "$ratio" 'v <= 2')"
  done
  row "Peak RSS, terminal host: menu, article, scrolling, repaint" \
    "$(value rss_text_kb_median "$P") kB" "—" ""
  row "Peak RSS, terminal host: logo, menu, article, a picture" \
    "$(value rss_pictures_kb "$P") kB" "—" ""
  frames=$(value logo_frames "$P")
  gap=$(value logo_frame_interval_ms_median "$P")
  ok="**misses**"
  if awk -v f="$frames" -v g="$gap" 'BEGIN { exit !(f >= 16 && f <= 17 && g > 13.5 && g < 15) }'; then
    ok=holds
  fi
  row "Fade in of the start-up logo, terminal host's frames (the black picture, then the steps), median gap" \
    "$frames frames, $gap ms apart" "16 steps at 70 Hz" "$ok; $(value logo_frame_bytes_mean "$P") B of half blocks a frame"
else
  row "Terminal host in a pty" "n/a" "—" "the probe failed: $(tail -n1 "$WORK/pty.err")"
fi

log "peak memory, headless"
cat >"$WORK/session.script" <<'EOF'
key Space
key Enter
key PgDn
key PgDn
key PgDn
key Esc
key Down
key Down
key Down
key Enter
key Enter
key Space
key Esc
key Esc
EOF
"$PROBE" run "$RSS_RUNS" "$BIN" --frontend=headless --script="$WORK/session.script" \
  --dir="$VGA" >"$WORK/rss.txt"
row "Peak RSS, headless: logo, menu, article, a picture (median of $RSS_RUNS)" \
  "$(value maxrss_kb_median "$WORK/rss.txt") kB" "—" "exit status $(value exit_status "$WORK/rss.txt")"

# ---------------------------------------------------------------- the terminal host in tmux
if command -v tmux >/dev/null; then
  log "the terminal host in tmux: start-up and ${IDLE_SECONDS} s idle windows"
  printf 'set -g status off\nset -g default-terminal xterm-256color\n' >"$WORK/tmux.conf"
  tmx() { tmux -L "$TMUX_SOCKET" -f "$WORK/tmux.conf" "$@"; }
  startups=()
  idles=()
  wakeups=()
  reader="exec env TERM=xterm-256color COLORTERM=truecolor LC_ALL=C.UTF-8 '$BIN' --frontend=terminal --dir='$NOLOGO'"
  for ((i = 1; i <= STARTUP_RUNS; i++)); do
    # The pane's shell waits for a line, so the clock starts at the key, not at tmux's start.
    tmx new-session -d -s "b$i" -x 100 -y 30 "sh -c \"read go; $reader\""
    for _ in $(seq 100); do
      [[ $(tmx display -p -t "b$i" '#{pane_current_command}') == sh ]] && break
      sleep 0.02
    done
    sleep 0.1
    t0=$EPOCHREALTIME
    tmx send-keys -t "b$i" Enter
    shown=""
    for _ in $(seq 4000); do
      if tmx capture-pane -p -t "b$i" | grep -q LOGOUT; then
        shown=$EPOCHREALTIME
        break
      fi
    done
    if [[ -n $shown ]]; then
      startups+=("$(awk -v a="$t0" -v b="$shown" 'BEGIN { printf "%.1f", (b - a) * 1000 }')")
      if ((i <= IDLE_RUNS)); then
        pid=$(tmx display -p -t "b$i" '#{pane_pid}')
        sleep 1
        read -r cpu wakes < <(idle_window "$pid")
        idles+=("$cpu")
        wakeups+=("$wakes")
      fi
    fi
    tmx kill-session -t "b$i" 2>/dev/null
  done
  m=$(printf '%s\n' "${startups[@]}" | median)
  row "Start-up to the first menu, terminal host in tmux (Enter to the pane showing it, median of ${#startups[@]})" \
    "$m ms" "—" "polled with capture-pane, so it includes tmux's own drawing"
  m=$(printf '%s\n' "${idles[@]}" | median)
  row "Idle CPU, terminal host in tmux, menu shown, ${IDLE_SECONDS} s (median of ${#idles[@]}: ${idles[*]})" \
    "$m %" "< 0.05 % of a core" "$(verdict "$m" 'v < 0.05')"
  m=$(printf '%s\n' "${wakeups[@]}" | median)
  row "Wake-ups a second, terminal host in tmux, menu shown (schedstat, median of ${#wakeups[@]}: ${wakeups[*]})" \
    "$m" "0" "$(verdict "$m" 'v == 0')"
else
  row "Terminal host in tmux" "n/a" "—" "tmux is not installed"
fi

# ---------------------------------------------------------------- the SDL host under Xvfb
if [[ ! -e $BUILD/vx11-sdl.so ]]; then
  row "SDL host" "n/a" "—" "this build has no window module"
elif ! command -v Xvfb >/dev/null || ! command -v xdotool >/dev/null; then
  row "SDL host" "n/a" "—" "Xvfb and xdotool are needed"
else
  log "the SDL host under Xvfb: ${IDLE_SECONDS} s idle windows and a session"
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$WORK/display" 2>"$WORK/xvfb.log" &
  XVFB_PID=$!
  for _ in $(seq 200); do [[ -s $WORK/display ]] && break; sleep 0.05; done
  export DISPLAY=":$(head -n1 "$WORK/display")"
  window_of() {
    for _ in $(seq 400); do
      w=$(xdotool search --pid "$1" --name "Vexmorandil XI" 2>/dev/null | head -n1)
      [[ -n $w ]] && echo "$w" && return 0
      sleep 0.05
    done
    return 1
  }
  idles=()
  wakeups=()
  menu_rss=()
  for ((i = 1; i <= IDLE_RUNS; i++)); do
    SDL_VIDEODRIVER=x11 "$BIN" --frontend=sdl --dir="$NOLOGO" >/dev/null 2>&1 &
    pid=$!
    if window_of "$pid" >/dev/null; then
      sleep 2
      read -r cpu wakes < <(idle_window "$pid")
      idles+=("$cpu")
      wakeups+=("$wakes")
      menu_rss+=("$(awk '/^VmHWM/ { print $2 }' "/proc/$pid/status")")
    fi
    kill "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
  done
  m=$(printf '%s\n' "${idles[@]}" | median)
  row "Idle CPU, SDL host under Xvfb, menu shown, ${IDLE_SECONDS} s (median of ${#idles[@]}: ${idles[*]})" \
    "$m %" "< 0.05 % of a core" "$(verdict "$m" 'v < 0.05')"
  m=$(printf '%s\n' "${wakeups[@]}" | median)
  row "Wake-ups a second, SDL host under Xvfb, menu shown (schedstat, median of ${#wakeups[@]}: ${wakeups[*]})" \
    "$m" "0" "$(verdict "$m" 'v == 0')"
  m=$(printf '%s\n' "${menu_rss[@]}" | median)
  row "Peak RSS, SDL host under Xvfb at the main menu (median of ${#menu_rss[@]})" \
    "$m kB" "≤ 40 MB (105 MB with the GL renderer before)" "$(verdict "$m" 'v <= 40960')"

  # The first question: the cursor blinks, 8 frames on and 8 off at 70 Hz, so the window wakes
  # at each of its 8.75 phases a second (the pixels go out with no wait for the server's answer).
  idles=()
  wakeups=()
  for ((i = 1; i <= IDLE_RUNS; i++)); do
    SDL_VIDEODRIVER=x11 "$BIN" --frontend=sdl --ask --dir="$(question_folder "$i")" >/dev/null 2>&1 &
    pid=$!
    if window_of "$pid" >/dev/null; then
      sleep 2
      read -r cpu wakes < <(idle_window "$pid")
      idles+=("$cpu")
      wakeups+=("$wakes")
    fi
    kill "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
  done
  m=$(printf '%s\n' "${idles[@]}" | median)
  row "Idle CPU, SDL host under Xvfb, the first question (cursor blinking), ${IDLE_SECONDS} s (median of ${#idles[@]}: ${idles[*]})" \
    "$m %" "< 0.1 % of a core (1.2 % drawing the whole page)" "$(verdict "$m" 'v < 0.1')"
  m=$(printf '%s\n' "${wakeups[@]}" | median)
  row "Wake-ups a second, SDL host under Xvfb, the first question (schedstat, median of ${#wakeups[@]}: ${wakeups[*]})" \
    "$m" "≤ 9: each cursor phase (17.5 waiting for the server's answer)" "$(verdict "$m" 'v <= 9')"
  # What waking at the cursor's rate costs this machine at all: a process that only sleeps and
  # wakes every 114 ms (8.75 times a second), measured the same way.
  floors=()
  for ((i = 1; i <= IDLE_RUNS; i++)); do
    "$PROBE" ticks 114 &
    pid=$!
    sleep 1
    read -r cpu wakes < <(idle_window "$pid")
    floors+=("$cpu")
    kill "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
  done
  m=$(printf '%s\n' "${floors[@]}" | median)
  row "Idle CPU of a process that only wakes 8.75 times a second, the machine's floor for the question (median of ${#floors[@]}: ${floors[*]})" \
    "$m %" "—" "what the window's figure above cannot go below"

  # A session like the others: the logo, the first article paged through, the first picture.
  SDL_VIDEODRIVER=x11 "$BIN" --frontend=sdl --dir="$VGA" >/dev/null 2>&1 &
  pid=$!
  if w=$(window_of "$pid"); then
    xdotool windowfocus --sync "$w" 2>/dev/null
    for keys in "space" "Return" "Next" "Next" "Next" "Escape" "Down" "Down" "Down" "Return" \
      "Return" "space"; do
      sleep 0.6
      xdotool key "$keys" 2>/dev/null
    done
    sleep 0.6
    status=/proc/$pid/status
    row "Peak RSS, SDL host: logo, menu, article, a picture" \
      "$(awk '/^VmHWM/ { print $2 }' "$status") kB" "—" \
      "now $(awk '/^RssAnon/ { print $2 }' "$status") kB private, $(awk '/^RssFile/ { print $2 }' "$status") kB mapped files (libraries)"
  fi
  kill "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
fi

# ---------------------------------------------------------------- fades
log "fades"
if "$PROBE" fades "$VGA" >"$WORK/fades.txt"; then
  F=$WORK/fades.txt
  for clock in virtual real; do
    name=$([[ $clock == virtual ]] && echo "virtual time (as headless)" || echo "real time")
    for dir in in out; do
      frames=$(value ${clock}_fade_${dir}_frames "$F")
      steps=$(value ${clock}_fade_${dir}_steps "$F")
      span=$(value ${clock}_fade_${dir}_span_ms "$F")
      ok="**misses**"
      if [[ $frames == 16 && $steps == 16 ]] && awk -v s="$span" 'BEGIN { exit !(s > 205 && s < 225) }'; then
        ok=holds
      fi
      row "Fade $dir of the start-up logo, $name: frames (distinct palettes), first to last retrace" \
        "$frames ($steps), $span ms" "16 frames at 70 Hz: 15 × 14.29 = 214.3 ms" "$ok"
    done
    row "Retrace interval during the fades, $name (median)" \
      "$(value ${clock}_frame_interval_ms_median "$F") ms" "14.29 ms" ""
  done
fi

# ---------------------------------------------------------------- the report
ELAPSED=$(awk -v a="$STARTED" -v b="$EPOCHREALTIME" 'BEGIN { printf "%.0f", b - a }')
CPU=$(grep -m1 'model name' /proc/cpuinfo | sed 's/.*: //')
{
  echo "<!-- figures:begin (written by bench/run.sh; do not edit by hand) -->"
  echo "Measured $(date -u '+%Y-%m-%d %H:%M UTC') on $(nproc) cores, CPU \"$CPU\", $(uname -sr);"
  echo "build \`$(basename "$BUILD")\` ($(sed -n 's/^CMAKE_BUILD_TYPE:STRING=//p' "$BUILD/CMakeCache.txt" 2>/dev/null))."
  echo "bench/run.sh took $ELAPSED s."
  echo
  echo "### Whole process"
  echo
  echo "| figure | value | target | verdict |"
  echo "|---|---|---|---|"
  printf '%s\n' "${ROWS[@]}"
  echo
  echo "### Hot paths (Google Benchmark, CPU time, median of 3 repetitions)"
  echo
  echo "| benchmark | time | counters |"
  echo "|---|---|---|"
  printf '%s\n' "${BENCH_ROWS[@]}"
  echo "<!-- figures:end -->"
} >"$WORK/figures.md"

if [[ -f $README ]] && grep -q 'figures:begin' "$README"; then
  awk -v figures="$WORK/figures.md" '
    /figures:begin/ { while ((getline line < figures) > 0) print line; skip = 1; next }
    /figures:end/ { skip = 0; next }
    !skip { print }' "$README" >"$WORK/README.md" && cp "$WORK/README.md" "$README"
else
  cat "$WORK/figures.md" >>"$README"
fi
cat "$WORK/figures.md"
