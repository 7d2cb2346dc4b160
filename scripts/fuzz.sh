#!/usr/bin/env bash
# Long fuzz runs: builds the fuzz preset, then runs each named target (all when none is named)
# for the given time, a few at a time at low priority, since the machine is shared. New inputs
# collect in build/fuzz/tests/fuzz/work/<target>/ (the seeds in tests/fuzz/corpus stay as they
# are), crashing inputs in build/fuzz/tests/fuzz/artifacts/, each run's output in logs/<target>.log.
# Ends with one line per target: executions, coverage (cov/ft), and the crash if there was one;
# exits non-zero when any target crashed.
#
# Usage: scripts/fuzz.sh [-t SECONDS] [-j PARALLEL] [target...]   (defaults: 600 s, 3 at a time)
set -uo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$here"

seconds=600
parallel=3
while getopts "t:j:h" option; do
    case "$option" in
    t) seconds="$OPTARG" ;;
    j) parallel="$OPTARG" ;;
    *) sed -n '2,10p' "$0" | sed 's/^# \{0,1\}//'; exit 2 ;;
    esac
done
shift $((OPTIND - 1))

all=(bmp pcx tga tiff image_size obj pack theme settings language wav ogg http string)
targets=("$@")
if [ ${#targets[@]} = 0 ]; then targets=("${all[@]}"); fi

cmake --preset fuzz >/dev/null || exit 1
cmake --build --preset fuzz -j 8 || exit 1

bin="$here/build/fuzz/tests/fuzz"
logs="$bin/logs"
mkdir -p "$logs" "$bin/artifacts"
for target in "${targets[@]}"; do
    if [ ! -x "$bin/fuzz_$target" ]; then
        echo "no fuzz target '$target' (known: ${all[*]})"
        exit 2
    fi
done

run() {
    local target="$1"
    mkdir -p "$bin/work/$target"
    (cd "$bin" && nice -n 10 "./fuzz_$target" -max_total_time="$seconds" -timeout=20 \
        -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$bin/artifacts/$target-" \
        "$bin/work/$target" "$here/tests/fuzz/corpus/$target") >"$logs/$target.log" 2>&1
}

running=0
for target in "${targets[@]}"; do
    if [ "$running" -ge "$parallel" ]; then
        wait -n
        running=$((running - 1))
    fi
    echo "fuzzing $target for $seconds s"
    run "$target" &
    running=$((running + 1))
done
wait

failed=0
printf '%-11s %12s %7s %7s  %s\n' target executions cov ft result
for target in "${targets[@]}"; do
    log="$logs/$target.log"
    execs="$(grep -o 'stat::number_of_executed_units: [0-9]*' "$log" | grep -o '[0-9]*$' | tail -1)"
    last="$(grep -E '^#[0-9]+' "$log" | grep -E 'cov: ' | tail -1)"
    cov="$(echo "$last" | grep -o 'cov: [0-9]*' | grep -o '[0-9]*')"
    ft="$(echo "$last" | grep -o 'ft: [0-9]*' | grep -o '[0-9]*')"
    crash="$(grep -o 'Test unit written to .*' "$log" | sed 's/Test unit written to //' | tail -1)"
    if [ -n "$crash" ] || ! grep -q 'DONE' "$log"; then
        result="CRASH ${crash:-(no DONE line, see $log)}"
        failed=1
    else
        result=ok
    fi
    printf '%-11s %12s %7s %7s  %s\n' "$target" "${execs:--}" "${cov:--}" "${ft:--}" "$result"
done
exit "$failed"
