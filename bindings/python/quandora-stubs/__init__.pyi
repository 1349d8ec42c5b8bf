"""Types of the quandora extension module.

`HumanDateExpr` exists for type checkers only: at run time the class is not an
attribute of the module (the results of `parse` and `extract_all` are its only
instances), so `quandora.HumanDateExpr` evaluated at run time raises
AttributeError. Annotate with it where the annotation is never evaluated:

    from __future__ import annotations   # every annotation of the file stays text
    import datetime, quandora

    def due(expr: quandora.HumanDateExpr, now: datetime.date) -> datetime.date | None:
        return expr.relative_to(now)

or quoted, without the future import:

    def due(expr: "quandora.HumanDateExpr", now: datetime.date) -> datetime.date | None: ...

`from quandora import HumanDateExpr` under `if typing.TYPE_CHECKING:` gives a
shorter name, used in the same two ways. Never in `isinstance`, as a base
class, in an unquoted `typing.cast` or in a type alias: those are evaluated at
run time (pyright reports such a use; mypy does not).
"""

import datetime
from typing import ClassVar, final, type_check_only

__all__ = ["parse", "extract_all"]

# Cannot be constructed or subclassed; compared by value, unhashable.
@final
@type_check_only
class HumanDateExpr:
    __hash__: ClassVar[None]  # type: ignore[assignment]
    def __eq__(self, other: object, /) -> bool: ...
    def __ne__(self, other: object, /) -> bool: ...
    def relative_to(self, now: datetime.date) -> datetime.date | None: ...

def parse(input: str, locale_name: str) -> HumanDateExpr: ...
def extract_all(input: str, locale_name: str) -> list[HumanDateExpr]: ...
