#!/usr/bin/env bash
# The count figures of --like on the lists of bench/data through the whole
# tool at its defaults, for this build and, when given, a reference build of
# klichkoplet-cli (an older version) in the same run. A tenth of the 500
# surnames and of the 25,000 Russian and English given names (every tenth
# line) is held out of the examples and looked for among the nicks.
# Usage: bench/like_lists.sh [REFERENCE-CLI]
source "$(dirname "$0")/../scripts/deps.sh"
ensure_packages "${BUILD_PACKAGES[@]}" libgtest-dev python3

cli="$(release_program build-cli-release klichkoplet-cli)"
data="$ROOT/bench/data"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

for list in surnames-500 given-names-25000 english-names-25000; do
    awk 'NR % 10 != 0' "$data/$list.txt" >"$work/$list-learnt.txt"
    awk 'NR % 10 == 0' "$data/$list.txt" >"$work/$list-held.txt"
done

# figures NAME NICKS [HELD-OUT]: distinct share, held-out names found and
# their share, total-variation distance of the lengths from the held-out
# names', share with a capital first and small letters after.
figures() {
    python3 - "$@" <<'EOF'
import sys
def lines(path):
    with open(path, 'rb') as f:
        return [l.decode('cp1251') for l in f.read().replace(b'\r', b'').split(b'\n') if l]
name, nicks = sys.argv[1], lines(sys.argv[2])
n = len(nicks)
out = '%-22s nicks %6d  distinct %.3f' % (name, n, len(set(nicks)) / n)
if len(sys.argv) > 3:
    held = lines(sys.argv[3])
    folded = {h.lower() for h in held}
    found = [x for x in nicks if x.lower() in folded]
    def hist(words):
        h = {}
        for w in words:
            h[len(w)] = h.get(len(w), 0) + 1 / len(words)
        return h
    a, b = hist(nicks), hist(held)
    tv = sum(abs(a.get(k, 0) - b.get(k, 0)) for k in set(a) | set(b)) / 2
    out += '  held-out found %4d (share %.4f)  length TV %.3f' % (len(set(x.lower() for x in found)), len(found) / n, tv)
pattern = sum(1 for x in nicks if x[:1].isupper() and x[1:] == x[1:].lower())
out += '  pattern kept %.4f' % (pattern / n)
print(out)
EOF
}

run() {
    local tool="$1" label="$2"
    echo "== $label: $tool"
    "$tool" --like "$work/surnames-500-learnt.txt" --count 20000 --seed 1 --raw >"$work/s.txt"
    figures "surnames (450 of 500)" "$work/s.txt" "$work/surnames-500-held.txt"
    "$tool" --like "$data/names-30.txt" --count 2000 --seed 1 --raw >"$work/n.txt"
    figures "30 names" "$work/n.txt"
    "$tool" --like "$work/given-names-25000-learnt.txt" --count 20000 --seed 1 --raw >"$work/g.txt"
    figures "given names (22,500)" "$work/g.txt" "$work/given-names-25000-held.txt"
    "$tool" --like "$work/english-names-25000-learnt.txt" --count 20000 --seed 1 --raw >"$work/en.txt"
    figures "English names (22,500)" "$work/en.txt" "$work/english-names-25000-held.txt"
    "$tool" --like "$ROOT/examples/names.txt" --count 20000 --seed 1 --raw >"$work/e.txt"
    figures "starter names" "$work/e.txt"
}

run "$cli" "this build"
if [[ $# -gt 0 ]]; then
    run "$1" "reference"
fi
