#!/usr/bin/env bash
# Installs the Debian packages a build needs, only those that are missing.
# Usage: scripts/deps.sh [linux] [tests] [windows] [fuzz] [packaging] [desktops]   (default: linux)
#   linux: build the Linux front end and run it (also on the private desktop of scripts/run.sh)
#   tests: the checks and the X11 end-to-end and fault tests of scripts/test.sh
set -euo pipefail

groups=("$@")
[ ${#groups[@]} -gt 0 ] || groups=(linux)

want=(cmake ninja-build g++ pkg-config libgtest-dev libgmock-dev googletest libbenchmark-dev)
for g in "${groups[@]}"; do
  case "$g" in
    linux) want+=(qt6-base-dev libglib2.0-dev libxcb1-dev libxcb-randr0-dev libxcb-shape0-dev libx11-dev libx11-xcb-dev
                  xvfb xauth openbox trayer xterm x11-utils xdotool fonts-dejavu-core) ;;
    tests) want+=(clang-format clang-tidy shellcheck python3
                  xvfb xauth openbox xterm x11-utils xdotool wmctrl trayer imagemagick
                  fonts-dejavu-core fonts-wqy-microhei fonts-liberation2 procps locales
                  dbus-daemon dbus-bin python3-dbus xfce4-panel xfconf sway xwayland zenity i3-wm twm
                  python3-pyqt5 strace at-spi2-core python3-pyatspi) ;;
    windows) want+=(g++-mingw-w64-x86-64-posix wine64 wine fonts-wine fonts-liberation2 xvfb xauth
                    xdotool imagemagick icoutils tesseract-ocr tesseract-ocr-eng) ;;
    fuzz) want+=(clang libclang-rt-14-dev) ;;
    packaging) want+=(dpkg-dev file lintian appstream man-db nsis gzip icoutils) ;;
    # The desktop matrix: window managers, panels and bars, the programs whose
    # windows are stamped, and the tools that look at them from outside.
    desktops) want+=(xvfb xauth x11-utils x11-xserver-utils xdotool xterm dbus dbus-bin procps
                     openbox mutter kwin-x11 kwin-style-breeze xfwm4 xfce4-panel xfconf i3-wm fluxbox icewm twm
                     sway swaybg xwayland fonts-dejavu-core
                     python3 python3-gi gir1.2-gtk-3.0 python3-pyqt5 chromium imagemagick tesseract-ocr tesseract-ocr-eng) ;;
    *) echo "deps.sh: unknown group '$g'" >&2; exit 2 ;;
  esac
done

missing=()
for p in "${want[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO="sudo"
echo "Installing: ${missing[*]}"
install() {
  $SUDO apt-get update -qq &&
    DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
}
# A mirror hiccup is common enough to deserve one retry.
install || { sleep 5; install; }
