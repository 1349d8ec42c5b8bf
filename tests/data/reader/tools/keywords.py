"""Candidate hits: every case-insensitive keyword of the phrase language that stands
between non-letters, found without any phrase reader, so that labelling starts from
the words themselves and not from what some tool happens to report.

A hit is one of
  * a head word: a relative-day word (hoje, amanhã; amanha is listed too, as the
    unaccented look-alike), the introducer daqui, or a weekday spelling;
  * "em", one word, "dia"/"dias": the days-from-now form with the other introducer.
    Bare "em" is the commonest preposition and is not listed on its own.
Ordinals, demonstratives, next-week words and months are never heads: a phrase holding
them also holds a weekday, whose hit brings the phrase up.

A hit is bounded by non-letters only. Where "_", a digit, or a "." between two
letters/digits touches it, the hit sits inside a longer word such as tel_dom_fmt,
sex2 or config.seg; it is still listed, flagged as joined, so that what a reader
rejects there is recorded too.

Usage: keywords.py FILE            list the hits of a UTF-8 text with context
       keywords.py --jsonl FILE    list the hits of each record's "text"
"""

import json
import re
import sys
import unicodedata

HEAD_WORDS = [
    "hoje", "amanhã", "amanha", "daqui",
    "segunda", "seg", "terça", "terca", "ter", "quarta", "qua", "quinta", "qui",
    "sexta", "sex", "sábado", "sabado", "sáb", "sab", "domingo", "dom",
]

NOT_LETTER_BEFORE = r"(?<![^\W\d_])"
NOT_LETTER_AFTER = r"(?![^\W\d_])"
HEAD = re.compile(NOT_LETTER_BEFORE + "(?:" + "|".join(sorted(HEAD_WORDS, key=len, reverse=True))
                  + ")" + NOT_LETTER_AFTER, re.IGNORECASE)
EM_DAYS = re.compile(NOT_LETTER_BEFORE + r"em\s+\w+\s+dias?" + NOT_LETTER_AFTER, re.IGNORECASE)


def _is_letter(ch):
    return ch.isalpha() or unicodedata.category(ch).startswith("M")


def _joins(text, i, step):
    """Whether the character at i (looking away from the hit by step) glues the hit to more word."""
    if not 0 <= i < len(text):
        return False
    ch = text[i]
    if ch == "_" or ch.isdigit():
        return True
    beyond = i + step
    return ch == "." and 0 <= beyond < len(text) and (text[beyond].isalnum() or text[beyond] == "_")


class Hit:
    __slots__ = ("start", "end", "text", "word", "joined", "char_start", "char_end")

    def __init__(self, text, m, utf8_offset):
        self.char_start, self.char_end = m.start(), m.end()
        self.text = m.group(0)
        self.word = "em" if EM_DAYS.fullmatch(self.text) else self.text.lower()
        self.start = utf8_offset(m.start())
        self.end = utf8_offset(m.end())
        self.joined = _joins(text, m.start() - 1, -1) or _joins(text, m.end(), +1)


class Utf8Offsets:
    """Character index to UTF-8 byte offset, in increasing order of queries or not."""

    def __init__(self, text):
        self.prefix = [0]
        for ch in text:
            self.prefix.append(self.prefix[-1] + len(ch.encode("utf-8")))

    def __call__(self, i):
        return self.prefix[i]


def hits(text, offsets=None):
    """Every hit in text order (ties: the longer first), byte offsets into its UTF-8 form."""
    offsets = offsets or Utf8Offsets(text)
    found = [Hit(text, m, offsets) for m in HEAD.finditer(text)]
    found += [Hit(text, m, offsets) for m in EM_DAYS.finditer(text)]
    found.sort(key=lambda h: (h.start, -h.end))
    return found


def context(text, hit, width=60):
    """One line around the hit, the hit between guillemets, line breaks shown as a pilcrow."""
    left = text[max(0, hit.char_start - width):hit.char_start]
    right = text[hit.char_end:hit.char_end + width]
    show = lambda s: s.replace("\n", "¶").replace("\t", "→")
    return f"{show(left)}«{show(hit.text)}»{show(right)}"


def main(argv):
    if argv[:1] == ["--jsonl"]:
        with open(argv[1], encoding="utf-8") as f:
            for line in f:
                record = json.loads(line)
                for h in hits(record["text"]):
                    print(f"{record['id']}\t{h.start}\t{h.word}\t{'J' if h.joined else '-'}\t{context(record['text'], h, 40)}")
        return
    with open(argv[0], encoding="utf-8") as f:
        text = f.read()
    for n, h in enumerate(hits(text)):
        print(f"{n}\t{h.start}\t{h.word}\t{'J' if h.joined else '-'}\t{context(text, h)}")


if __name__ == "__main__":
    main(sys.argv[1:])
