#!/usr/bin/env python3
"""Precision and recall of `quandora extract` on the labelled reader set, and the
speed of its reader mode against --words.

    cmake -S . -B build/rel -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUANDORA_BUILD_BENCH=ON \\
          -DQUANDORA_BUILD_TESTS=OFF && cmake --build build/rel -j2
    python3 -m venv build/venv && build/venv/bin/pip install -q . dateparser
    build/venv/bin/python bench/words_eval.py --quandora build/rel/cli/quandora \\
          --scan-file build/rel/bench/quandora_scan_file

For each part (tune, test) of each text set of tests/data/reader it runs the command
in each mode (reader, the default; --words; --all) and dateparser's search_dates, and
counts the finds whose byte span and expression are a label's. The Debian texts are
rebuilt from the installed packages by the set's own tool, which imports the quandora
module. A benchmark, not a test: it asserts nothing.
"""

import argparse
import collections
import json
import re
import shutil
import statistics
import subprocess
import sys
import tempfile
import time
from dataclasses import dataclass, field
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
DATA = ROOT / "tests" / "data" / "reader"
NOW = "2024-05-15"  # a fixed day: the dates are not compared, but the runs stay alike
MODES = {"reader": [], "words": ["--words"], "all": ["--all"]}
PEER = "dateparser"
MB = 1e6


@dataclass
class Doc:
    """One text the command reads as one file; labels hold offsets into its own bytes."""

    name: str
    data: bytes
    phrases: list
    rejects: list
    base: int = 0  # where the doc starts in the whole text, for showing offsets


@dataclass
class Part:
    text_set: str
    part: str
    docs: list
    debian: bool
    results: dict = field(default_factory=dict)

    @property
    def size(self):
        return sum(len(d.data) for d in self.docs)


# --- the labelled parts -----------------------------------------------------------


def short_parts(parts):
    records = [json.loads(line) for line in (DATA / "short_texts.jsonl").open(encoding="utf-8")]
    return [Part("short texts", p, [Doc(r["id"], r["text"].encode(), r["phrases"], r["rejects"])
                                    for r in records if r["part"] == p], debian=False)
            for p in parts]


def debian_parts(name, parts):
    """The tune part is every byte before test_from_byte, the test part the rest; each is
    read on its own, so offsets shift by the part's start."""
    sys.path.insert(0, str(DATA / "tools"))
    import debian  # the set's own loader: checks the package pins

    lines = (DATA / f"{name}.labels.jsonl").open(encoding="utf-8")
    header, *labels = (json.loads(line) for line in lines)
    data = debian.load(name).encode()
    cut = header["test_from_byte"]
    bounds = {"tune": (0, cut), "test": (cut, len(data))}
    result = []
    for p in parts:
        lo, hi = bounds[p]
        mine = [dict(x, start=x["start"] - lo, end=x["end"] - lo) for x in labels if x["part"] == p]
        doc = Doc(f"{name}-{p}", data[lo:hi], [x for x in mine if x["kind"] == "phrase"],
                  [x for x in mine if x["kind"] == "reject"], base=lo)
        result.append(Part(name, p, [doc], debian=True))
    return result


# --- the finds --------------------------------------------------------------------


def snake(camel):
    return re.sub(r"(?<!^)(?=[A-Z])", "_", camel).lower()


EXPR_FORMS = {  # the command's JSON expression in the labels' canonical form
    "RelativeDay": lambda e: f"relative_day:{snake(e['day'])}",
    "InNDays": lambda e: f"in_n_days:{e['count']}",
    "ThisWeekWeekday": lambda e: f"this_week:{e['weekday'].lower()}",
    "NextWeekWeekday": lambda e: f"next_week:{e['weekday'].lower()}",
    "OrdinalWeekdayOfMonth": lambda e: f"ordinal:{e['ordinal'] + 1}:{e['weekday'].lower()}:{e['month'].lower()}",
}


