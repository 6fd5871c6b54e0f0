#!/usr/bin/env python3
"""Fails a CI stage on any test that did not run and pass, unless the stage
lists it below as allowed to skip there, with why.

    .ci/ctest-no-skips.py STAGE BUILD_DIR

reads BUILD_DIR/Testing/junit.xml, which the test presets write
(output.outputJUnitFile) each time CTest runs them. On a developer's machine
a test that skips for a missing package, with its reason, is right; CI
installs every package, so there a skip means a platform or a check that
silently went untested (32-bit wine that no longer starts, a locale not
generated, a terminal that cannot be opened).

Each allowed entry is a regular expression over the whole test name. An
entry that names no test of the stage fails too: a test renamed or removed
leaves the list, rather than leaving a stale allowance behind.
"""
import os
import re
import sys
import xml.etree.ElementTree as ET

FRESH_MACHINE = "on the README's install line alone (g++ make cmake git), without the optional package: "
NOT_ON_WINDOWS = ("needs POSIX and is left out of the Windows build by the preprocessor; "
                  "the names come from the sources, so CTest shows it as skipped")
BROWSER_ONCE = "the browser suite runs once, in the web stage"

ALLOWED = {
    # The README's test command, the page left out (ROOTS_WEB=OFF in .ci/run).
    "test": [
        (r"web_(chromium|firefox)", BROWSER_ONCE),
    ],
    # .ci/fresh-machine.sh: a minimal Debian root with only what the README
    # says the two commands need.
    "fresh-machine": [
        (r"Locales/ReportLocaleTest\.LocaleInTheEnvironmentLeavesTheReportUnchanged/German_.*",
         FRESH_MACHINE + "locales (de_DE.UTF-8 is not generated)"),
        (r"ConvergenceCommandTest\.Gnuplot.*", FRESH_MACHINE + "gnuplot-nox"),
        (r"reference_(report|convergence|convergence_typed|convergence_methods|convergence_methods_three)|iterate_oracle|doc_links",
         FRESH_MACHINE + "python3"),
        (r"crmath_mpfr", FRESH_MACHINE + "libmpfr-dev"),
        (r"man_page_(roots|convergence|rootfind)", FRESH_MACHINE + "groff-base"),
        (r"web_(chromium|firefox)", FRESH_MACHINE + "clang, wasi-libc and the rest of the page's"),
    ],
    "sanitize": [
        (r"web_(chromium|firefox)", "the sanitize preset builds no page (ROOTS_WEB OFF); " + BROWSER_ONCE),
    ],
    # convergence_command_test starts the tool through the emulator there: it must run.
    "linux-x86": [],
    "linux-arm64": [],
    "linux-armhf": [],
    "windows-x64": [
        (r"\*/ReportLocaleTest\.LocaleInTheEnvironmentLeavesTheReportUnchanged/\*",
         "Windows' C runtime takes no locale from the environment in a program that never calls "
         "setlocale, so the cases could not fail; " + NOT_ON_WINDOWS),
        (r"ReportTest\.(FailedWritesAreQuietAndTheStatusIsStillOne|NoProgramNamedPauseOnThePathIsRun)",
         NOT_ON_WINDOWS),
    ],
    # The original 32-bit target: its one test must run under 32-bit wine.
    "windows-x86": [],
    "web": [],
}

# How CTest's JUnit file marks a test that ran and skipped itself; any other
# test that did not run (its program missing, a fixture failed, disabled)
# is never allowed.
SKIP_MESSAGES = re.compile(r"SKIP_REGULAR_EXPRESSION_MATCHED|SKIP_RETURN_CODE=.*")


def why_skipped(output):
    """The lines of a test's output that give its own reason."""
    lines = output.splitlines()
    reasons = []
    for i, line in enumerate(lines):
        if re.search(r"skipped", line, re.IGNORECASE):
            # GoogleTest: "file:line: Skipped", the message on the next line.
            if line.rstrip().endswith(": Skipped") and i + 1 < len(lines):
                line = lines[i + 1]
            if not line.startswith("[  SKIPPED ]") and line not in reasons:
                reasons.append(line.strip())
    return "; ".join(reasons[:3]) or "(no reason in its output)"


def main():
    if len(sys.argv) != 3 or sys.argv[1] not in ALLOWED:
        sys.exit(f"usage: {sys.argv[0]} STAGE BUILD_DIR, STAGE one of: {', '.join(ALLOWED)}")
    stage, build = sys.argv[1], sys.argv[2]
    path = os.path.join(build, "Testing", "junit.xml")
    if not os.path.exists(path):
        sys.exit(f"{stage}: no test results in {path}: did CTest run through a test preset?")
    cases = ET.parse(path).getroot().findall("testcase")
    if not cases:
        sys.exit(f"{stage}: {path} holds no test")

    allowed = [(re.compile(pattern), pattern, why) for pattern, why in ALLOWED[stage]]
    unexpected, skipped, passed = [], [], 0
    for case in cases:
        name, status = case.get("name"), case.get("status")
        if status == "run":
            passed += 1
            continue
        skip = case.find("skipped")
        message = skip.get("message", "") if skip is not None else (status or "")
        reason = why_skipped(case.findtext("system-out") or "")
        why = None
        if status == "notrun" and SKIP_MESSAGES.fullmatch(message):
            why = next((w for regex, _, w in allowed if regex.fullmatch(name)), None)
        if why is None:
            unexpected.append(f"  {name}: {status} ({message}): {reason}")
        else:
            skipped.append((name, why, reason))

    stale = [p for regex, p, _ in allowed if not any(regex.fullmatch(c.get("name")) for c in cases)]

    print(f"{stage}: {len(cases)} tests, {passed} passed, {len(skipped)} skipped as allowed here")
    for name, why, reason in skipped:
        print(f"  skipped {name}: {why} (its output: {reason})")
    failed = False
    if unexpected:
        print(f"{stage}: tests that CI must see pass, but did not:")
        print("\n".join(unexpected))
        failed = True
    if stale:
        print(f"{stage}: the list of tests allowed to skip names tests that this stage does not have "
              f"(renamed or removed? mend the list in {sys.argv[0]}):")
        print("\n".join(f"  {p}" for p in stale))
        failed = True
    sys.exit(1 if failed else 0)


if __name__ == "__main__":
    main()
