#!/usr/bin/env bash
# --like on short lists: the share of nicks with a run of consonants (or of
# vowels) longer than the longest of their examples, and the share of
# distinct nicks, for this build and, when given, a reference build of
# klichkoplet-cli in the same run. 20,000 nicks at the defaults from each of
# ten Slavic names whose longest run of consonants is 2 and twelve common
# women's names (both lists written by hand for this), the 30 names of
# bench/data and the starter names.
# Usage: bench/like_clusters.sh [REFERENCE-CLI]
source "$(dirname "$0")/../scripts/deps.sh"
ensure_packages "${BUILD_PACKAGES[@]}" libgtest-dev python3

cli="$(release_program build-cli-release klichkoplet-cli)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# figures NAME EXAMPLES NICKS: runs are counted here on their own, not by
# the tool: a soft or hard sign is skipped, any other non-letter ends a run.
figures() {
    python3 - "$@" <<'EOF'
import sys
def lines(path):
    with open(path, 'rb') as f:
        text = f.read()
    if not text.startswith(b'\xef\xbb\xbf'):
        try:
            text.decode('utf-8')
        except UnicodeDecodeError:
            return [l.decode('cp1251') for l in text.replace(b'\r', b'').split(b'\n') if l]
    return [l for l in text.decode('utf-8-sig').replace('\r', '').split('\n') if l]
consonants = set('бвгджзйклмнпрстфхцчшщbcdfghjklmnpqrstvwxz')
vowels = set('аеёиоуыэюяaeiouy')
def runs(word):
    longest, c, v = [0, 0], 0, 0
    for ch in word.lower():
        if ch in 'ъь':
            continue
        c = c + 1 if ch in consonants else 0
        v = v + 1 if ch in vowels else 0
        longest = [max(longest[0], c), max(longest[1], v)]
    return longest
name, examples, nicks = sys.argv[1], lines(sys.argv[2]), lines(sys.argv[3])
limit = [max(runs(e)[k] for e in examples) for k in (0, 1)]
over = [sum(1 for x in nicks if runs(x)[k] > limit[k]) / len(nicks) for k in (0, 1)]
print('%-16s longest %d/%d  nicks %6d  consonant runs over %.4f  vowel runs over %.4f  distinct %.3f'
      % (name, limit[0], limit[1], len(nicks), over[0], over[1], len(set(nicks)) / len(nicks)))
EOF
}

run() {
    local tool="$1" label="$2"
    echo "== $label: $tool"
    for list in "slavic 10:$ROOT/bench/data/slavic-10.txt" "women 12:$ROOT/bench/data/women-12.txt" \
        "30 names:$ROOT/bench/data/names-30.txt" "starter names:$ROOT/examples/names.txt"; do
        "$tool" --like "${list#*:}" --count 20000 --seed 1 --raw >"$work/nicks.txt"
        figures "${list%%:*}" "${list#*:}" "$work/nicks.txt"
    done
}

run "$cli" "this build"
if [[ $# -gt 0 ]]; then
    run "$1" "reference"
fi
