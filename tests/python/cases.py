"""Phrase tables shared by the test modules.

Every table states what the pt-BR grammar reads and what it resolves to, so
that a test module only says how a table is exercised.
"""

import datetime

import quandora

LOCALE = "pt-BR"

# A Wednesday.
REFERENCE = datetime.date(2024, 5, 15)


def pt(text):
    """The expression of a phrase that must parse."""
    return quandora.parse(text, LOCALE)


def days(n):
    return REFERENCE + datetime.timedelta(days=n)


# (phrase, date it resolves to from REFERENCE), one group per kind of phrase.
RELATIVE_DAYS = [
    ("hoje", REFERENCE),
    ("amanhã", days(1)),
    ("depois de amanhã", days(2)),
]

IN_N_DAYS = [
    ("daqui 3 dias", days(3)),
    ("em 3 dias", days(3)),
    ("daqui um dia", days(1)),
    ("em três dias", days(3)),
    ("em dez dias", days(10)),
    ("em dezoito dias", days(18)),
    ("em catorze dias", days(14)),
    ("em vinte dias", days(20)),
    ("daqui 0 dias", REFERENCE),
    ("daqui 007 dias", days(7)),
    ("em 2 dia", days(2)),
    ("em 366 dias", datetime.date(2025, 5, 16)),
    ("daqui  3\t dias", days(3)),
]

THIS_WEEK = [
    ("segunda", datetime.date(2024, 5, 20)),
    ("terça", datetime.date(2024, 5, 21)),
    ("quarta", REFERENCE),
    ("quinta", datetime.date(2024, 5, 16)),
    ("sexta", datetime.date(2024, 5, 17)),
    ("sábado", datetime.date(2024, 5, 18)),
    ("domingo", datetime.date(2024, 5, 19)),
    ("esta sexta", datetime.date(2024, 5, 17)),
    ("essa sexta-feira", datetime.date(2024, 5, 17)),
    ("este sábado", datetime.date(2024, 5, 18)),
    ("esse dom.", datetime.date(2024, 5, 19)),
    ("esta\tterca feira", datetime.date(2024, 5, 21)),
    ("segunda-feira", datetime.date(2024, 5, 20)),
    ("qua.", REFERENCE),
    ("sab", datetime.date(2024, 5, 18)),
]

NEXT_WEEK = [
    ("próxima segunda", datetime.date(2024, 5, 27)),
    ("próxima terça", datetime.date(2024, 5, 28)),
    ("próxima quarta", datetime.date(2024, 5, 22)),
    ("próxima quinta", datetime.date(2024, 5, 23)),
    ("próxima sexta", datetime.date(2024, 5, 24)),
    ("próximo sábado", datetime.date(2024, 5, 25)),
    ("próximo domingo", datetime.date(2024, 5, 26)),
    ("proxima sexta", datetime.date(2024, 5, 24)),
    ("próx. dom", datetime.date(2024, 5, 26)),
    ("prox ter", datetime.date(2024, 5, 28)),
    ("próxima segunda-feira", datetime.date(2024, 5, 27)),
]

ORDINAL_WEEKDAY_OF_MONTH = [
    ("primeira segunda de março", datetime.date(2024, 3, 4)),
    ("segunda segunda de marco", datetime.date(2024, 3, 11)),
    ("primeira terça de mar.", datetime.date(2024, 3, 5)),
    ("primeira segunda de abril", datetime.date(2024, 4, 1)),
    ("quarta quinta de abril", datetime.date(2024, 4, 25)),
    ("quinta sexta de maio", datetime.date(2024, 5, 31)),
    ("terceiro domingo de out.", datetime.date(2024, 10, 20)),
    ("quinta terça de dezembro", datetime.date(2024, 12, 31)),
    ("quinta quinta de fevereiro", datetime.date(2024, 2, 29)),
    ("primeiro sábado de fev", datetime.date(2024, 2, 3)),
    ("primeira seg. de jan", datetime.date(2024, 1, 1)),
    # Absent: the month has no such occurrence.
    ("quinta segunda de fevereiro", None),
    ("quinta quarta de abril", None),
    ("quinta quinta-feira de dez", None),
]

RESOLUTIONS = RELATIVE_DAYS + IN_N_DAYS + THIS_WEEK + NEXT_WEEK + ORDINAL_WEEKDAY_OF_MONTH

# (phrase, reference date, result) away from REFERENCE: month, year and
# calendar boundaries, and references on other weekdays.
RESOLUTIONS_ELSEWHERE = [
    ("amanhã", datetime.date(2023, 12, 31), datetime.date(2024, 1, 1)),
    ("amanhã", datetime.date(2024, 2, 28), datetime.date(2024, 2, 29)),
    ("sábado", datetime.date(2024, 5, 19), datetime.date(2024, 5, 25)),
    ("próxima segunda", datetime.date(2024, 5, 19), datetime.date(2024, 5, 27)),
    # The month is looked up in the reference year, even when it is past.
    ("primeira segunda de janeiro", datetime.date(2024, 12, 20), datetime.date(2024, 1, 1)),
    ("quinta quinta de fevereiro", datetime.date(2023, 6, 1), None),
    ("primeira segunda de janeiro", datetime.date(1, 6, 1), datetime.date(1, 1, 1)),
    ("hoje", datetime.date.max, datetime.date.max),
    ("sexta", datetime.date.max, datetime.date.max),
    ("quinta sexta de dezembro", datetime.date(9999, 6, 1), datetime.date.max),
    (f"daqui {(datetime.date.max - REFERENCE).days} dias", REFERENCE, datetime.date.max),
]

