#!/bin/sh
# Installs the Debian packages that are missing, and only those. With
# "run": what building and running the program needs. With "test" (the
# default): that, and what the tests, the benchmarks and the long runs
# need. Uses sudo when not run as root.
set -eu

RUN_PACKAGES="
build-essential cmake pkg-config
libglfw3-dev libglew-dev libgl-dev libgl1-mesa-dri liboscpack-dev libgtk-3-dev libx11-dev
"
TEST_PACKAGES="
libgtest-dev libgmock-dev libbenchmark-dev libxtst-dev
xvfb openbox xdotool wmctrl xclip x11-utils x11-xserver-utils x11-apps imagemagick
liblo-tools liblo-dev
iproute2 procps valgrind python3 util-linux
"

case "${1:-test}" in
    run) PACKAGES="$RUN_PACKAGES" ;;
    test) PACKAGES="$RUN_PACKAGES $TEST_PACKAGES" ;;
    *)
        echo "usage: $0 [run|test]" >&2
        exit 2
        ;;
esac

missing=""
for p in $PACKAGES; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing="$missing $p"
    fi
done

[ -z "$missing" ] && exit 0

echo "installing:$missing"
if [ "$(id -u)" -eq 0 ]; then SUDO=""; else SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq || true
# shellcheck disable=SC2086
$SUDO apt-get install -y -qq --no-install-recommends $missing
