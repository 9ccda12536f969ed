#!/usr/bin/env python3
"""Reads nicks (UTF-8, one a line) and prints the share whose every run of
Latin or Russian letters is sayable by a judge built from sources other
than --pronounceable's tables: every letter triple of the run, with its start
and end, occurs in a word of
  Russian: the Russian translations of the programs installed here
           (/usr/share/locale/ru/LC_MESSAGES/*.mo, running text by many
           translators);
  Latin:   Webster's Second International Dictionary (/usr/share/dict/web2,
           from miscfiles).
"""
import glob
import re
import subprocess
import sys

RUSSIAN = "абвгдеёжзийклмнопрстуфхцчшщъыьэюя"
LATIN = "abcdefghijklmnopqrstuvwxyz"


def triples(words, letters):
    found = set()
    for word in words:
        for run in re.findall(f"[{letters}]+", word.lower()):
            s = "^" + run + "$"
            found.update(s[i:i + 3] for i in range(len(s) - 2))
    return found


def russian_text():
    text = []
    for mo in glob.glob("/usr/share/locale/ru/LC_MESSAGES/*.mo"):
        po = subprocess.run(["msgunfmt", mo], capture_output=True, text=True, errors="replace").stdout
        text += [line for line in po.splitlines() if not line.startswith("msgid")]
    return re.findall(f"[{RUSSIAN}]+", "\n".join(text).lower())


def main():
    judge = {RUSSIAN: triples(russian_text(), RUSSIAN)}
    with open("/usr/share/dict/web2", encoding="utf-8") as f:
        judge[LATIN] = triples(f.read().split(), LATIN)
    nicks = passed = 0
    for line in sys.stdin:
        nick = line.rstrip("\r\n").lower()
        nicks += 1
        ok = True
        for letters, known in judge.items():
            for run in re.findall(f"[{letters}]+", nick):
                s = "^" + run + "$"
                ok = ok and all(s[i:i + 3] in known for i in range(len(s) - 2))
        passed += ok
    print(f"{passed / max(nicks, 1) * 100:.1f} % of {nicks}")


if __name__ == "__main__":
    main()
