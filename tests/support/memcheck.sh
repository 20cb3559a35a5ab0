#!/bin/sh
# Stands in for the program in the end-to-end tests: runs it under
# valgrind's memcheck, one XML report per process in RAKE_MEMCHECK_DIR.
# No gdb server: it would leave its FIFOs in /tmp behind a killed process.
exec valgrind --tool=memcheck --leak-check=full --show-leak-kinds=definite --errors-for-leak-kinds=definite \
    --track-origins=no --vgdb=no --xml=yes --xml-file="$RAKE_MEMCHECK_DIR/memcheck-%p.xml" "$RAKE_MEMCHECK_PROGRAM" "$@"
