"""Binding and checking of the arguments of parse, extract_all and relative_to."""

import datetime

import pytest

import quandora
from cases import LOCALE, REFERENCE, pt

TEXT_FUNCTIONS = [quandora.parse, quandora.extract_all]

# (positional, keyword, message without the function name). Keywords are
# checked before surplus positionals, and both before missing parameters,
# exactly as for a `def parse(input, locale_name)`.
TEXT_BINDING_ERRORS = [
    ((), {}, "() missing 2 required positional arguments: 'input' and 'locale_name'"),
    (("hoje",), {}, "() missing 1 required positional argument: 'locale_name'"),
    ((), {"locale_name": LOCALE}, "() missing 1 required positional argument: 'input'"),
    (("hoje", LOCALE, "x"), {}, "() takes 2 positional arguments but 3 were given"),
    (("hoje", LOCALE, "x", "y"), {}, "() takes 2 positional arguments but 4 were given"),
    (("hoje", LOCALE), {"x": 1}, "() got an unexpected keyword argument 'x'"),
    ((), {"x": 1}, "() got an unexpected keyword argument 'x'"),
    (("hoje", LOCALE, "x"), {"x": 1}, "() got an unexpected keyword argument 'x'"),
    (("hoje",), {"input": "hoje"}, "() got multiple values for argument 'input'"),
    (
        ("hoje", LOCALE),
        {"locale_name": LOCALE},
        "() got multiple values for argument 'locale_name'",
    ),
    (("hoje", LOCALE, "x"), {"input": "hoje"}, "() got multiple values for argument 'input'"),
    ((), {"Input": "hoje", "locale_name": LOCALE}, "() got an unexpected keyword argument 'Input'"),
]


@pytest.mark.parametrize("function", TEXT_FUNCTIONS, ids=lambda f: f.__name__)
@pytest.mark.parametrize("args, kwargs, message", TEXT_BINDING_ERRORS)
def test_text_function_binding_errors(function, args, kwargs, message):
    with pytest.raises(TypeError) as raised:
        function(*args, **kwargs)
    assert str(raised.value) == function.__name__ + message


@pytest.mark.parametrize(
    "args, kwargs",
    [
        (("hoje", LOCALE), {}),
        ((), {"input": "hoje", "locale_name": LOCALE}),
        ((), {"locale_name": LOCALE, "input": "hoje"}),
        (("hoje",), {"locale_name": LOCALE}),
    ],
)
def test_arguments_by_position_or_keyword(args, kwargs):
    assert quandora.parse(*args, **kwargs) == pt("hoje")
    assert quandora.extract_all(*args, **kwargs) == [pt("hoje")]


# (input, locale_name, exception, message or None for the interpreter's own).
# Checked in order: input's type and UTF-8 form, then locale_name's, then the
# locale name's value, and only then the text.
CHECK_ORDER = [
    (b"hoje", LOCALE, TypeError, "argument 'input': expected str, got bytes"),
    (123, "en", TypeError, "argument 'input': expected str, got int"),
    (None, None, TypeError, "argument 'input': expected str, got NoneType"),
    (b"x", "\ud800", TypeError, "argument 'input': expected str, got bytes"),
    ("hoje", None, TypeError, "argument 'locale_name': expected str, got NoneType"),
    ("xyz", b"pt-BR", TypeError, "argument 'locale_name': expected str, got bytes"),
    ("\ud800", None, UnicodeEncodeError, None),
    ("\ud800", "en", UnicodeEncodeError, None),
    ("hoje", "\ud800", UnicodeEncodeError, None),
    ("xyz", "\udfff", UnicodeEncodeError, None),
    ("xyz", "en", ValueError, "Unknown locale: en"),
]


@pytest.mark.parametrize("function", TEXT_FUNCTIONS, ids=lambda f: f.__name__)
@pytest.mark.parametrize("text, locale_name, exception, message", CHECK_ORDER)
def test_checks_in_parameter_order(function, text, locale_name, exception, message):
    with pytest.raises(exception) as raised:
        function(text, locale_name)
    assert type(raised.value) is exception
    if message is not None:
        assert str(raised.value) == message


