#!/usr/bin/env python3
"""Runs every isolated test of the build once with the program under
valgrind's memcheck (memcheck.sh in place of RAKE_REMOTE), then fails on a
definite leak or a memory error whose stack passes through our own code
(src/, kit/, addons/). Leaks wholly inside the system's libraries (Mesa,
GLFW, GTK, fontconfig) are listed but do not fail.

Usage: memcheck_e2e.py BUILD_DIR SOURCE_DIR PROGRAM
"""
import glob
import json
import os
import shutil
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET

OUR_DIRS = ("src", "kit", "addons")


def isolated_tests(build_dir):
    out = subprocess.run(["ctest", "--show-only=json-v1", "-LE", "soak"], cwd=build_dir,
                         capture_output=True, text=True, check=True).stdout
    for test in json.loads(out).get("tests", []):
        command = test.get("command") or []
        if command and command[0].endswith("netns-run.sh"):
            yield test["name"], command


def our_frame(frame, source_dir):
    directory = frame.findtext("dir") or ""
    return any(directory.startswith(os.path.join(source_dir, d)) for d in OUR_DIRS)


def findings(report, source_dir):
    try:
        root = ET.parse(report).getroot()
    except ET.ParseError:
        return [], []  # a process that ended before valgrind closed its report
    ours, theirs = [], []
    for error in root.iter("error"):
        kind = error.findtext("kind") or ""
        if kind.startswith("Leak_") and kind != "Leak_DefinitelyLost":
            continue
        frames = list(error.iter("frame"))
        text = (error.findtext("xwhat/text") or error.findtext("what") or kind) + "\n" + "\n".join(
            "    " + (f.findtext("fn") or "?") + " " + (f.findtext("file") or f.findtext("obj") or "")
            for f in frames[:12])
        (ours if any(our_frame(f, source_dir) for f in frames) else theirs).append(text)
    return ours, theirs


def main():
    build_dir, source_dir, program = (os.path.abspath(a) for a in sys.argv[1:4])
    reports = tempfile.mkdtemp(prefix="rake-memcheck-")
    env = dict(os.environ, RAKE_REMOTE=os.path.join(source_dir, "tests/support/memcheck.sh"),
               RAKE_MEMCHECK_PROGRAM=program, RAKE_MEMCHECK_DIR=reports, LP_NUM_THREADS="1")
    failed = []
    for name, command in isolated_tests(build_dir):
        print(f"--- {name} under memcheck", flush=True)
        if subprocess.run(command, cwd=build_dir, env=env).returncode != 0:
            failed.append(name)
    ours, theirs = [], []
    files = sorted(glob.glob(os.path.join(reports, "memcheck-*.xml")))
    for report in files:
        o, t = findings(report, source_dir)
        ours += o
        theirs += t
    print(f"\n{len(files)} runs of the program under memcheck")
    print(f"{len(theirs)} findings inside the system's libraries only (not ours)")
    for text in ours:
        print("IN OUR CODE: " + text)
    print(f"{len(ours)} definite leaks or memory errors in our own code")
    if failed:
        print("tests that failed under memcheck: " + ", ".join(failed))
    if ours or failed or not files:
        print("reports kept in " + reports)
        return 1
    shutil.rmtree(reports)
    return 0


if __name__ == "__main__":
    sys.exit(main())
