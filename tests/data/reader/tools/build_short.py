"""Build short_texts.jsonl from short_texts.src, checking every decision on the way.

Source format: a record starts with a line "@@ ID GENRE"; its text is every line after
it up to the next such line, blank lines at either end dropped. In the text,
  ⟦phrase⟧      marks a date phrase of the language, as written;
  ⟪word|why⟫    marks a keyword hit that is not one, with the reason (see labels.WHY).
The marks are removed from the text; offsets are UTF-8 bytes into the text without them.

Usage: build_short.py            rewrite short_texts.jsonl
       build_short.py --check    fail if short_texts.jsonl differs from a fresh build
"""

import hashlib
import json
import pathlib
import re
import sys

import keywords
import labels

HERE = pathlib.Path(__file__).resolve().parent.parent
SOURCE = HERE / "short_texts.src"
OUTPUT = HERE / "short_texts.jsonl"

GENRES = {"chat", "email", "notice", "review", "recipe", "school", "ticket", "social", "schedule"}
MARK = re.compile(r"⟦([^⟦⟧⟪⟫]*)⟧|⟪([^⟦⟧⟪⟫|]*)\|([a-z_]+)⟫")
HEADER = re.compile(r"@@ (s\d{4}) ([a-z]+)$")


def part_of(record_id):
    """About one record in three is frozen for testing, picked by a hash of its id.

    Ids follow the order of writing, and a writer's rhythm (a date, a look-alike, a
    date...) can line up with "every third id"; the hash keeps the part independent of it.
    """
    return "test" if int(hashlib.sha256(record_id.encode("ascii")).hexdigest(), 16) % 3 == 0 else "tune"


def read_source(path):
    records, current = [], None
    for number, line in enumerate(path.read_text(encoding="utf-8").splitlines(), start=1):
        if line.startswith("@@"):
            m = HEADER.match(line)
            if not m or m.group(2) not in GENRES:
                raise labels.LabelError(f"line {number}: bad header {line!r}")
            current = {"id": m.group(1), "genre": m.group(2), "lines": [], "line": number}
            records.append(current)
        elif current is not None:
            current["lines"].append(line)
        elif line.strip() and not line.startswith("#"):
            raise labels.LabelError(f"line {number}: text before the first record")
    return records


def unmark(marked):
    """The plain text and its marks as (kind, char start, char end, why)."""
    plain, marks, at = [], [], 0
    for m in MARK.finditer(marked):
        plain.append(marked[at:m.start()])
        start = sum(map(len, plain))
        if m.group(1) is not None:
            marks.append(("phrase", start, start + len(m.group(1)), None))
            plain.append(m.group(1))
        else:
            marks.append(("reject", start, start + len(m.group(2)), m.group(3)))
            plain.append(m.group(2))
        at = m.end()
    plain.append(marked[at:])
    text = "".join(plain)
    for bad in "⟦⟧⟪⟫":
        if bad in text:
            raise labels.LabelError(f"stray mark {bad!r} in {text[:60]!r}")
    return text, marks


def tags_of(genre, phrases, rejects):
    tags = {genre, "has_phrase" if phrases else "no_phrase"}
    for p in phrases:
        tags.add("expr:" + p["expr"].split(":")[0])
        if any(c.isupper() for c in p["text"]):
            tags.add("capitalised")
            if not any(c.islower() for c in p["text"]):
                tags.add("all_caps")
        if labels.ABBREVIATIONS & set(labels.head_words(p["text"])):
            tags.add("weekday_abbreviation")
    for r in rejects:
        tags.add("no:" + r["why"])
    return sorted(tags)


def build_record(source):
    marked = "\n".join(source["lines"]).strip("\n")
    text, marks = unmark(marked)
    offsets = keywords.Utf8Offsets(text)
    phrases, rejects, problems = [], [], []
    for kind, start, end, why in marks:
        try:
            if kind == "phrase":
                phrases.append(labels.label_phrase(text, start, end, offsets))
            else:
                rejects.append(labels.label_reject(text, start, end, why, offsets))
        except labels.LabelError as err:
            problems.append(str(err))
    problems += labels.check_cover(text, phrases, rejects, offsets)
    if problems:
        raise labels.LabelError(f"{source['id']} (line {source['line']}):\n  " + "\n  ".join(problems))
    return {"id": source["id"], "part": part_of(source["id"]),
            "tags": tags_of(source["genre"], phrases, rejects),
            "text": text, "phrases": phrases, "rejects": rejects}


def build():
    sources = read_source(SOURCE)
    ids = [s["id"] for s in sources]
    expected = [f"s{n:04d}" for n in range(1, len(ids) + 1)]
    if ids != expected:
        wrong = next(i for i, e in zip(ids, expected) if i != e)
        raise labels.LabelError(f"ids must run s0001, s0002, ... in order; first out of place: {wrong}")
    records, problems = [], []
    for source in sources:
        try:
            records.append(build_record(source))
        except labels.LabelError as err:
            problems.append(str(err))
    if problems:
        raise labels.LabelError("\n".join(problems))
    return "".join(json.dumps(r, ensure_ascii=False) + "\n" for r in records)


def main(argv):
    try:
        fresh = build()
    except labels.LabelError as err:
        print(err, file=sys.stderr)
        return 1
    if argv[:1] == ["--check"]:
        if not OUTPUT.exists() or OUTPUT.read_text(encoding="utf-8") != fresh:
            print(f"{OUTPUT.name} is not what {SOURCE.name} builds; run build_short.py", file=sys.stderr)
            return 1
        return 0
    OUTPUT.write_text(fresh, encoding="utf-8")
    print(f"wrote {fresh.count(chr(10))} records to {OUTPUT.name}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
