"""Counts of the short texts by tag and part, and of the decisions by word and reason."""

import collections
import json
import pathlib
import sys

HERE = pathlib.Path(__file__).resolve().parent.parent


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
    words = collections.Counter()
    for r in records:
        for p in r["phrases"]:
            words["phrase", p["expr"].split(":")[0]] += 1
        for x in r["rejects"]:
            words["reject", x["text"].lower() if " " not in x["text"] else "em N dia(s)", x["why"]] += 1
    print("\ndecisions:")
    for key, n in sorted(words.items()):
        print(f"  {' '.join(key):40} {n}")


if __name__ == "__main__":
    sys.exit(main())
