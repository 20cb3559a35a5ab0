#!/bin/sh
# Runs a command in a private network namespace with only loopback up, so
# tests that listen on 127.0.0.1:12345 never meet each other or anything
# else on this machine. Falls back to a user namespace when not root.
# A built-in target outside 127.0.0.0/8 (RAKE_REMOTE_DEFAULT_TARGET) is put
# on that namespace's loopback, so the tests can listen where the program sends.
set -eu
if [ "${RAKE_IN_NETNS:-}" = 1 ]; then
    # Only in the namespace this script made: never on the machine's own lo.
    outer=${RAKE_OUTER_NETNS:-}
    if [ -z "$outer" ] || [ "$(readlink /proc/self/ns/net)" = "$outer" ]; then
        echo "netns-run.sh: not in a private network namespace" >&2
        exit 1
    fi
    ip link set lo up
    target=${RAKE_REMOTE_DEFAULT_TARGET:-}
    case "$target" in
        "" | 127.*) ;;
        *[!0-9.]* | *.*.*.*.* | .* | *. | *..*) echo "netns-run.sh: $target is no IPv4 address; left off lo" >&2 ;;
        *.*.*.*) ip addr add "$target/32" dev lo ;;
        *) echo "netns-run.sh: $target is no IPv4 address; left off lo" >&2 ;;
    esac
    exec "$@"
fi
export RAKE_IN_NETNS=1
RAKE_OUTER_NETNS=$(readlink /proc/self/ns/net)
export RAKE_OUTER_NETNS
if [ "$(id -u)" -eq 0 ]; then
    exec unshare --net -- "$0" "$@"
else
    exec unshare --net --map-root-user -- "$0" "$@"
fi
