"""Canonical text form of the expression a labelled phrase stands for.

The module has no accessor for an expression's fields, but its expressions
compare by kind and values. So each span is parsed (lower-cased) and matched
against one reference expression per possible value; only the count of
days-from-now is unbounded, and that one is read off its resolution.

Forms:
  relative_day:today | relative_day:tomorrow | relative_day:day_after_tomorrow
  in_n_days:N                      (N a decimal count)
  this_week:WEEKDAY                (monday ... sunday)
  next_week:WEEKDAY
  ordinal:K:WEEKDAY:MONTH          (K 1..5, MONTH january ... december)
"""

import datetime
import functools

import quandora

LOCALE = "pt-BR"
REFERENCE = datetime.date(2024, 5, 15)

WEEKDAYS = ["monday", "tuesday", "wednesday", "thursday", "friday", "saturday", "sunday"]
WEEKDAY_WORDS = ["segunda", "terça", "quarta", "quinta", "sexta", "sábado", "domingo"]
MONTHS = ["january", "february", "march", "april", "may", "june", "july",
          "august", "september", "october", "november", "december"]
MONTH_WORDS = ["janeiro", "fevereiro", "março", "abril", "maio", "junho", "julho",
               "agosto", "setembro", "outubro", "novembro", "dezembro"]
ORDINAL_WORDS = ["primeira", "segunda", "terceira", "quarta", "quinta"]
RELATIVE = {"today": "hoje", "tomorrow": "amanhã", "day_after_tomorrow": "depois de amanhã"}


def reader_lower(text):
    """The span as the reader-mode reads it: every capital, accented ones too, made small."""
    return text.lower()


@functools.cache
def _references():
    """(canonical form, reference expression) for every bounded value."""
    phrases = [(f"relative_day:{name}", word) for name, word in RELATIVE.items()]
    for day, word in zip(WEEKDAYS, WEEKDAY_WORDS):
        phrases.append((f"this_week:{day}", word))
        phrases.append((f"next_week:{day}", f"próxima {word}"))
    for k, ordinal in enumerate(ORDINAL_WORDS, start=1):
        for day, word in zip(WEEKDAYS, WEEKDAY_WORDS):
            for month, month_word in zip(MONTHS, MONTH_WORDS):
                phrases.append((f"ordinal:{k}:{day}:{month}", f"{ordinal} {word} de {month_word}"))
    table = [(form, quandora.parse(phrase, LOCALE)) for form, phrase in phrases]
    # Each reference must name a value no other reference names, or a match would be ambiguous.
    for i, (form, expr) in enumerate(table):
        for other, other_expr in table[i + 1:]:
            assert expr != other_expr, (form, other)
    return table


def canonical(span_text):
    """The canonical form of a span, or raise RuntimeError when it is not one whole phrase."""
    expr = quandora.parse(reader_lower(span_text), LOCALE)
    for form, reference in _references():
        if expr == reference:
            return form
    count = (expr.relative_to(REFERENCE) - REFERENCE).days
    if quandora.parse(f"daqui {count} dias", LOCALE) != expr:
        raise AssertionError(f"no canonical form for {span_text!r}")
    return f"in_n_days:{count}"


if __name__ == "__main__":
    import sys
    for arg in sys.argv[1:]:
        print(f"{arg!r}: {canonical(arg)}")
