# pyright: strict
"""A user's script that names the types of quandora.

It must pass mypy --strict and pyright's strict mode with every assert_type
holding, and it must also run: HumanDateExpr is not an attribute of the module
at run time, so each annotation that names it is quoted or imported only for
the type checker.
"""

import datetime
from typing import TYPE_CHECKING, assert_type

import quandora

if TYPE_CHECKING:
    from quandora import HumanDateExpr


def due(expr: "quandora.HumanDateExpr", now: datetime.date) -> datetime.date | None:
    return expr.relative_to(now)


def first_phrase(text: str) -> "HumanDateExpr | None":
    found = quandora.extract_all(text, "pt-BR")
    assert_type(found, "list[HumanDateExpr]")
    return found[0] if found else None


now = datetime.date(2024, 5, 15)
expr = quandora.parse("próxima sexta", "pt-BR")
assert_type(expr, "quandora.HumanDateExpr")
assert_type(expr.relative_to(now), datetime.date | None)
assert_type(expr.relative_to(now=datetime.datetime(2024, 5, 15, 10, 30)), datetime.date | None)
assert_type(expr == quandora.parse("próxima sexta", "pt-BR"), bool)
assert_type(expr != first_phrase("amanhã"), bool)

resolved = due(expr, now)
if resolved is None:
    raise SystemExit("próxima sexta did not resolve")
assert_type(resolved, datetime.date)
assert resolved == datetime.date(2024, 5, 24), resolved
