"""Type stub of the quandora extension module."""

import datetime
from typing import ClassVar, final

__all__ = ["parse", "extract_all"]

# Reached only through the results of parse and extract_all: the class is not
# an attribute of the module at run time, and it cannot be constructed or
# subclassed.
@final
class HumanDateExpr:
    __hash__: ClassVar[None]  # type: ignore[assignment]
    def __eq__(self, other: object, /) -> bool: ...
    def __ne__(self, other: object, /) -> bool: ...
    def relative_to(self, now: datetime.date) -> datetime.date | None: ...

def parse(input: str, locale_name: str) -> HumanDateExpr: ...
def extract_all(input: str, locale_name: str) -> list[HumanDateExpr]: ...
