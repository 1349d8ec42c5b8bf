"""Counts of the short texts by tag and part, and of the decisions by word and reason."""

import collections
import json
import pathlib
import sys

import keywords

HERE = pathlib.Path(__file__).resolve().parent.parent


def _heads(phrase):
    return {h.word for h in keywords.hits(phrase["text"])}


def _rejected(record, words, why):
    return any(x["why"] == why and x["text"].lower() in words for x in record["rejects"])


CATEGORIES = {
    "ter as a verb": lambda r: _rejected(r, {"ter"}, "verb_ter"),
    "segunda/quarta/quinta as an ordinal": lambda r: _rejected(r, {"segunda", "quarta", "quinta"}, "ordinal"),
    "a capitalised phrase": lambda r: any(any(c.isupper() for c in p["text"]) for p in r["phrases"]),
    "ter/seg/qua/sex/dom as a weekday": lambda r: any(_heads(p) & {"ter", "seg", "qua", "sex", "dom"} for p in r["phrases"]),
    "a keyword inside an identifier": lambda r: any(x["why"] == "identifier" for x in r["rejects"]),
    "a duration": lambda r: any(x["why"] == "duration" for x in r["rejects"]),
    "hoje em dia": lambda r: any(x["why"] == "hoje_em_dia" for x in r["rejects"]),
    "a date phrase of the language": lambda r: bool(r["phrases"]),
    "no date phrase of the language": lambda r: not r["phrases"],
}


def main():
    records = [json.loads(line) for line in (HERE / "short_texts.jsonl").open(encoding="utf-8")]
    parts = collections.Counter(r["part"] for r in records)
    print(f"records: {len(records)}  " + "  ".join(f"{p}: {n}" for p, n in sorted(parts.items())))
    by_tag = collections.defaultdict(collections.Counter)
    for r in records:
        for t in r["tags"]:
            by_tag[t][r["part"]] += 1
    print("\ntexts per tag (tune/test):")
    for t in sorted(by_tag):
        c = by_tag[t]
        print(f"  {t:28} {c['tune'] + c['test']:4}  ({c['tune']}/{c['test']})")
    print("\ntexts holding (tune/test):")
    for name, holds in CATEGORIES.items():
        c = collections.Counter(r["part"] for r in records if holds(r))
        print(f"  {name:52} {c['tune'] + c['test']:4}  ({c['tune']}/{c['test']})")
    words = collections.Counter()
    for r in records:
        for p in r["phrases"]:
            words["phrase", p["expr"].split(":")[0]] += 1
        for x in r["rejects"]:
            words["reject", x["text"].lower() if " " not in x["text"] else "em N dia(s)", x["why"]] += 1
    print("\ndecisions:")
    for key, n in sorted(words.items()):
        print(f"  {' '.join(key):40} {n}")
    for name in ("fortunes-br", "focalinux"):
        with (HERE / f"{name}.labels.jsonl").open(encoding="utf-8") as f:
            header, *items = [json.loads(line) for line in f]
        print(f"\n{name} {header['version']} ({header['text_bytes']} bytes, test from byte {header['test_from_byte']}):")
        counts = collections.Counter()
        for item in items:
            what = ("phrase " + item["expr"].split(":")[0]) if item["kind"] == "phrase" else \
                f"reject {item['text'].lower() if ' ' not in item['text'] else 'em N dia(s)'} {item['why']}"
            counts[what, item["part"]] += 1
        for what in sorted({w for w, _ in counts}):
            print(f"  {what:40} {counts[what, 'tune'] + counts[what, 'test']:4}  "
                  f"({counts[what, 'tune']}/{counts[what, 'test']})")


if __name__ == "__main__":
    sys.exit(main())
