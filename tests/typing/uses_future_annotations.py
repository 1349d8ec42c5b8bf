# pyright: strict
"""The other way to annotate with HumanDateExpr: under the future import no
annotation is evaluated, so the class needs no quotes."""

from __future__ import annotations

import datetime
from typing import assert_type

import quandora


def resolve_all(exprs: list[quandora.HumanDateExpr], now: datetime.date) -> list[datetime.date]:
    return [day for expr in exprs if (day := expr.relative_to(now)) is not None]


days = resolve_all(quandora.extract_all("hoje ou quinta segunda de fevereiro", "pt-BR"), datetime.date(2024, 5, 15))
assert_type(days, list[datetime.date])
assert days == [datetime.date(2024, 5, 15)], days
