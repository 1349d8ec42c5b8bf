"""The HumanDateExpr class: its properties, comparison and relative_to."""

import datetime
import gc
import inspect
import itertools
import operator
import unittest.mock
import weakref

import pytest

import quandora
from cases import EQUAL_GROUPS, LOCALE, OUT_OF_RANGE, REFERENCE, pt

HumanDateExpr = type(pt("hoje"))


def test_class_identity():
    assert HumanDateExpr.__name__ == "HumanDateExpr"
    assert HumanDateExpr.__qualname__ == "HumanDateExpr"
    assert HumanDateExpr.__module__ == "builtins"
    assert HumanDateExpr.__bases__ == (object,)
    assert HumanDateExpr.__doc__ is None
    assert repr(pt("hoje")).startswith("<builtins.HumanDateExpr object at 0x")


def test_every_result_has_the_same_class():
    classes = {type(pt("hoje")), type(pt("próxima sexta"))}
    classes.update(type(expr) for expr in quandora.extract_all("amanhã e daqui 3 dias", LOCALE))
    assert classes == {HumanDateExpr}


def test_relative_to_is_the_only_method():
    public = [name for name in dir(HumanDateExpr) if not name.startswith("_")]
    assert public == ["relative_to"]
    method = pt("hoje").relative_to
    assert method.__doc__ is None
    assert HumanDateExpr.relative_to.__text_signature__ == "($self, now)"
    assert list(inspect.signature(method).parameters) == ["now"]


def test_no_constructor():
    with pytest.raises(TypeError) as raised:
        HumanDateExpr()
    assert str(raised.value) == "No constructor defined"
    with pytest.raises(TypeError, match="^No constructor defined$"):
        HumanDateExpr.__new__(HumanDateExpr)


def test_no_subclassing():
    with pytest.raises(TypeError, match="not an acceptable base type"):
        type("Derived", (HumanDateExpr,), {})


def test_instances_hold_no_attributes_and_no_references():
    expr = pt("hoje")
    with pytest.raises(AttributeError):
        expr.value = 1
    with pytest.raises(AttributeError):
        expr.__dict__
    with pytest.raises(TypeError):
        weakref.ref(expr)
    assert not gc.is_tracked(expr)


def test_unhashable():
    expr = pt("hoje")
    assert HumanDateExpr.__hash__ is None
    with pytest.raises(TypeError, match="unhashable type"):
        hash(expr)
    with pytest.raises(TypeError):
        {expr}
    with pytest.raises(TypeError):
        {expr: 1}


def pairs_within_groups():
    for group in EQUAL_GROUPS:
        for left, right in itertools.product(group, repeat=2):
            yield left, right


def pairs_across_groups():
    for one, other in itertools.combinations(EQUAL_GROUPS, 2):
        yield one[0], other[0]


@pytest.mark.parametrize("left, right", list(pairs_within_groups()))
def test_equal_values_compare_equal(left, right):
    a, b = pt(left), pt(right)
    assert (a == b) is True
    assert (a != b) is False


@pytest.mark.parametrize("left, right", list(pairs_across_groups()))
def test_different_values_compare_unequal(left, right):
    a, b = pt(left), pt(right)
    assert (a == b) is False
    assert (a != b) is True


def test_same_date_different_value():
    # The same day, but a different kind of phrase: equality is by value.
    tomorrow, in_one_day = pt("amanhã"), pt("daqui 1 dia")
    assert tomorrow.relative_to(REFERENCE) == in_one_day.relative_to(REFERENCE)
    assert tomorrow != in_one_day


@pytest.mark.parametrize("other", ["hoje", None, 0, REFERENCE, object()])
def test_other_types_fall_back_to_identity(other):
    expr = pt("hoje")
    assert (expr == other) is False
    assert (expr != other) is True
    assert (other == expr) is False


def test_comparison_defers_to_the_other_operand():
    # Declining (NotImplemented) rather than answering False gives the other
    # operand its say.
    expr = pt("hoje")
    assert expr == unittest.mock.ANY
    assert HumanDateExpr.__eq__(expr, "hoje") is NotImplemented
    assert HumanDateExpr.__ne__(expr, "hoje") is NotImplemented


@pytest.mark.parametrize("compare", [operator.lt, operator.le, operator.gt, operator.ge])
def test_no_ordering(compare):
    expr = pt("hoje")
    assert getattr(HumanDateExpr, f"__{compare.__name__}__")(expr, pt("hoje")) is NotImplemented
    for other in (pt("hoje"), expr, 1):
        with pytest.raises(TypeError, match="not supported between instances"):
            compare(expr, other)


class ShiftedYear(datetime.date):
    """A date subclass whose properties lie; the stored fields must count."""

    @property
    def year(self):
        return 1900

    @property
    def day(self):
        return 1


class ShiftedMoment(datetime.datetime):
    @property
    def year(self):
        return 1900


UTC_PLUS_14 = datetime.timezone(datetime.timedelta(hours=14))


@pytest.mark.parametrize(
    "now",
    [
        REFERENCE,
        datetime.datetime(2024, 5, 15, 10, 30),
        datetime.datetime(2024, 5, 15, 23, 59, 59, tzinfo=UTC_PLUS_14),
        ShiftedYear(2024, 5, 15),
        ShiftedMoment(2024, 5, 15, 23, 59),
    ],
    ids=["date", "datetime", "aware datetime", "date subclass", "datetime subclass"],
)
def test_relative_to_takes_the_date_part_and_returns_a_plain_date(now):
    for phrase, expected in [
        ("amanhã", datetime.date(2024, 5, 16)),
        ("hoje", REFERENCE),
        ("primeira segunda de março", datetime.date(2024, 3, 4)),  # the year counts too
    ]:
        result = pt(phrase).relative_to(now)
        assert type(result) is datetime.date
        assert result == expected


def test_relative_to_by_keyword():
    assert pt("próxima sexta").relative_to(now=REFERENCE) == datetime.date(2024, 5, 24)


@pytest.mark.parametrize(
    "now",
    [datetime.date(2024, 1, 1), REFERENCE, datetime.date(2024, 12, 31)],
)
def test_missing_occurrence_is_none(now):
    assert pt("quinta segunda de fevereiro").relative_to(now) is None


@pytest.mark.parametrize("phrase, now", OUT_OF_RANGE)
def test_out_of_range_raises_and_leaves_the_object_alone(phrase, now):
    expr = pt(phrase)
    with pytest.raises(OverflowError) as raised:
        expr.relative_to(now)
    assert str(raised.value) == "date value out of range"
    assert expr == pt(phrase)
    with pytest.raises(OverflowError):
        expr.relative_to(now)


def test_object_resolves_normally_after_an_overflow():
    expr = pt("amanhã")
    with pytest.raises(OverflowError):
        expr.relative_to(datetime.date.max)
    assert expr.relative_to(REFERENCE) == datetime.date(2024, 5, 16)
