"""The two Debian texts: rebuilt from the installed packages, never copied here.

Each text is pinned to its package version and to the sha256 of every file it is made
of; labels are byte offsets into the UTF-8 text defined below.

  fortunes-br  /usr/share/games/fortunes/brasil, as installed (UTF-8).
  focalinux    the three guides of focalinux-text, each index.txt.gz decompressed and
               decoded from ISO-8859-1, joined in reading order (iniciante, intermediario,
               avancado) with nothing between them, then encoded as UTF-8.

The frozen test part of a text is its second half: every label that starts at or after
the first line start at or after half the text's length in bytes.

Usage: debian.py hits NAME          list the keyword hits with context (for labelling)
       debian.py build NAME         rebuild NAME.labels.jsonl from NAME.decisions
       debian.py check NAME         fail unless the pin holds and the labels are what the decisions build
       debian.py text NAME          write the text to standard output
       debian.py pin NAME           print the pin record of the installed files

A decisions file has one line per hit, tab-separated: the hit's byte offset, the hit as
written, then "+" and the phrase as written (the phrase holds the hit), or "-" and a
reason (labels.WHY). Lines starting with "#" are comments.
"""

import gzip
import hashlib
import json
import pathlib
import re
import subprocess
import sys

import keywords
import labels

HERE = pathlib.Path(__file__).resolve().parent.parent
FOCA = "/usr/share/doc/focalinux/text/{}/index.txt.gz"

TEXTS = {
    "fortunes-br": {
        "package": "fortunes-br",
        "version": "20220821",
        "files": [("/usr/share/games/fortunes/brasil", "utf-8")],
    },
    "focalinux": {
        "package": "focalinux-text",
        "version": "2010-09-3.1",
        "files": [(FOCA.format(part), "iso-8859-1") for part in ("iniciante", "intermediario", "avancado")],
    },
}


class PinError(Exception):
    pass


def _pin():
    with open(HERE / "debian_pins.json", encoding="utf-8") as f:
        return json.load(f)


def installed_version(package):
    return subprocess.run(["dpkg-query", "-W", "-f", "${Version}", package],
                          capture_output=True, text=True, check=True).stdout


def load(name):
    """The text, after checking the package version and every file's sha256 against the pin."""
    source, pin = TEXTS[name], _pin()[name]
    version = installed_version(source["package"])
    if version != pin["version"]:
        raise PinError(f"{source['package']} {version} is installed; the labels are for {pin['version']}")
    pieces = []
    for (path, encoding), pinned in zip(source["files"], pin["files"]):
        raw = pathlib.Path(path).read_bytes()
        if hashlib.sha256(raw).hexdigest() != pinned["sha256"]:
            raise PinError(f"{path} differs from the pinned file")
        if path.endswith(".gz"):
            raw = gzip.decompress(raw)
        pieces.append(raw.decode(encoding))
    text = "".join(pieces)
    if hashlib.sha256(text.encode("utf-8")).hexdigest() != pin["text_sha256"]:
        raise PinError(f"the {name} text differs from the pinned one")
    return text


def make_pin(name):
    """The pin record of the installed files (used once, when the labels were started)."""
    source = TEXTS[name]
    files, pieces = [], []
    for path, encoding in source["files"]:
        raw = pathlib.Path(path).read_bytes()
        files.append({"path": path, "sha256": hashlib.sha256(raw).hexdigest(), "bytes": len(raw), "encoding": encoding})
        pieces.append((gzip.decompress(raw) if path.endswith(".gz") else raw).decode(encoding))
    data = "".join(pieces).encode("utf-8")
    return {"package": source["package"], "version": installed_version(source["package"]), "files": files,
            "text_bytes": len(data), "text_sha256": hashlib.sha256(data).hexdigest(),
            "test_from_byte": test_from(data)}


def test_from(data):
    """The first line start at or after half the text, in bytes."""
    half = len(data) // 2
    if half == 0 or data[half - 1:half] == b"\n":
        return half
    newline = data.find(b"\n", half)
    return len(data) if newline < 0 else newline + 1


