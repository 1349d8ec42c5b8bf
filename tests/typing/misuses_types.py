"""Mistakes that the types of quandora must catch. Never run.

Each line marked "expect:" must draw exactly the listed error codes from
mypy --strict and from pyright (in its standard mode, as strict mode adds
follow-on complaints about unknown types), and no other line may draw any.
Lines that list one checker only show where the other stays silent.
"""

import datetime

import quandora

now = datetime.date(2024, 5, 15)
expr = quandora.parse("hoje", "pt-BR")

quandora.parse(b"hoje", "pt-BR")  # expect: mypy[arg-type] pyright[reportArgumentType]
quandora.extract_all("hoje")  # expect: mypy[call-arg] pyright[reportCallIssue]
expr.relative_to("2024-05-15")  # expect: mypy[arg-type] pyright[reportArgumentType]
year = expr.relative_to(now).year  # expect: mypy[union-attr] pyright[reportOptionalMemberAccess]


def due(e: "quandora.HumanDateExpr") -> datetime.date:
    return e.relative_to(now)  # expect: mypy[return-value] pyright[reportReturnType]


earlier = expr < expr  # expect: mypy[operator] pyright[reportOperatorIssue]
unique = {expr}  # expect: pyright[reportUnhashable]
missing = quandora.locales  # expect: mypy[attr-defined] pyright[reportAttributeAccessIssue]

# The class exists for type checkers only: evaluated at run time it is an
# AttributeError. pyright says so; mypy does not.
is_expr = isinstance(expr, quandora.HumanDateExpr)  # expect: pyright[reportGeneralTypeIssues]


class Mine(quandora.HumanDateExpr):  # expect: mypy[misc] pyright[reportGeneralTypeIssues]
    pass