def command_finds(quandora, flags, docs, tmp):
    """{doc name: [(start, end, expr)]}, all docs read by one run of the command."""
    paths = {}
    for doc in docs:
        path = tmp / f"{doc.name}.txt"
        path.write_bytes(doc.data)
        paths[str(path)] = doc.name
    run = subprocess.run([quandora, "extract", "--now", NOW, "--json", *flags, *paths],
                         capture_output=True, text=True)
    if run.returncode not in (0, 1):  # 1: nothing found
        sys.exit(f"quandora extract failed ({run.returncode}): {run.stderr.strip()}")
    finds = {doc.name: [] for doc in docs}
    for line in run.stdout.splitlines():
        found = json.loads(line)
        expr = EXPR_FORMS[found["expr"]["kind"]](found["expr"])
        finds[paths[found["file"]]].append((found["start"], found["end"], expr))
    return finds


def load_peer():
    try:
        from dateparser.search import search_dates
    except ImportError:
        return None
    return search_dates


def peer_finds(search_dates, docs):
    """{doc name: [(start, end, None)]}: each substring located in order, from the end of
    the one before. The peer hands back a run of blanks as one space, so any run of blanks
    matches one; a substring not found keeps the span (-1, -1) and is simply false."""
    finds = {}
    for doc in docs:
        text = doc.data.decode()
        spans, char, byte = [], 0, 0
        for sub, _ in search_dates(text, languages=["pt"]) or []:
            found = re.compile(r"\s+".join(map(re.escape, sub.split()))).search(text, char)
            if not found:
                spans.append((-1, -1, None))
                continue
            byte += len(text[char:found.start()].encode())
            end = byte + len(found.group().encode())
            spans.append((byte, end, None))
            char, byte = found.end(), end
        finds[doc.name] = spans
    return finds


# --- scoring ----------------------------------------------------------------------


def first_word(text):
    words = re.findall(r"[^\W\d_]+", text)
    return words[0].lower() if words else text


def overlaps(a, b):
    return a[0] < b["end"] and b["start"] < a[1]


def why_false(doc, find):
    """Why a find is not right: the label it touches, if any."""
    if find[0] < 0:
        return "not located"
    for p in doc.phrases:
        if (p["start"], p["end"]) == find[:2]:
            return "wrong expression"
        if overlaps(find, p):
            return "part of a phrase"
    for r in doc.rejects:
        if overlaps(find, r):
            return r["why"]
    return "unlabelled"


def why_missed(doc, label, finds):
    for f in finds:
        if (label["start"], label["end"]) == f[:2]:
            return "wrong expression"
        if overlaps(f, label):
            return "other span"
    return "not found"


def score(part, finds):
    """Counts, and each false find and miss as (doc, start, end, text, why)."""
    right, false, missed = 0, [], []
    for doc in part.docs:
        found = finds[doc.name]
        labelled = {(p["start"], p["end"], p["expr"]) for p in doc.phrases}
        spans = {x[:2] for x in labelled}
        hits = set()
        for f in found:
            peer = f[2] is None  # the peer's finds carry no expression: their span alone is judged
            if (f[:2] in spans) if peer else (f in labelled):
                right += 1
                hits.add(f[:2])
            else:
                text = doc.data[max(f[0], 0):max(f[1], 0)].decode(errors="replace")
                false.append((doc, f[0], f[1], text, why_false(doc, f)))
        for p in doc.phrases:
            if (p["start"], p["end"]) not in hits:
                missed.append((doc, p["start"], p["end"], p["text"], why_missed(doc, p, found)))
    n_found, n_labels = right + len(false), right + len(missed)
    return {
        "right": right, "false": len(false), "missed": len(missed),
        "precision": right / n_found if n_found else None,
        "recall": right / n_labels if n_labels else None,
        "false_per_mb": len(false) / (part.size / MB),
        "not_located": sum(1 for x in false if x[4] == "not located"),
        "_false": false, "_missed": missed,
    }


def by_word(items):
    """'ter 12 (verb_ter 11, unlabelled 1), ...' most common first."""
    groups = collections.defaultdict(collections.Counter)
    for _, _, _, text, why in items:
        groups[first_word(text)][why] += 1
    ranked = sorted(groups.items(), key=lambda g: (-g[1].total(), g[0]))
    return [(word, whys.total(), dict(whys.most_common())) for word, whys in ranked]


