#!/usr/bin/env bash
# What the Windows cross build and its tests under wine need on Debian 12:
# installs the missing packages, makes the wine prefixes once, and exports
# WINEPREFIX, WINEDEBUG, WINEDLLOVERRIDES and WINEARCH.
#   scripts/windows-env.sh                     packages and both prefixes
#   . scripts/windows-env.sh [--gui]           the same, and keeps the exports
#   . scripts/windows-env.sh --prefix-only [--gui]
#                                              no package check (test runs)
# Two prefixes, one for programs run without a display and one for programs
# run on Xvfb (--gui): a wine session takes its desktop from the program that
# starts it, and one started without a display refuses windows to the rest.
# QUORRIN_WINEPREFIX is the folder that holds them (default
# ~/.cache/quorrin/wine). Safe to repeat: what is done is skipped.

quorrinWindowsPackages=(
  g++-mingw-w64-x86-64-posix # the cross compiler with std::thread
  googletest                 # GoogleTest's sources, built by the cross compiler
  cmake ninja-build
  wine wine64                # Debian 12 has no 32-bit wine here: wine64 runs our 64-bit exes
  xvfb xauth                 # a display for the window tests
  fonts-wqy-microhei         # a font with the Chinese glyphs
)

# Missing packages only: apt is not touched when all are there.
quorrinInstallWindowsPackages() {
  local missing=() p
  for p in "${quorrinWindowsPackages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
      missing+=("$p")
    fi
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}" >&2
  local sudo_cmd=()
  [ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update -qq &&
    DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq "${missing[@]}"
}

# The environment every wine call of ours runs in; "gui" picks the prefix for
# programs with a display. mscoree and mshtml are turned off so that wine never
# offers to download Mono or Gecko (a dialog that would wait for a click),
# winemenubuilder so that it writes no menu entries into the user's desktop.
# WINEDEBUG=-all also keeps Debian's "wine32 is missing" hint away: our exes
# are 64-bit.
quorrinWineEnv() {
  local base="${QUORRIN_WINEPREFIX:-${XDG_CACHE_HOME:-$HOME/.cache}/quorrin/wine}"
  if [ "${1:-}" = gui ]; then
    export WINEPREFIX="$base/gui"
  else
    export WINEPREFIX="$base/console"
  fi
  export WINEDEBUG="${WINEDEBUG:--all}"
  export WINEDLLOVERRIDES="mscoree,mshtml,winemenubuilder.exe="
  export WINEARCH=win64
}

# Makes the prefix once (about 11 s), under a lock so that test programs
# started side by side do not make it twice.
# The crash debugger is turned off: winedbg --auto ends a crashed program
# with status 0 when it wins the race against the program's own exit (2 of
# 6 crashes in a row here), so a crashing test could pass. Without it the
# program ends with the low byte of its exception code (5 for an access
# violation), and wine still prints the faulting address to standard error.
# The Chinese fonts of Windows are answered with WenQuanYi Micro Hei: wine's
# font links for Tahoma (which MS Shell Dlg stands for) fall back to Windows'
# own CJK fonts, SimSun among them, none of which is installed, so list views
# showed boxes instead of Chinese. Replacing the names, not editing the links,
# holds whatever code page wine runs in (it rewrites the links when that
# changes).
# Windows are not "managed" by a window manager: on a bare Xvfb there is none,
# and wine otherwise waits two seconds for one whenever a window goes away.
# The stamp's number goes up whenever this set-up changes, so that prefixes
# made before go through it again.
quorrinMakeWinePrefix() {
  quorrinWineEnv "${1:-}"
  local stamp="$WINEPREFIX/.quorrin-setup-2"
  [ -f "$stamp" ] && return 0
  mkdir -p "$(dirname "$WINEPREFIX")"
  (
    flock 9
    [ -f "$stamp" ] && exit 0
    echo "Making the wine prefix $WINEPREFIX" >&2
    # No display while the prefix is made: nothing can be shown to wait on.
    quietWine() { env -u DISPLAY "$@" </dev/null >/dev/null 2>&1; }
    quietWine wineboot -i || exit 1
    quietWine wine reg add 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\AeDebug' \
      /v Debugger /t REG_SZ /d '' /f || exit 1
    local font
    for font in SimSun NSimSun "Microsoft YaHei" "Microsoft YaHei UI"; do
      quietWine wine reg add 'HKCU\Software\Wine\Fonts\Replacements' /v "$font" \
        /t REG_SZ /d "WenQuanYi Micro Hei" /f || exit 1
    done
    quietWine wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d N /f || exit 1
    wineserver -w
    touch "$stamp"
  ) 9>"$WINEPREFIX.lock"
}

# Sourced: [--gui] [--prefix-only], as the head of this file says.
quorrinSetUpWindowsEnv() {
  local kind='' install=1 arg
  for arg in "$@"; do
    case "$arg" in
      --gui) kind=gui ;;
      --prefix-only) install='' ;;
    esac
  done
  if [ -n "$install" ]; then
    quorrinInstallWindowsPackages || return
  fi
  quorrinMakeWinePrefix "$kind"
}

if [ "${BASH_SOURCE[0]}" = "$0" ]; then
  set -euo pipefail
  quorrinInstallWindowsPackages
  quorrinMakeWinePrefix gui
  quorrinMakeWinePrefix
else
  quorrinSetUpWindowsEnv "$@"
fi
