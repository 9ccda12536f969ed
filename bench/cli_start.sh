#!/usr/bin/env bash
# The whole klichkoplet-cli process side by side with hyperfine: its
# start-up against /bin/true, and 10,000 nicks of 16 pieces from a
# 65,535-line pieces file against xkcdpass making 10,000 passphrases of 16
# words from the same list in LF form. Read the ratios in hyperfine's
# summary: absolute times on a shared machine swing from run to run.
# Usage: bench/cli_start.sh [runs]
source "$(dirname "$0")/../scripts/deps.sh"
ensure_packages "${BUILD_PACKAGES[@]}" libgtest-dev "${BENCH_PACKAGES[@]}"

runs="${1:-100}"
cli="$(release_program build-cli-release klichkoplet-cli)"
dir="$(mktemp -d)"
trap 'rm -rf "$dir"' EXIT

# Latin words of 3 to 8 letters, CR LF, as the engine's benchmarks use.
awk 'BEGIN {
    srand(11)
    for (i = 0; i < 65535; i++) {
        n = 3 + int(rand() * 6); w = ""
        for (j = 0; j < n; j++) w = w substr("bcdfghjklmnpqrstvwxzaeiouy", 1 + int(rand() * 26), 1)
        printf "%s\r\n", w
    }
}' >"$dir/pieces.txt"
tr -d '\r' <"$dir/pieces.txt" >"$dir/words.txt"

hyperfine -N --warmup 10 --runs "$runs" \
    -n true /bin/true \
    -n start-up "$cli --count 1 --field c --raw" \
    -n pieces "$cli --count 10000 --pieces $dir/pieces.txt --per-nick 16 --raw"
hyperfine -N --warmup 2 --runs "$((runs / 10 + 3))" \
    -n pieces "$cli --count 10000 --pieces $dir/pieces.txt --per-nick 16 --raw" \
    -n xkcdpass "xkcdpass -c 10000 -n 16 -w $dir/words.txt"