def context(doc, start, end, width=40):
    before = doc.data[max(0, start - width):start].decode(errors="replace")
    after = doc.data[end:end + width].decode(errors="replace")
    span = doc.data[start:end].decode(errors="replace")
    return re.sub(r"\s", " ", f"{before}[{span}]{after}")


# --- throughput -------------------------------------------------------------------

# Every kind of phrase; glued together as the core's fast-scan test has them, and apart.
KINDS = ["hoje", "amanhã", "depois de amanhã", "daqui 3 dias", "em dez dia", "primeira segunda de março",
         "esta sexta-feira", "próxima ter."]
SPEED_TEXTS = {
    "fortunes-br brasil": lambda: Path("/usr/share/games/fortunes/brasil").read_bytes(),
    "phrase-dense, glued": lambda: "".join(KINDS).encode(),
    "phrase-dense, spaced": lambda: (" ".join(KINDS) + " ").encode(),
}
CORE_FLAGS = {"reader": ["--reader"], "words": ["--words"], "all": []}


def command_mb_s(quandora, flags, path):
    start = time.perf_counter()
    subprocess.run([quandora, "extract", "--now", NOW, *flags, str(path)], stdout=subprocess.DEVNULL)
    return path.stat().st_size / (time.perf_counter() - start) / MB


def core_mb_s(scan_file, flags, path):
    out = subprocess.run([scan_file, str(path), "1", *flags], check=True, capture_output=True, text=True).stdout
    return float(re.match(r"([0-9.]+) MB/s", out).group(1))