# (phrase, reference date) whose resolution lies outside the years 1 to 9999,
# or outside the core calendar altogether.
OUT_OF_RANGE = [
    ("daqui 3000000000 dias", REFERENCE),
    ("daqui 18446744073709551615 dias", REFERENCE),
    ("daqui 95006378 dias", REFERENCE),
    (f"daqui {(datetime.date.max - REFERENCE).days + 1} dias", REFERENCE),
    ("amanhã", datetime.date.max),
    ("depois de amanhã", datetime.date(9999, 12, 30)),
    ("sábado", datetime.date.max),
    ("próxima sexta", datetime.date.max),
]

# Groups of phrases that give equal expressions; phrases of different groups
# give different ones. Some pairs of groups differ in a single respect: the
# variant, the count, the weekday, the ordinal or the month.
EQUAL_GROUPS = [
    ["hoje"],
    ["amanhã"],
    ["depois de amanhã"],
    ["daqui 1 dia", "em um dia", "em 1 dias", "daqui 001 dias"],
    ["daqui 2 dias", "em dois dias"],
    ["em 14 dias", "em quatorze dias", "em catorze dias"],
    ["daqui 0 dias"],
    ["sexta", "esta sexta", "sexta-feira", "sex.", "essa sexta feira"],
    ["quinta", "quinta-feira", "qui"],
    ["próxima sexta", "prox. sex", "próximo sexta-feira"],
    ["próxima quinta"],
    ["primeira segunda de março", "primeiro seg de mar.", "primeira segunda-feira de marco"],
    ["segunda segunda de março"],
    ["primeira terça de março"],
    ["primeira segunda de abril"],
]

# (text, phrases whose expressions extract_all finds, in order).
EXTRACTIONS = [
    ("", []),
    ("   ", []),
    ("xyz", []),
    ("Hoje", []),
    ("hoje, amanhã e depois de amanhã", ["hoje", "amanhã", "depois de amanhã"]),
    ("hojeamanhã", ["hoje", "amanhã"]),
    # Phrases are found inside words: "em" in "tem", "qui" in "aqui", "seg" in "segundo".
    ("tem 3 dias", ["daqui 3 dias"]),
    ("aqui", ["quinta"]),
    ("o segundo lugar", ["segunda"]),
    # No overlap: the scan goes on after each phrase found.
    ("depois  de amanhã", ["amanhã"]),
    ("próxima sexta-feira", ["próxima sexta"]),
    ("em 3 diass", ["em 3 dias"]),
    ("segunda de março", ["segunda"]),
    ("primeira segunda de março de 2025", ["primeira segunda de março"]),
    (
        "Reunião amanhã, entrega daqui 3 dias e revisão na próxima sexta",
        ["amanhã", "daqui 3 dias", "próxima sexta"],
    ),
]


def located(column, line):
    """The located report of a failure on line 1 (the only line parse reaches)."""
    return (
        f"parse error at line 1, column {column}\n"
        "  |\n"
        f"1 | {line}\n"
        f"  | {' ' * (column - 1)}^\n"
    )


def one_line(text, offset):
    return f"{text}\n{' ' * offset}^\n"


# (input, message of the RuntimeError that parse raises). Offsets count bytes:
# a two-byte character before the failure pushes the one-line caret right.
REPORTS = [
    ("xyz", "xyz\n^\n"),
    ("", "\n^\n"),
    ("hoje ", one_line("hoje ", 4)),
    (" hoje", one_line(" hoje", 0)),
    ("Hoje", one_line("Hoje", 0)),
    ("hoje xyz", one_line("hoje xyz", 4)),
    ("amanhã!", one_line("amanhã!", 7)),
    ("próxima", one_line("próxima", 8)),
    ("próxima xyz", one_line("próxima xyz", 9)),
    ("daqui 3 semanas", one_line("daqui 3 semanas", 0)),
    ("sexta próxima", one_line("sexta próxima", 5)),
    ("hoje\x00", one_line("hoje\x00", 4)),
    ("hoje\namanhã", located(5, "hoje")),
    ("hoje\n", located(5, "hoje")),
    ("\nhoje", located(1, "")),
    ("próxima\nsexta", located(8, "próxima")),
    ("próxima xyz\na", located(9, "próxima xyz")),
    # The failure lies on a two-byte character: the column counts bytes.
    ("próxima ção\nx", located(10, "próxima ção")),
    ("hoje\r\namanhã", located(5, "hoje\r")),
]
