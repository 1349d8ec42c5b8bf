"""Side-by-side timing of quandora and a pure-Python date-phrase library.

Both run in this one process on the same inputs, so the ratio is meaningful
on a shared machine even when absolute times drift. Prints medians.

    pip install . dateparser
    python bench/compare.py
"""

from __future__ import annotations

import datetime
import statistics
import time

import quandora

NOW = datetime.date(2024, 5, 15)
PHRASES = ["hoje", "amanhã", "depois de amanhã", "daqui 15 dias", "próxima sexta", "esta sexta"]
MESSAGE = (
    "Oi Ana, tudo bem? Recebi o relatório ontem e achei ótimo. Podemos conversar "
    "amanhã de manhã ou, se preferir, na próxima sexta depois do almoço. O prazo "
    "final é daqui 15 dias, então temos tempo. "
)


def median_seconds(fn, repeats: int = 7) -> float:
    times = []
    for _ in range(repeats):
        start = time.perf_counter()
        fn()
        times.append(time.perf_counter() - start)
    return statistics.median(times)


def quandora_parse_all() -> None:
    for phrase in PHRASES:
        quandora.parse(phrase, "pt-BR").relative_to(NOW)


def quandora_scan(text: str) -> None:
    for expr in quandora.extract_all(text, "pt-BR"):
        expr.relative_to(NOW)


def main() -> None:
    import dateparser
    from dateparser.search import search_dates

    base = datetime.datetime(2024, 5, 15)
    settings = {"RELATIVE_BASE": base, "PREFER_DATES_FROM": "future"}

    def peer_parse_all() -> None:
        for phrase in PHRASES:
            dateparser.parse(phrase, languages=["pt"], settings=settings)

    def peer_scan(text: str) -> None:
        search_dates(text, languages=["pt"], settings=settings)

    peer_parse_all()  # warm its caches, as a long-running service would
    text = MESSAGE * 20

    rows = [
        ("parse+resolve, 6 phrases", quandora_parse_all, peer_parse_all, 200, 3),
        (f"scan a {len(text.encode())}-byte message", lambda: quandora_scan(text),
         lambda: peer_scan(text), 200, 1),
    ]
    print(f"{'task':34} {'quandora':>12} {'dateparser':>12} {'ratio':>8}")
    for name, ours, theirs, our_loops, their_loops in rows:
        ours_s = median_seconds(lambda: [ours() for _ in range(our_loops)]) / our_loops
        theirs_s = median_seconds(lambda: [theirs() for _ in range(their_loops)], 5) / their_loops
        print(f"{name:34} {ours_s * 1e6:10.1f}us {theirs_s * 1e6:10.1f}us {theirs_s / ours_s:7.0f}x")


if __name__ == "__main__":
    main()
