#!/usr/bin/env bash
# Runs a Windows exe under wine and exits with the exe's own exit status.
#   scripts/wine-run.sh [--xvfb | --desktop] [--timeout SECONDS] program.exe [arguments...]
# --xvfb (or QUORRIN_WINE_XVFB=1) gives the exe a display of its own: an
# Xvfb started for this run and stopped after it. --desktop runs it on the
# caller's own display, to use the client. Otherwise the exe runs with no
# display at all, which is what console tests want.
# --timeout (or QUORRIN_WINE_TIMEOUT, default 600) ends an exe that hangs;
# the status is then 124, as timeout(1) gives it.
# QUORRIN_WINE_LOCALE (default zh_CN.UTF-8) runs the exe in that locale: the
# client's home is a Chinese Windows, whose ANSI code page is 936, and wine
# answers GetACP() with 936 only then (1252 otherwise; set the variable empty
# for wine's own default). The Debian locale need not be installed. Keep one
# locale for a whole test run: wine rewrites parts of the prefix when the code
# page changes.
# CMake's CMAKE_CROSSCOMPILING_EMULATOR points here (cmake/mingw-w64-x86_64.cmake),
# so CTest runs and lists the test programs through this script; CTest passes
# no options, hence the environment variables.
# The wine prefix is made on first use (scripts/windows-env.sh), not the
# packages: run scripts/windows-env.sh once for those.
set -euo pipefail

useXvfb="${QUORRIN_WINE_XVFB:-0}"
useDesktop=0
timeoutSeconds="${QUORRIN_WINE_TIMEOUT:-600}"
while [ $# -gt 0 ]; do
  case "$1" in
    --xvfb) useXvfb=1; shift ;;
    --desktop) useDesktop=1; shift ;;
    --timeout) timeoutSeconds="$2"; shift 2 ;;
    --) shift; break ;;
    *) break ;;
  esac
done
if [ $# -eq 0 ]; then
  echo "usage: $0 [--xvfb | --desktop] [--timeout SECONDS] program.exe [arguments...]" >&2
  exit 64
fi

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
# Runs with a display and runs without one use different prefixes: a wine
# session takes its desktop from the program that starts it, and a session
# started without a display refuses windows to every later program in it.
# shellcheck source-path=SCRIPTDIR
if [ "$useXvfb" = 1 ] || [ "$useDesktop" = 1 ]; then
  . "$here/windows-env.sh" --prefix-only --gui
else
  . "$here/windows-env.sh" --prefix-only
fi

xvfbPid=
displayFile=
output=
# shellcheck disable=SC2317 # called by the trap below
stopAll() {
  if [ -n "$xvfbPid" ]; then
    kill "$xvfbPid" 2>/dev/null || true
    wait "$xvfbPid" 2>/dev/null || true
  fi
  rm -f "$displayFile" "$output"
  return 0
}
trap stopAll EXIT

if [ "$useXvfb" = 1 ]; then
  # -displayfd lets Xvfb pick a free display number itself, so test programs
  # run side by side never race for the same one (xvfb-run -a can).
  displayFile="$(mktemp)"
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp \
    3>"$displayFile" </dev/null >/dev/null 2>&1 &
  xvfbPid=$!
  for _ in $(seq 100); do
    [ -s "$displayFile" ] && break
    kill -0 "$xvfbPid" 2>/dev/null || break
    sleep 0.1
  done
  if [ ! -s "$displayFile" ]; then
    echo "wine-run.sh: Xvfb did not start" >&2
    exit 70
  fi
  DISPLAY=":$(head -n1 "$displayFile")"
  export DISPLAY
elif [ "$useDesktop" != 1 ]; then
  unset DISPLAY WAYLAND_DISPLAY
fi

wineCommand=(timeout --kill-after=10 "$timeoutSeconds" wine)
wineLocale="${QUORRIN_WINE_LOCALE-zh_CN.UTF-8}"
if [ -n "$wineLocale" ]; then
  # Given to wine only: this shell would warn that it cannot switch to it.
  wineCommand=(env LC_ALL="$wineLocale" "${wineCommand[@]}")
fi

status=0
if [ -t 1 ]; then
  "${wineCommand[@]}" "$@" || status=$?
else
  # When the output is a pipe (CTest, CMake's test listing, a CI log) the exe
  # writes into a file that is relayed as it grows. Wine's background
  # programs (services.exe, explorer.exe and the rest) inherit the standard
  # handles of the program that started the session and keep them for as
  # long as the session lasts; holding the caller's pipe, they would make
  # CTest count the test as running until every other test of the prefix had
  # ended. Standard error comes out merged into standard output.
  output="$(mktemp)"
  "${wineCommand[@]}" "$@" >"$output" 2>&1 &
  winePid=$!
  tail -n +1 -f --pid="$winePid" --sleep-interval=0.05 "$output" &
  tailPid=$!
  wait "$winePid" || status=$?
  wait "$tailPid" || true
fi
if [ "$status" -eq 124 ]; then
  echo "wine-run.sh: $1 did not finish within $timeoutSeconds s" >&2
fi
exit "$status"