@pytest.mark.parametrize("text, locale_name", [("\ud800", LOCALE), ("hoje", "pt-BR\ud800")])
def test_lone_surrogate_is_the_interpreters_own_error(text, locale_name):
    with pytest.raises(UnicodeEncodeError) as raised:
        quandora.parse(text, locale_name)
    assert raised.value.encoding == "utf-8"
    assert raised.value.reason == "surrogates not allowed"
    assert not str(raised.value).startswith("argument")


@pytest.mark.parametrize(
    "locale_name",
    [
        "pt-br", "pt_BR", "pt", "PT-BR", "", " pt-BR", "pt-BR ", "pt-BRé",
        # Names that only look right: an embedded NUL must not end the name.
        "pt-BR\x00", "pt-BR\x00x", "😀", "pt-BR\U0001F600", "pt\u2011BR",
    ],
)
def test_unknown_locale_names_the_locale_as_passed(locale_name):
    for function in TEXT_FUNCTIONS:
        with pytest.raises(ValueError) as raised:
            function("hoje", locale_name)
        assert raised.value.args == ("Unknown locale: " + locale_name,)


class StrThatLies(str):
    """A str whose __str__ and __eq__ disagree with its value; only the value counts."""

    def __str__(self):
        return "en"

    def __eq__(self, other):
        return True

    __hash__ = str.__hash__


def test_str_subclasses_are_taken_by_value():
    assert quandora.parse(StrThatLies("amanhã"), StrThatLies(LOCALE)) == pt("amanhã")
    assert quandora.extract_all(StrThatLies("hoje e esta sexta"), StrThatLies(LOCALE)) == [
        pt("hoje"),
        pt("esta sexta"),
    ]
    with pytest.raises(ValueError) as raised:
        quandora.parse("hoje", StrThatLies("pt-br"))
    assert str(raised.value) == "Unknown locale: pt-br"
    with pytest.raises(RuntimeError) as raised:
        quandora.parse(StrThatLies("xyz"), LOCALE)
    assert str(raised.value) == "xyz\n^\n"


# (positional, keyword, message without the method name). Python counts
# `self` among the positional arguments, as for a `def relative_to(self, now)`.
RELATIVE_TO_BINDING_ERRORS = [
    ((), {}, "() missing 1 required positional argument: 'now'"),
    ((REFERENCE, REFERENCE), {}, "() takes 2 positional arguments but 3 were given"),
    ((), {"x": REFERENCE}, "() got an unexpected keyword argument 'x'"),
    ((REFERENCE,), {"x": 1}, "() got an unexpected keyword argument 'x'"),
    ((REFERENCE,), {"now": REFERENCE}, "() got multiple values for argument 'now'"),
    ((REFERENCE, REFERENCE), {"now": REFERENCE}, "() got multiple values for argument 'now'"),
]


@pytest.mark.parametrize("args, kwargs, message", RELATIVE_TO_BINDING_ERRORS)
def test_relative_to_binding_errors(args, kwargs, message):
    with pytest.raises(TypeError) as raised:
        pt("hoje").relative_to(*args, **kwargs)
    assert str(raised.value) == "HumanDateExpr.relative_to" + message


def test_relative_to_through_the_class_binds_self_first():
    expr = pt("amanhã")
    method = type(expr).relative_to
    assert method(expr, REFERENCE) == datetime.date(2024, 5, 16)
    assert method(expr, now=REFERENCE) == datetime.date(2024, 5, 16)
    with pytest.raises(TypeError, match=r"missing 1 required positional argument: 'now'"):
        method(expr)


class DateLike:
    """Has the fields of a date without being one."""

    year, month, day = 2024, 5, 15


@pytest.mark.parametrize(
    "now, type_name",
    [
        ("2024-05-15", "str"),
        (None, "NoneType"),
        (20240515, "int"),
        (datetime.time(10, 30), "datetime.time"),
        (datetime.timedelta(days=1), "datetime.timedelta"),
        (datetime.date, "type"),
        (DateLike(), "DateLike"),
    ],
)
def test_relative_to_rejects_what_is_not_a_date(now, type_name):
    with pytest.raises(TypeError) as raised:
        pt("hoje").relative_to(now)
    assert str(raised.value) == f"argument 'now': expected datetime.date, got {type_name}"