def read_decisions(name):
    decisions = {}
    path = HERE / f"{name}.decisions"
    for number, line in enumerate(path.read_text(encoding="utf-8").splitlines(), start=1):
        if not line or line.startswith("#"):
            continue
        fields = line.split("\t")
        if len(fields) != 4 or fields[2] not in "+-" or not fields[0].isdigit():
            raise labels.LabelError(f"{path.name}:{number}: bad line {line!r}")
        start = int(fields[0])
        if start in decisions:
            raise labels.LabelError(f"{path.name}:{number}: a second decision for byte {start}")
        decisions[start] = (fields[1], fields[2], fields[3], number)
    return decisions


def escape(hit_text):
    """A hit as the decisions file writes it: a line break or tab inside it is spelled out."""
    return hit_text.replace("\\", "\\\\").replace("\n", "\\n").replace("\t", "\\t")


def unescape(written):
    return re.sub(r"\\(.)", lambda m: {"n": "\n", "t": "\t"}.get(m.group(1), m.group(1)), written)


def _phrase_around(text, hit, phrase):
    """Character start of the one occurrence of phrase that holds the hit."""
    found = [s for s in range(max(0, hit.char_end - len(phrase)), hit.char_start + 1)
             if text.startswith(phrase, s)]
    if len(found) != 1:
        raise labels.LabelError(f"{phrase!r} is not found once around {hit.text!r} at byte {hit.start}")
    return found[0]


def build(name):
    text = load(name)
    pin = _pin()[name]
    offsets = keywords.Utf8Offsets(text)
    decisions = read_decisions(name)
    phrases, rejects, problems = {}, [], []
    for hit in keywords.hits(text, offsets):
        decision = decisions.pop(hit.start, None)
        if decision is None:
            problems.append(f"undecided hit {hit.text!r} at byte {hit.start}")
            continue
        written, sign, value, number = decision
        written, value = unescape(written), unescape(value)
        if written != hit.text:
            problems.append(f"line {number}: the hit at byte {hit.start} is {hit.text!r}, not {written!r}")
            continue
        try:
            if sign == "+":
                start = _phrase_around(text, hit, value)
                if (start, start + len(value)) not in phrases:
                    phrases[start, start + len(value)] = labels.label_phrase(text, start, start + len(value), offsets)
            else:
                rejects.append(labels.label_reject(text, hit.char_start, hit.char_end, value, offsets))
        except labels.LabelError as err:
            problems.append(f"line {number}: {err}")
    for start, (written, _, _, number) in sorted(decisions.items()):
        problems.append(f"line {number}: no hit {written!r} at byte {start}")
    if problems:
        raise labels.LabelError("\n".join(problems))
    records = [dict(p, kind="phrase") for p in phrases.values()] + [dict(r, kind="reject") for r in rejects]
    records.sort(key=lambda r: (r["start"], r["end"]))
    for r in records:
        r["part"] = "test" if r["start"] >= pin["test_from_byte"] else "tune"
    header = {"header": True, "text": name, **pin}
    return "".join(json.dumps(r, ensure_ascii=False) + "\n" for r in [header] + records)


def main(argv):
    command, name = argv
    try:
        if command == "text":
            sys.stdout.write(load(name))
        elif command == "hits":
            text = load(name)
            offsets = keywords.Utf8Offsets(text)
            for h in keywords.hits(text, offsets):
                print(f"{h.start}\t{escape(h.text)}\t{'J' if h.joined else '-'}\t{keywords.context(text, h, 70)}")
        elif command == "build":
            (HERE / f"{name}.labels.jsonl").write_text(build(name), encoding="utf-8")
        elif command == "check":
            path = HERE / f"{name}.labels.jsonl"
            if not path.exists() or path.read_text(encoding="utf-8") != build(name):
                print(f"{path.name} is not what {name}.decisions builds", file=sys.stderr)
                return 1
        elif command == "pin":
            print(json.dumps(make_pin(name), indent=2))
        else:
            raise SystemExit(__doc__)
    except (labels.LabelError, PinError) as err:
        print(err, file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
