#!/bin/sh
# Runs a command in a private network namespace with only loopback up, so
# tests that listen on 127.0.0.1:12345 never meet each other or anything
# else on this machine. Falls back to a user namespace when not root.
set -eu
if [ "${RAKE_IN_NETNS:-}" = 1 ]; then
    ip link set lo up
    exec "$@"
fi
export RAKE_IN_NETNS=1
if [ "$(id -u)" -eq 0 ]; then
    exec unshare --net -- "$0" "$@"
else
    exec unshare --net --map-root-user -- "$0" "$@"
fi