def throughput(quandora, scan_file, rounds, size, tmp):
    results = {}
    for name, make in SPEED_TEXTS.items():
        try:
            piece = make()
        except OSError as err:
            results[name] = {"skipped": str(err)}
            continue
        path = tmp / "speed.txt"
        path.write_bytes(piece * (size // len(piece) + 1))
        times = collections.defaultdict(list)
        for _ in range(rounds):  # alternated, so a busy moment falls on every mode alike
            for mode, flags in MODES.items():
                times[mode].append(command_mb_s(quandora, flags, path))
                if scan_file:
                    times["core " + mode].append(core_mb_s(scan_file, CORE_FLAGS[mode], path))
        entry = {"mb": path.stat().st_size / MB, "mb_s": {k: statistics.median(v) for k, v in times.items()}}
        entry["phrases"] = {mode: len(subprocess.run([quandora, "extract", "--now", NOW, *flags, str(path)],
                                                     capture_output=True).stdout.splitlines())
                            for mode, flags in MODES.items()}
        entry["reader_over_words"] = entry["mb_s"]["reader"] / entry["mb_s"]["words"]
        if scan_file:
            entry["core_reader_over_words"] = entry["mb_s"]["core reader"] / entry["mb_s"]["core words"]
        results[name] = entry
    return results


# --- report -----------------------------------------------------------------------


def percent(x):
    return "    -" if x is None else f"{100 * x:5.1f}"


def print_part(part, details):
    texts = f"{len(part.docs)} texts, " if not part.debian else ""
    phrases = sum(len(d.phrases) for d in part.docs)
    print(f"\n{part.text_set}, {part.part}: {texts}{part.size / 1e3:.1f} kB, {phrases} labelled phrases")
    per_mb = "  false/MB" if part.debian else ""
    print(f"  {'':12} {'right':>5} {'false':>5} {'missed':>6} {'precision':>9} {'recall':>6}{per_mb}")
    for who, r in part.results.items():
        if r is None:
            continue
        extra = f"  {r['false_per_mb']:8.1f}" if part.debian else ""
        extra += f"  ({r['not_located']} not located)" if r["not_located"] else ""
        print(f"  {who:12} {r['right']:5} {r['false']:5} {r['missed']:6} "
              f"{percent(r['precision']):>8}% {percent(r['recall']):>5}%{extra}")
    reader = part.results["reader"]
    for title, items in (("false finds", reader["_false"]), ("misses", reader["_missed"])):
        groups = by_word(items)
        shown = ", ".join(f"{w} {n} ({', '.join(f'{k} {c}' for k, c in whys.items())})" for w, n, whys in groups)
        print(f"  reader {title} by word: {shown or 'none'}")
        if details:
            for doc, start, end, _, why in sorted(items, key=lambda x: (x[0].name, x[1])):
                where = f"{doc.name}@{doc.base + start}"
                print(f"      {where:22} {why:17} {context(doc, start, end)}")


def print_speed(speed, rounds):
    print(f"\nThroughput of quandora extract (plain output to /dev/null, --now {NOW}) and of the core's scan,"
          f"\nMB/s, median of {rounds} alternated runs per mode; found: the phrases the command reports")
    for name, e in speed.items():
        if "skipped" in e:
            print(f"  {name}: skipped ({e['skipped']})")
            continue
        title = f"{name}, {e['mb']:.1f} MB"
        print(f"  {title:29} {'command':>8} {'core':>8} {'found':>8}")
        for mode in MODES:
            core = e["mb_s"].get("core " + mode)
            print(f"    {mode:27} {e['mb_s'][mode]:8.1f} {'-' if core is None else f'{core:8.1f}':>8} "
                  f"{e['phrases'][mode]:8}")
        core = e.get("core_reader_over_words")
        core = "-" if core is None else f"{core:.2f}"
        print(f"    {'reader / words':27} {e['reader_over_words']:8.2f} {core:>8}")


def without_lists(result):
    return {k: v for k, v in result.items() if not k.startswith("_")} if result else None


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--quandora", default=shutil.which("quandora"), help="the command (default: on PATH)")
    parser.add_argument("--scan-file", help="a core build's quandora_scan_file, for the core's ratio")
    parser.add_argument("--part", choices=["tune", "test", "both"], default="both")
    parser.add_argument("--no-speed", action="store_true")
    parser.add_argument("--details", action="store_true", help="list each false find and miss of reader mode")
    parser.add_argument("--json", action="store_true", help="print the figures as JSON instead")
    parser.add_argument("--rounds", type=int, default=5, help="timed runs per mode (default 5)")
    parser.add_argument("--size-mb", type=float, default=10)
    args = parser.parse_args()
    if not args.quandora:
        sys.exit("no quandora command on PATH: give --quandora PATH")

    wanted = ["tune", "test"] if args.part == "both" else [args.part]
    parts = short_parts(wanted) + debian_parts("fortunes-br", wanted) + debian_parts("focalinux", wanted)
    search_dates = load_peer()
    with tempfile.TemporaryDirectory() as tmp:
        tmp = Path(tmp)
        for part in parts:
            for mode, flags in MODES.items():
                part.results[mode] = score(part, command_finds(args.quandora, flags, part.docs, tmp))
            part.results[PEER] = score(part, peer_finds(search_dates, part.docs)) if search_dates else None
        speed = None if args.no_speed else throughput(args.quandora, args.scan_file, args.rounds,
                                                      int(args.size_mb * MB), tmp)

    if args.json:
        figures = {f"{p.text_set}/{p.part}": {"bytes": p.size} | {k: without_lists(v) for k, v in p.results.items()}
                   for p in parts}
        print(json.dumps({"parts": figures, "throughput": speed}, indent=1))
        return
    print(f"quandora extract --now {NOW} on tests/data/reader; modes: reader (the default), --words, --all.")
    print("A find is right when its byte span is a labelled phrase's (capitals as written) and its\n"
          "expression the label's; 'Próxima sexta' found as 'sexta' is one miss and one false find.")
    print(f"{PEER}: search_dates(text, languages=['pt']), each substring located after the one before\n"
          "  (blanks matched loosely); right when its span is a labelled span (its expressions are not\n"
          "  compared); whatever it finds outside the phrase language counts as false."
          if search_dates else f"{PEER} is not installed: the peer is skipped.")
    print("The Debian texts: each part is read as its own bytes (offsets from the part's start),\n"
          "so context across the cut is not seen.")
    for part in parts:
        print_part(part, args.details)
    if speed:
        print_speed(speed, args.rounds)


if __name__ == "__main__":
    main()
