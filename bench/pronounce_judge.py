#!/usr/bin/env python3
"""Reads nicks (UTF-8, one a line) and prints the share whose every run of
Latin or Russian letters is sayable to a judge built from sources other than
--pronounceable's: a letter trigram model (Witten-Bell smoothing, down to
pairs and single letters) of the words of
  Russian: running text by many hands: the Russian translations of the
           programs installed here (/usr/share/locale/ru/LC_MESSAGES/*.mo),
           the Russian manual pages (manpages-ru) and the Russian fortunes
           (fortunes-ru);
  Latin:   Webster's Second International Dictionary (/usr/share/dict/web2,
           from miscfiles).
Half of each list's words build the model; the other half set, for each
length, the score of the weakest 2 % of real words of that length. A run
passes when it scores at least that. With --words, it prints the share of
the nicks that pass as they are (for the recall of a list of real words).
"""
import collections
import glob
import hashlib
import math
import re
import subprocess
import sys

RUSSIAN = "абвгдеёжзийклмнопрстуфхцчшщъыьэюя"
LATIN = "abcdefghijklmnopqrstuvwxyz"
WEAKEST = 0.02
LONGEST = 12  # longer runs are judged as runs of this length


def half(word):
    return int(hashlib.md5(word.encode("utf-8")).hexdigest(), 16) % 2


class Judge:
    def __init__(self, words, letters):
        self.letters = letters
        words = sorted({w for w in words if len(w) > 1 or w in "аявоуикс"})
        # Counts of each n-gram, of its context, and of the letters seen after the context.
        self.seen = collections.Counter()
        self.ctx = collections.Counter()
        self.kinds = collections.Counter()
        for w in (w for w in words if half(w) == 0):
            s = "^^" + w + "$"
            for i in range(2, len(s)):
                for k in (0, 1, 2):
                    gram = s[i - k:i + 1]
                    if self.seen[gram] == 0:
                        self.kinds[gram[:-1]] += 1
                    self.seen[gram] += 1
                    self.ctx[gram[:-1]] += 1
        scores = collections.defaultdict(list)
        for w in (w for w in words if half(w) == 1):
            scores[min(len(w), LONGEST)].append(self.score(w))
        self.floor = {}
        for n, s in scores.items():
            s.sort()
            self.floor[n] = s[int(WEAKEST * len(s))]

    def chance(self, gram):
        if not gram:
            return 1 / (len(self.letters) + 1)
        lower = self.chance(gram[1:])
        context = gram[:-1]
        c, t = self.ctx[context], self.kinds[context]
        return (self.seen[gram] + t * lower) / (c + t) if c else lower

    def score(self, run):
        s = "^^" + run + "$"
        return sum(math.log2(self.chance(s[i - 2:i + 1])) for i in range(2, len(s)))

    def sayable(self, run):
        n = min(len(run), LONGEST)
        return n not in self.floor or self.score(run) >= self.floor[n]


def russian_text():
    text = []
    for mo in glob.glob("/usr/share/locale/ru/LC_MESSAGES/*.mo"):
        po = subprocess.run(["msgunfmt", mo], capture_output=True, text=True, errors="replace").stdout
        text += [line for line in po.splitlines() if not line.startswith("msgid")]
    for page in glob.glob("/usr/share/man/ru/man*/*.gz"):
        text.append(subprocess.run(["zcat", page], capture_output=True, text=True, errors="replace").stdout)
    for name in glob.glob("/usr/share/games/fortunes/ru/*.u8"):
        with open(name, encoding="utf-8", errors="replace") as f:
            text.append(f.read())
    return re.findall(f"[{RUSSIAN}]+", "\n".join(text).lower())


def main():
    with open("/usr/share/dict/web2", encoding="utf-8") as f:
        latin = [w.lower() for w in f.read().split() if re.fullmatch("[a-z]+", w)]
    judges = {RUSSIAN: Judge(russian_text(), RUSSIAN), LATIN: Judge(latin, LATIN)}
    nicks = passed = 0
    for line in sys.stdin:
        nick = line.rstrip("\r\n").lower()
        nicks += 1
        passed += all(judge.sayable(run) for letters, judge in judges.items()
                      for run in re.findall(f"[{letters}]+", nick))
    print(f"{passed / max(nicks, 1) * 100:.1f} % of {nicks}")


if __name__ == "__main__":
    main()
