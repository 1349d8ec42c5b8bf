"""Check the whole reader evaluation set; exit 1 on the first kind of fault found.

  * every span's bytes, in its text, are the span's text;
  * every phrase's expression is what the installed module gives for it, lower-cased;
  * every record sits in the part its rule gives (the hash of the id; the byte offset);
  * the Debian packages installed are the pinned versions, their files the pinned ones;
  * the committed labels are exactly what their sources build, so no hand edit drifts.
"""

import json
import pathlib
import sys

import build_short
import debian
import expr
import labels

HERE = pathlib.Path(__file__).resolve().parent.parent


def check_spans(data, items, where):
    problems = []
    for item in items:
        piece = data[item["start"]:item["end"]]
        if piece.decode("utf-8", errors="replace") != item["text"]:
            problems.append(f"{where}: bytes {item['start']}-{item['end']} are {piece!r}, not {item['text']!r}")
        elif "expr" in item:
            try:
                form = expr.canonical(item["text"])
            except RuntimeError:
                form = "(no phrase)"
            if form != item["expr"]:
                problems.append(f"{where}: {item['text']!r} is {form}, labelled {item['expr']}")
        elif item.get("why") not in labels.WHY:
            problems.append(f"{where}: {item['text']!r} has no known reason")
    return problems


def check_short():
    problems = []
    with open(HERE / "short_texts.jsonl", encoding="utf-8") as f:
        for line in f:
            record = json.loads(line)
            where = record["id"]
            if record["part"] != build_short.part_of(record["id"]):
                problems.append(f"{where}: in part {record['part']}")
            problems += check_spans(record["text"].encode("utf-8"), record["phrases"] + record["rejects"], where)
    if build_short.main(["--check"]) != 0:
        problems.append("short_texts.jsonl differs from what short_texts.src builds")
    return problems


def check_debian(name):
    try:
        text = debian.load(name)
    except debian.PinError as err:
        return [f"{name}: {err}"]
    with open(HERE / f"{name}.labels.jsonl", encoding="utf-8") as f:
        header, *items = [json.loads(line) for line in f]
    pin = debian._pin()[name]
    problems = [f"{name}: header field {k} is not the pinned one" for k in pin if header.get(k) != pin[k]]
    for item in items:
        part = "test" if item["start"] >= pin["test_from_byte"] else "tune"
        if item["part"] != part:
            problems.append(f"{name}: label at byte {item['start']} in part {item['part']}")
    problems += check_spans(text.encode("utf-8"), items, name)
    if debian.main(["check", name]) != 0:
        problems.append(f"{name}.labels.jsonl differs from what {name}.decisions builds")
    return problems


def main():
    problems = check_short()
    for name in debian.TEXTS:
        problems += check_debian(name)
    for p in problems:
        print(p, file=sys.stderr)
    print("reader evaluation set: " + ("FAILED" if problems else "all labels check"))
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
