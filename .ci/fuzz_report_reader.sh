#!/usr/bin/env bash
# Fuzzes the convergence tool's report reader with libFuzzer for SECONDS
# (default 60), seeded with the real report. Any crash, hang, sanitizer
# finding or broken contract fails the run and leaves the input that caused
# it in build/fuzz/artifacts/. The corpus in build/fuzz/corpus grows from run
# to run. Needs clang and libFuzzer (Debian: clang, libclang-rt-dev).
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
dir=build/fuzz

cmake -S . -B "$dir" -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DROOTS_BUILD_TESTS=OFF -DCMAKE_EXPORT_COMPILE_COMMANDS=ON -DCMAKE_COMPILE_WARNING_AS_ERROR="${CI:-OFF}" >/dev/null
cmake --build "$dir" --target report_reader_fuzz

# The report as roots writes it, with the pause's prompt; as saved on
# Windows, CR LF, without the prompt, with a German prompt, and in UTF-16;
# and sections that roots prints where a method fails.
seeds="$dir/seeds"
mkdir -p "$seeds" "$dir/corpus" "$dir/artifacts"
{ cat tests/expected/report.txt; printf 'Press any key to continue . . . \n'; } >"$seeds/report-lf"
sed 's/$/\r/' tests/expected/report.txt >"$seeds/report-crlf"
{ cat "$seeds/report-crlf"; printf 'Dr\xc3\xbccken Sie eine beliebige Taste . . . \r\n'; } >"$seeds/report-de"
# As Windows PowerShell 5.1 saves it: UTF-16 with its byte-order mark.
{ printf '\xff\xfe'; iconv -f UTF-8 -t UTF-16LE "$seeds/report-de"; } >"$seeds/report-utf16"
# A reversed interval, a zero derivative, and a start that does not move.
banner() { printf '\n%s %s %s\n' "$1" "$2" "$3"; }
{ banner ------------- BISECTION ----------------------------------------- && echo
  banner -------------- NEWTON ------------------------------------------- &&
  printf '0\tx = -inf\tf(x) = -nan\n1\tx = -nan\tf(x) = -nan\n'
  banner -------------- SECANT ------------------------------------------- &&
  printf 'Press any key to continue . . . \n'; } >"$seeds/report-failures"

# Sections that roots ends for no progress: a bracket of neighbouring
# doubles ([2^19, 2^19 + 4 units] in two halvings), and a state that comes
# back (a made-up Newton cycle; the cubic has none).
{ banner ------------- BISECTION ----------------------------------------- && echo
  printf '0\tx = 524288.000000000232831\tf(x) = 144115462952714432.000000000000000\n'
  printf '1\tx = 524288.000000000349246\tf(x) = 144115462952714528.000000000000000\n'
  banner -------------- NEWTON ------------------------------------------- &&
  for k in 0 1 2 3; do
    if [ $((k % 2)) = 0 ]; then x=16 fx=4318; else x=17 fx=5166; fi
    printf '%d\tx = %d.000000000000000\tf(x) = %d.000000000000000\n' "$k" "$x" "$fx"
  done
  banner -------------- SECANT ------------------------------------------- &&
  printf '0\tx = -1.000000000000000\tf(x) = 0.000000000000000\n'; } >"$seeds/report-no-progress"

# A run that starts near the root (bisection on [1.414213562, 1.414213563],
# Newton from 1.42, the secant from 1.4143): the first Newton and secant
# lines leave residuals of 1.7e-4 and 2.8e-4, small, yet far more than a
# first step within the tolerance could leave, so neither section may end
# there, whether the report does or the next section follows.
iterates() {
    local k=0
    while [ $# -gt 0 ]; do
        printf '%d\tx = %s\tf(x) = %s\n' "$k" "$1" "$2"
        shift 2
        k=$((k + 1))
    done
}
{ banner ------------- BISECTION ----------------------------------------- && echo
  iterates 1.414213562500000 0.000000000866562 1.414213562250000 -0.000000000840545 \
      1.414213562375000 0.000000000013008 1.414213562312500 -0.000000000413768
  banner -------------- NEWTON ------------------------------------------- &&
  iterates 1.414239098879405 0.000174377591172 1.414213562873751 0.000000003418695 \
      1.414213562373095 0.000000000000001 1.414213562373095 -0.000000000000001
  banner -------------- SECANT ------------------------------------------- &&
  iterates 1.414254845343884 0.000281906692544 1.414213565112594 0.000000018706472 \
      1.414213562373182 0.000000000000592 1.414213562373095 0.000000000000001
  printf 'Press any key to continue . . . \n'; } >"$seeds/report-near-the-root"
# A report that names its function, as rootfind writes it: Newton's 2-cycle
# on x^3 - 2x + 2 from 0, with f' typed.
{ printf "f(x) = x^3 - 2x + 2\nf'(x) = 3x^2 - 2\n" &&
  banner -------------- NEWTON ------------------------------------------- &&
  iterates 1.000000000000000 1.000000000000000 0.000000000000000 2.000000000000000 \
      1.000000000000000 1.000000000000000 0.000000000000000 2.000000000000000; } >"$seeds/report-typed"
# Four of the six further methods on the cubic, as rootfind writes them:
# false position without a sign change on [2, 3], its line of words in place
# of steps; Illinois and Brent on [1, 2]; Halley from 10.
{ printf 'f(x) = x^3 + x^2 - 2x - 2\n' &&
  printf '\n%s\n' '---------- FALSE POSITION ---------------------------------------' &&
  printf 'no steps: f(a) = 6.000000000000000 at a = 2.000000000000000 and f(b) = 28.000000000000000 at b = 3.000000000000000 are not of opposite signs\n' &&
  banner ------------- ILLINOIS ------------------------------------------ &&
  iterates 1.250000000000000 -0.984375000000000 1.355704697986577 -0.381776744441948 \
      1.428440712646976 0.098213110945180 1.413557835024926 -0.004475332470602 \
      1.414206455485637 -0.000048528598299 1.414220508325967 0.000047430185936 \
      1.414213562335195 -0.000000000258799 1.414213562373095 -0.000000000000002
  banner -------------- HALLEY ------------------------------------------- &&
  iterates 4.936874132277789 132.824059433164166 2.524655781371716 15.416445447488520 \
      1.573558657249836 1.225237428773678 1.415626858668179 0.009661065263736 \
      1.414213563620985 0.000000008521127 1.414213562373095 -0.000000000000001 \
      1.414213562373095 0.000000000000001
  banner --------------- BRENT ------------------------------------------- &&
  iterates 1.250000000000000 -0.984375000000000 1.458156943727414 0.310272680804248 \
      1.408270465795284 -0.040397039639392 1.414017372097728 -0.001339469212964 \
      1.414213613565365 0.000000349562699 1.414213562365383 -0.000000000052661 \
      1.414213562465384 0.000000000630187; } >"$seeds/report-six"

# -timeout: a single input taking seconds is a hang; -malloc_limit_mb: the
# reader has no reason to ask for more at once.
"$dir/tools/convergence/report_reader_fuzz" -max_total_time="$seconds" -timeout=10 \
    -malloc_limit_mb=64 -rss_limit_mb=1024 -dict=tools/convergence/fuzz/report.dict \
    -artifact_prefix="$dir/artifacts/" -print_final_stats=1 "$dir/corpus" "$seeds"
