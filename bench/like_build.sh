#!/usr/bin/env bash
# Building the model of examples in a process of its own (time, peak memory
# per context, beside writing as many bytes into fresh memory and sorting one
# number per position in the same run), the longest stretch of work between
# two of the build's stop checks, and how soon a signal stops
# klichkoplet-cli during a long build.
# Usage: bench/like_build.sh
source "$(dirname "$0")/../scripts/deps.sh"
ensure_packages cmake ninja-build g++ libgtest-dev "${BENCH_PACKAGES[@]}"

tool="$(release_program build-bench like_build -DKLICHKOPLET_BENCH=ON -DKLICHKOPLET_ENGINE_ONLY=ON)"
cli="$(release_program build-cli-release klichkoplet-cli)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

"$tool" random 100000 6
"$tool" random 1000000 6
"$tool" names 1000000 0
"$tool" random 1000000 0

# The longest stretch of work between two stop checks, stage by stage.
"$tool" gaps random 1000000 6
"$tool" gaps names 1000000 0

# A signal once the examples are read: the time from the signal to the
# tool's exit. With job control on, a job started in the background does
# not ignore SIGINT, as it would in a script.
set -m
"$tool" write random 1000000 "$work/examples.txt"
size=$(stat -c %s "$work/examples.txt")
for signal in INT TERM HUP; do
    "$cli" --like "$work/examples.txt" --order 6 --count 1000000000 --raw >/dev/null 2>"$work/err" &
    pid=$!
    while [[ $(awk '/^rchar/ { print $2 }' "/proc/$pid/io" 2>/dev/null || echo 0) -lt $size ]]; do sleep 0.01; done
    sleep 0.3
    sent=$(date +%s%N)
    kill -s "$signal" "$pid"
    status=0
    wait "$pid" || status=$?
    ended=$(date +%s%N)
    printf 'SIG%-4s during the build: exit %d after %.1f ms: %s\n' "$signal" "$status" \
        "$(awk -v a="$sent" -v b="$ended" 'BEGIN { print (b - a) / 1e6 }')" "$(head -n 1 "$work/err")"
done
