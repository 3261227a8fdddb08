#!/usr/bin/env bash
# Installs the Debian packages from FOLDER (default build/package), uses the installed reader as
# an ordinary user in an empty folder, and removes the packages again: the sample issue opens,
# settings saved and a bookmark set in one run are there in the next (from the state folder,
# which the first run names), a writable copy of the issue takes them back into its own files,
# the installed files are unchanged, and nothing is left behind. Run as root (CI).
set -euo pipefail
cd "$(dirname "$0")/.."
FOLDER=${1:-build/package}
USER_NAME=vx11check
fail() { echo "check_packages: $*" >&2; exit 1; }

[[ $(id -u) == 0 ]] || fail "run as root"
shopt -s nullglob
debs=("$FOLDER"/vx11_*.deb "$FOLDER"/vx11-sdl_*.deb)
((${#debs[@]} == 2)) || fail "expected the packages vx11 and vx11-sdl in $FOLDER"

# What the system holds outside the users' folders, before and after (less the caches the
# system's triggers rebuild and the account files' backups that adding the user leaves).
snapshot() {
  { find /usr /etc -xdev 2>/dev/null || true; } |
    grep -Ev '^/etc/ld\.so\.cache$|^/etc/(passwd|shadow|group|gshadow|subuid|subgid)-$|/icon-theme\.cache$|/mimeinfo\.cache$' |
    sort
}
WORK=$(mktemp -d)
# On the way out, whatever happened: the packages and the user are gone again.
cleanup() {
  apt-get purge -y -qq vx11-sdl vx11 >/dev/null 2>&1 || true
  userdel -r "$USER_NAME" >/dev/null 2>&1 || true
  rm -rf "$WORK"
}
trap cleanup EXIT
snapshot >"$WORK/before"

export DEBIAN_FRONTEND=noninteractive
apt-get install -y -qq "$(realpath "${debs[0]}")" "$(realpath "${debs[1]}")" >/dev/null
command -v vx11 >/dev/null || fail "vx11 is not on PATH after installing"
if ldd "$(command -v vx11)" | grep -Ei 'sdl|libx|wayland|asound|pulse|xcb'; then
  fail "the installed vx11 links a window library"
fi
# The installed manuals: the packer's site command, the reader's exit status 1, and the
# headless script's page with its key names; each package its own summary.
manual() { zcat "/usr/share/man/$1.gz"; }
manual man1/vx11pack.1 | grep -q '^\.B site' || fail "man vx11pack does not describe site"
manual man1/vx11.1 | sed -n '/^\.SH EXIT STATUS/,/^\.SH/p' | grep -qx '\.B 1' ||
  fail "man vx11 names no exit status 1"
manual man1/vx11.1 | sed -n '/^\.SH FILES/,/^\.SH ENV/p' | tr '\n' ' ' |
  grep -q 'in the issue folder whenever it can be written, in the state folder below only while it cannot' ||
  fail "man vx11 (FILES) does not say where the files go"
manual man5/vx11-script.5 | grep -q 'Escape Return PageUp PageDown' ||
  fail "man 5 vx11-script does not name the key aliases"
summaries=$(dpkg-query -W -f='${binary:Summary}\n' vx11 vx11-sdl | sort -u | wc -l)
((summaries == 2)) || fail "vx11 and vx11-sdl show the same summary"
vx11pack --version | grep -q '^vx11pack [0-9]' || fail "vx11pack --version"
desktop=/usr/share/applications/hu.vexmorandil.vx11.desktop
grep -q '^Name\[hu\]=' "$desktop" && grep -q '^Comment\[hu\]=' "$desktop" ||
  fail "the desktop entry has no Hungarian name or comment"
metainfo=/usr/share/metainfo/hu.vexmorandil.vx11.metainfo.xml
grep -q '<developer_name>' "$metainfo" || fail "the AppStream metadata names no developer"
appstreamcli validate --pedantic --no-net "$metainfo" >/dev/null ||
  fail "the installed AppStream metadata does not validate"
installed=$(dpkg -L vx11 vx11-sdl | sort -u)
sums() { for f in $installed; do [[ -f $f ]] && sha256sum "$f"; done; }
sums >"$WORK/installed.before"

id "$USER_NAME" >/dev/null 2>&1 || useradd -m "$USER_NAME"
HOME_DIR=$(getent passwd "$USER_NAME" | cut -d: -f6)
RUN_DIR=$HOME_DIR/empty
rm -rf "$RUN_DIR" "$HOME_DIR/.local/state/vx11"
install -d -o "$USER_NAME" "$RUN_DIR"
as_user() { su -s /bin/sh "$USER_NAME" -c "cd '$RUN_DIR' && $1"; }

# First run: the three questions, the settings saved from the settings menu, a bookmark set a
# page into the first article, and a normal end from the main menu.
cat >"$RUN_DIR/first.script" <<'SCRIPT'
key s
key n
key 1
text first-menu.txt
key End
key Up
key Enter
key Down
key Down
key Down
key Down
key Enter
key Esc
key Home
key Down
key Enter
key PgDn
text first-article.txt
key Ctrl+F1
key Esc
key Esc
SCRIPT
# Second run: no questions, and the bookmark opens the article at its line.
cat >"$RUN_DIR/second.script" <<'SCRIPT'
text second-menu.txt
key Alt+F1
text second-article.txt
key Esc
key Esc
SCRIPT
chown "$USER_NAME" "$RUN_DIR"/*.script
as_user "vx11 --frontend=headless --script=first.script 2>first.err" || fail "the first run failed"
grep -q "^vx11: what .* could not take is kept in $HOME_DIR/.local/state/vx11/" "$RUN_DIR/first.err" ||
  fail "the first save into the state folder was not told: $(cat "$RUN_DIR/first.err")"
grep -q LOGOUT "$RUN_DIR/first-menu.txt" || fail "the sample issue did not open"
as_user "vx11 --frontend=headless --script=second.script" ||
  fail "the second run failed (did the three questions come again? then the settings were not kept)"
grep -q LOGOUT "$RUN_DIR/second-menu.txt" || fail "the second run asked again: settings not kept"
cmp -s "$RUN_DIR/first-article.txt" "$RUN_DIR/second-article.txt" ||
  fail "the bookmark did not open the article at its line"
state=$HOME_DIR/.local/state/vx11
[[ -n $(find "$state" -iname 'VX11.CFG' 2>/dev/null) ]] || fail "no settings in $state"
[[ -n $(find "$state" -iname 'VX11.KJL' 2>/dev/null) ]] || fail "no bookmarks in $state"

# A writable copy of the sample issue takes back what the state folder kept: the settings (no
# questions) and the bookmark, into the copy's own files; the state folder's copies are retired.
sample=$(dirname "$(find /usr/share/vx11 -name VX11.DAT | head -n 1)")
as_user "cp -r '$sample' myissue && vx11 --frontend=headless --dir=myissue --script=second.script 2>copy.err" ||
  fail "the run in a writable copy failed"
grep -q LOGOUT "$RUN_DIR/second-menu.txt" || fail "the copy asked again: the settings did not come back"
cmp -s "$RUN_DIR/first-article.txt" "$RUN_DIR/second-article.txt" ||
  fail "the bookmark did not come back into the copy"
[[ -f $RUN_DIR/myissue/VX11.CFG && -f $RUN_DIR/myissue/VX11.KJL ]] ||
  fail "the settings and bookmarks were not merged into the copy"
[[ -z $(find "$state" -iname 'VX11.CFG' -o -iname 'VX11.KJL' 2>/dev/null) ]] ||
  fail "the state folder's copies were not retired"
[[ ! -s $RUN_DIR/copy.err ]] || fail "the run in the copy said: $(cat "$RUN_DIR/copy.err")"
sums | cmp -s - "$WORK/installed.before" || fail "the installed files changed"

apt-get purge -y -qq vx11-sdl vx11 >/dev/null
snapshot >"$WORK/after"
if ! diff "$WORK/before" "$WORK/after"; then fail "the packages left files behind"; fi
echo "check_packages: the packages install, work for $USER_NAME and leave nothing behind"
