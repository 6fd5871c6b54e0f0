# Sourced by the package checks, from the project's root, after they set
# $check (their name, for messages): a clean work folder, failing with a
# message, finding a package, and running a roots to compare with the
# expected report.

work=$PWD/build/$check
rm -rf "$work"
mkdir -p "$work"

fail() {
    echo "$check: $*" >&2
    exit 1
}

# Exactly one file of each kind, from the latest package runs.
one() {
    local matches=("$@")
    if [ ${#matches[@]} -ne 1 ] || [ ! -f "${matches[0]}" ]; then
        fail "expected one package, found: ${matches[*]}"
    fi
    realpath "${matches[0]}"
}

# What a run with no input prints on POSIX systems: the report, the prompt
# of the pause and the newline after it.
expected=$work/expected.txt
{
    cat tests/expected/report.txt
    printf 'Press any key to continue . . . \n'
} >"$expected"

# Runs "$@" with standard input from /dev/null; checks the output against
# $expected and the status 1 of a complete run.
expect_report() {
    local what=$1 status=0
    shift
    "$@" </dev/null >"$work/out.txt" || status=$?
    [ "$status" -eq 1 ] || fail "$what: exit status $status instead of 1"
    cmp "$expected" "$work/out.txt" || fail "$what: not the expected report"
    echo "ok: $what prints the report and exits with 1"
}
