#!/usr/bin/env python3
"""Runs every isolated test of the build once with the program under
valgrind's memcheck (memcheck.sh in place of RAKE_REMOTE), then fails on a
failed test, a definite leak or a memory error whose stack passes through
our own code (src/, kit/, addons/), or a report valgrind could not finish.
Findings wholly inside the system's libraries (Mesa, GLFW, GTK, fontconfig)
are counted but do not fail.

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
    """Each isolated test's name, command, environment and directory."""
    # ctest writes its log even for --show-only: run it from a directory of
    # its own that includes the build's tests, so the build's log stays.
    with tempfile.TemporaryDirectory(prefix="rake-memcheck-list-") as listing:
        with open(os.path.join(listing, "CTestTestfile.cmake"), "w") as f:
            f.write('subdirs("%s")\n' % build_dir.replace("\\", "/").replace('"', '\\"'))
        out = subprocess.run(["ctest", "--show-only=json-v1", "-LE", "soak"], cwd=listing,
                             capture_output=True, text=True, check=True).stdout
    for test in json.loads(out).get("tests", []):
        command = test.get("command") or []
        if not command or not command[0].endswith("netns-run.sh"):
            continue
        properties = {p["name"]: p["value"] for p in test.get("properties", [])}
        env = dict(v.split("=", 1) for v in properties.get("ENVIRONMENT", []))
        yield test["name"], command, env, properties.get("WORKING_DIRECTORY", build_dir)


def our_frame(frame, source_dir):
    directory = frame.findtext("dir") or ""
    return any(directory.startswith(os.path.join(source_dir, d)) for d in OUR_DIRS)


def findings(report, source_dir):
    """Findings in our code and in the system's only; None for a report that
    cannot be read (valgrind killed before it wrote the report out)."""
    try:
        root = ET.parse(report).getroot()
    except ET.ParseError:
        return None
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
    # In the build, where a failed run's reports stay to be read.
    reports = os.path.join(build_dir, "memcheck-reports")
    shutil.rmtree(reports, ignore_errors=True)
    os.makedirs(reports)
    memcheck = dict(RAKE_REMOTE=os.path.join(source_dir, "tests/support/memcheck.sh"),
                    RAKE_MEMCHECK_PROGRAM=program, RAKE_MEMCHECK_DIR=reports)
    failed = []
    for name, command, test_env, directory in isolated_tests(build_dir):
        # The test's own environment (RAKE_PROBE, say), the program swapped for memcheck.
        env = {**os.environ, **test_env, **memcheck}
        run = subprocess.run(command, cwd=directory, env=env, stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                             text=True, errors="replace")
        print(f"{'passed' if run.returncode == 0 else 'FAILED'}: {name} under memcheck", flush=True)
        if run.returncode != 0:
            print(run.stdout, flush=True)
            failed.append(name)
    ours, theirs, unreadable = [], [], []
    files = sorted(glob.glob(os.path.join(reports, "memcheck-*.xml")))
    for report in files:
        found = findings(report, source_dir)
        if found is None:
            unreadable.append(os.path.basename(report))
            continue
        ours += found[0]
        theirs += found[1]
    print(f"\n{len(files)} runs of the program under memcheck")
    print(f"{len(theirs)} findings inside the system's libraries only (not ours)")
    for text in ours:
        print("IN OUR CODE: " + text)
    print(f"{len(ours)} definite leaks or memory errors in our own code")
    if unreadable:
        print(f"{len(unreadable)} reports unreadable (the program was killed): " + ", ".join(unreadable))
    if failed:
        print("tests that failed under memcheck: " + ", ".join(failed))
    if ours or unreadable or failed or not files:
        print("reports kept in " + reports)
        return 1
    shutil.rmtree(reports)
    return 0


if __name__ == "__main__":
    sys.exit(main())
