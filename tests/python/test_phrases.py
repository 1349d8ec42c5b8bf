"""End to end: phrases parsed, extracted and resolved, and the reports of
phrases that do not parse."""

import datetime

import pytest

import quandora
from cases import (
    EXTRACTIONS,
    LOCALE,
    REFERENCE,
    REPORTS,
    RESOLUTIONS,
    RESOLUTIONS_ELSEWHERE,
    pt,
)


@pytest.mark.parametrize("phrase, expected", RESOLUTIONS)
def test_phrase_resolves_from_the_reference_date(phrase, expected):
    assert pt(phrase).relative_to(REFERENCE) == expected


@pytest.mark.parametrize("phrase, now, expected", RESOLUTIONS_ELSEWHERE)
def test_phrase_resolves_from_other_dates(phrase, now, expected):
    assert pt(phrase).relative_to(now) == expected


@pytest.mark.parametrize("text, expected", REPORTS)
def test_failed_parse_raises_the_report(text, expected):
    with pytest.raises(RuntimeError) as raised:
        quandora.parse(text, LOCALE)
    assert type(raised.value) is RuntimeError
    assert raised.value.args == (expected,)


@pytest.mark.parametrize("text, phrases", EXTRACTIONS)
def test_extract_all_finds_phrases_in_order(text, phrases):
    found = quandora.extract_all(text, LOCALE)
    assert type(found) is list
    assert found == [pt(phrase) for phrase in phrases]


def test_extracted_phrases_resolve():
    text = "Reunião amanhã, entrega daqui 3 dias e revisão na próxima sexta"
    resolved = [expr.relative_to(REFERENCE) for expr in quandora.extract_all(text, LOCALE)]
    assert resolved == [
        datetime.date(2024, 5, 16),
        datetime.date(2024, 5, 18),
        datetime.date(2024, 5, 24),
    ]


def test_every_call_returns_new_objects():
    first, second = pt("hoje"), pt("hoje")
    assert first is not second
    texts = quandora.extract_all("hoje hoje", LOCALE)
    assert texts[0] is not texts[1]
    assert quandora.extract_all("", LOCALE) is not quandora.extract_all("", LOCALE)
