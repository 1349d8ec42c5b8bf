#!/usr/bin/env python3
"""Writes the fuzzers' seed corpora and keyword dictionary from the grammar's
word lists, so that the fuzzers start from real phrases instead of noise.

Run from anywhere: python3 tests/fuzz/make_corpus.py. The output is committed;
rerun it after a word list of the grammar changes.
"""
import hashlib
import struct
from pathlib import Path

HERE = Path(__file__).resolve().parent

RELATIVE_DAYS = ["hoje", "amanhã", "depois de amanhã"]
NUMBER_WORDS = ["dezessete", "dezesseis", "dezenove", "quatorze", "catorze", "dezoito",
                "quinze", "vinte", "treze", "quatro", "três", "onze", "doze", "cinco",
                "sete", "seis", "oito", "nove", "dois", "dez", "um"]
INTRODUCERS = ["daqui", "em"]
WEEKDAYS = ["segunda-feira", "segunda feira", "segunda", "seg.", "seg",
            "terça-feira", "terca-feira", "terça feira", "terca feira", "terça", "terca",
            "ter.", "ter",
            "quarta-feira", "quarta feira", "quarta", "qua.", "qua",
            "quinta-feira", "quinta feira", "quinta", "qui.", "qui",
            "sexta-feira", "sexta feira", "sexta", "sex.", "sex",
            "sábado", "sabado", "sáb.", "sab.", "sáb", "sab",
            "domingo", "dom.", "dom"]
DEMONSTRATIVES = ["esta", "essa", "esse", "este"]
NEXT_WEEK = ["próxima", "proxima", "próximo", "proximo", "próx.", "prox.", "próx", "prox"]
ORDINALS = ["primeira", "primeiro", "segunda", "segundo", "terceira", "terceiro",
            "quarta", "quarto", "quinta", "quinto"]
MONTHS = ["janeiro", "jan.", "jan", "fevereiro", "fev.", "fev", "março", "marco", "mar.",
          "mar", "abril", "abr.", "abr", "maio", "mai.", "mai", "junho", "jun.", "jun",
          "julho", "jul.", "jul", "agosto", "ago.", "ago", "setembro", "set.", "set",
          "outubro", "out.", "out", "novembro", "nov.", "nov", "dezembro", "dez.", "dez"]
OTHER_KEYWORDS = ["dia", "dias", "de", "feira"]

# Phrases, near misses and texts of the kinds the grammar's documentation uses.
EXAMPLES = [
    "", "xyz", "hoje xyz", "hojex", "amanhãs", "Hoje", "amanha", "depois  de amanhã",
    "amanhã!", " hoje", "hoje\namanhã", "hoje\r\namanhã", "próxima\nsexta", "próxima xyz\na",
    "próxima ção\nx", "próxima", "próximasexta", "próx.sexta", "próxima semana",
    "daqui 3 dias", "em 3 dias", "daqui um dia", "em dez dias", "daqui 007 dias",
    "daqui 18446744073709551615 dias", "daqui 18446744073709551616 dias",
    "daqui 99999999999999999999 dias", "em 3 diass", "em 3 diario", "daqui  3\t dias",
    "daqui3 dias", "daqui a 3 dias", "em tres dias", "daqui vinte e um dias", "daqui uma dia",
    "em 3 semanas", "daqui 1.000 dias", "daqui\n3 dias", "tem 3 dias",
    "primeira segunda de março", "terceiro domingo de out.", "quinta quinta-feira de dez",
    "quarta quarta de abril", "primeira segunda de março de 2025", "primeira segunda de marcos",
    "primeira segunda de janela", "primeira segunda demarço", "segunda de março",
    "sexta segunda de março", "1ª segunda de março", "primeira\tseg.  de\tmai",
    "esta sexta", "este sábado", "esta  sexta", "esta\tsexta", "estasexta", "esta\nsexta",
    "esta semana", "esta próxima sexta", "sexta próxima", "este segundo", "próxima segundo",
    "próxima segunda-feira", "prox. dom.", "próx seg", "quase", "aqui", "o segundo lugar",
    "hoje, amanhã e depois de amanhã", "hojeamanhã", "seg\u0327unda", "terc\u0327a",
    "segunda\u00a0feira", "sexta,", "Vamos nos ver na próxima sexta ou em 3 dias, talvez hoje.",
    "linha 1\nlinha 2\nlinha 3\nlinha 4\nlinha 5\nlinha 6\nlinha 7\nlinha 8\nlinha 9\nlinha 10 próxima",
]


