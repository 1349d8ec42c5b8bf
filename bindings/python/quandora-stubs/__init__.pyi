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

A name imported under `if typing.TYPE_CHECKING:` works the same way. Not
`isinstance(x, quandora.HumanDateExpr)`, a base class, an unquoted
`typing.cast` or a module-level type alias: those are evaluated at run time.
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
