#!/usr/bin/env bash
# Runs a Windows test program under wine on an Xvfb of its own, against the
# demo site (a Linux program) on a free loopback port, which it passes in
# QUORRIN_DEMO_SITE; the demo site stops when the program ends.
#   tests/gui_win32/with_demo_site.sh DEMO_SITE_PROGRAM TEST_PROGRAM.exe [arguments...]
set -euo pipefail
if [ $# -lt 2 ]; then
  echo "usage: $0 DEMO_SITE_PROGRAM TEST_PROGRAM.exe [arguments...]" >&2
  exit 64
fi
demoProgram="$1"
shift
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"

log="$(mktemp)"
"$demoProgram" 0 >"$log" 2>&1 &
demo=$!
trap 'kill "$demo" 2>/dev/null || true; wait "$demo" 2>/dev/null || true; rm -f "$log"' EXIT
base=
for _ in $(seq 100); do
  base="$(sed -n 's/^Demo site listening on \(http[^ ]*\).*/\1/p' "$log" | head -n 1)"
  [ -n "$base" ] && break
  if ! kill -0 "$demo" 2>/dev/null; then
    echo "The demo site did not start:" >&2
    cat "$log" >&2
    exit 1
  fi
  sleep 0.1
done
if [ -z "$base" ]; then
  echo "The demo site did not say where it listens" >&2
  exit 1
fi
export QUORRIN_DEMO_SITE="$base"
"$here/../../scripts/wine-run.sh" --xvfb "$@"