def phrases():
    yield from RELATIVE_DAYS
    for intro in INTRODUCERS:
        for count in ["0", "3", "15", "123456789"] + NUMBER_WORDS:
            yield f"{intro} {count} dias"
    for day in WEEKDAYS:
        yield day
        yield f"esta {day}"
        yield f"próxima {day}"
    for i, ordinal in enumerate(ORDINALS):
        yield f"{ordinal} {WEEKDAYS[(5 * i) % len(WEEKDAYS)]} de {MONTHS[(3 * i) % len(MONTHS)]}"
    for month in MONTHS:
        yield f"primeira sexta de {month}"
    for word in NEXT_WEEK:
        yield f"{word} sexta"
        yield f"{word}  "
    for word in DEMONSTRATIVES:
        yield f"{word} domingo"


def write_dir(name, items):
    target = HERE / "corpus" / name
    target.mkdir(parents=True, exist_ok=True)
    for old in target.iterdir():
        old.unlink()
    for data in items:
        digest = hashlib.sha1(data).hexdigest()[:16]
        (target / digest).write_bytes(data)


def parse_seeds():
    texts = list(dict.fromkeys([*phrases(), *EXAMPLES]))
    seeds = [t.encode() for t in texts]
    seeds += [b"pr\xc3\xb3xima \xff sexta", b"hoje\xc3", b"\xed\xa0\x80amanh\xc3\xa3",
              b"\xf0\x9f\x98\x80 hoje \xf4\x90\x80\x80"]
    return seeds


def report_seeds():
    # The fuzzer reads integers from the end and strings from the front.
    tails = [b"\x00" * 8, b"\x01\x02\x03\x04\x05\x06\x07\x08", b"\xff" * 16,
             struct.pack("<IQ", 0x0A, 5), struct.pack("<IQ", 0xD800, 1)]
    texts = [b"xyz", b"hoje\namanh\xc3\xa3", b"pr\xc3\xb3xima \xc3\xa7\xc3\xa3o\nx",
             b"\n".join(b"linha %d" % i for i in range(12)), b"\xc3(\n\xff\n",
             b"label\\x60\\expected literal\\desc\nwith lf\\cause"]
    return [t + tail for t in texts for tail in tails]


def resolve_seeds():
    return [bytes((i + k) % 256 for k in range(40)) for i in range(0, 256, 16)] + [b"\xff" * 40, b"\x00" * 40]


def write_dictionary():
    words = sorted(set(RELATIVE_DAYS + NUMBER_WORDS + INTRODUCERS + WEEKDAYS + DEMONSTRATIVES
                       + NEXT_WEEK + ORDINALS + MONTHS + OTHER_KEYWORDS + [" ", "\t", "\n"]))
    lines = ["# Keywords of the pt-BR grammar, for libFuzzer's -dict option.",
             "# Written by make_corpus.py."]
    for i, word in enumerate(words):
        escaped = "".join(c if 0x20 <= ord(c) < 0x7F and c not in '"\\' else
                          "".join(f"\\x{b:02X}" for b in c.encode()) for c in word)
        lines.append(f'kw{i}="{escaped}"')
    (HERE / "pt_br.dict").write_text("\n".join(lines) + "\n")


def main():
    write_dir("parse", parse_seeds())
    write_dir("report", report_seeds())
    write_dir("resolve", resolve_seeds())
    write_dictionary()


if __name__ == "__main__":
    main()
