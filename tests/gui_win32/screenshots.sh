#!/usr/bin/env bash
# Pictures of the Win32 windows for a reviewer: runs a Windows test program
# under wine on an Xvfb of its own and, each time a test holds for a
# screenshot (holdForScreenshot), takes a picture of the display into OUT_DIR
# as NAME.png. With --demo-site, the demo site (a Linux program) runs on a
# free loopback port for the tests that use it.
#   tests/gui_win32/screenshots.sh [--demo-site PROGRAM] OUT_DIR TEST_PROGRAM.exe [arguments...]
set -euo pipefail
demoProgram=
if [ "${1:-}" = --demo-site ]; then
  demoProgram="$2"
  shift 2
fi
if [ $# -lt 2 ]; then
  echo "usage: $0 [--demo-site PROGRAM] OUT_DIR TEST_PROGRAM.exe [arguments...]" >&2
  exit 64
fi
outDir="$1"
shift
mkdir -p "$outDir"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
# shellcheck source=../../scripts/windows-env.sh
. "$here/../../scripts/windows-env.sh" --prefix-only --gui

xvfb= demo= output= displayFile= demoLog=
stopAll() {
  [ -n "$demo" ] && kill "$demo" 2>/dev/null
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null
  rm -f "$output" "$displayFile" "$demoLog"
  return 0
}
trap stopAll EXIT

displayFile="$(mktemp)"
Xvfb -displayfd 3 -screen 0 1100x700x24 -nolisten tcp 3>"$displayFile" </dev/null >/dev/null 2>&1 &
xvfb=$!
for _ in $(seq 100); do
  [ -s "$displayFile" ] && break
  sleep 0.1
done
export DISPLAY=":$(head -n1 "$displayFile")"

if [ -n "$demoProgram" ]; then
  demoLog="$(mktemp)"
  "$demoProgram" 0 >"$demoLog" 2>&1 &
  demo=$!
  for _ in $(seq 100); do
    QUORRIN_DEMO_SITE="$(sed -n 's/^Demo site listening on \(http[^ ]*\).*/\1/p' "$demoLog")"
    [ -n "$QUORRIN_DEMO_SITE" ] && break
    sleep 0.1
  done
  export QUORRIN_DEMO_SITE
fi

# Long enough to take the picture once the window has painted.
export QUORRIN_SCREENSHOT_HOLD_MS=2500
output="$(mktemp)"
timeout 600 wine "$@" >"$output" 2>&1 &
program=$!
taken=" "
while kill -0 "$program" 2>/dev/null; do
  # Wine writes CRLF line ends.
  for name in $(tr -d '\r' <"$output" | sed -n 's/^holding for a screenshot: //p'); do
    case "$taken" in *" $name "*) continue ;; esac
    sleep 1
    import -window root "$outDir/$name.png"
    echo "took $outDir/$name.png"
    taken="$taken$name "
  done
  sleep 0.2
done
status=0
wait "$program" || status=$?
tr -d '\r' <"$output" | tail -n 3
exit "$status"
