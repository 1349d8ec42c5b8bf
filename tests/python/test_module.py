"""What the module object holds and how it is imported."""

import ast
import inspect
import pathlib
import shutil
import subprocess
import sys
import types

import pytest

import quandora

FUNCTIONS = [
    (quandora.parse, "parse"),
    (quandora.extract_all, "extract_all"),
]


def test_module_attributes():
    assert quandora.__doc__ == ""
    assert type(quandora.__all__) is list
    assert quandora.__all__ == ["parse", "extract_all"]
    public = {name for name in vars(quandora) if not name.startswith("_")}
    assert public == {"parse", "extract_all"}


def test_class_is_not_a_module_attribute():
    with pytest.raises(AttributeError):
        quandora.HumanDateExpr


def test_star_import_gives_the_two_functions():
    namespace = {}
    exec("from quandora import *", namespace)
    assert set(namespace) - {"__builtins__"} == {"parse", "extract_all"}


@pytest.mark.parametrize("function, name", FUNCTIONS)
def test_functions_are_builtins_bound_to_the_module(function, name):
    assert type(function) is types.BuiltinFunctionType
    assert function.__name__ == name
    assert function.__module__ == "quandora"
    assert function.__self__ is quandora


@pytest.mark.parametrize("function, name", FUNCTIONS)
def test_functions_show_a_signature_and_no_docstring(function, name):
    assert function.__doc__ is None
    assert function.__text_signature__ == "(input, locale_name)"
    parameters = inspect.signature(function).parameters.values()
    assert [(p.name, p.kind, p.default) for p in parameters] == [
        ("input", inspect.Parameter.POSITIONAL_OR_KEYWORD, inspect.Parameter.empty),
        ("locale_name", inspect.Parameter.POSITIONAL_OR_KEYWORD, inspect.Parameter.empty),
    ]


def test_import_again_gives_the_same_module(monkeypatch):
    # Removing the module from sys.modules makes the next import call the
    # initialiser again; it must hand back the very same module object.
    monkeypatch.delitem(sys.modules, "quandora")
    again = __import__("quandora")
    assert again is quandora
    assert again.parse is quandora.parse
    assert again.__all__ == ["parse", "extract_all"]


def test_only_the_init_function_is_exported():
    nm = shutil.which("nm")
    if nm is None:
        pytest.skip("nm is not installed")
    result = subprocess.run(
        [nm, "-D", "--defined-only", quandora.__file__], capture_output=True, text=True, check=True
    )
    symbols = {line.split()[-1] for line in result.stdout.splitlines() if line.strip()}
    assert symbols == {"PyInit_quandora"}


def stub_tree():
    # A stub-only package beside the module: the form that both mypy and
    # pyright find for an installed extension module.
    stub = pathlib.Path(quandora.__file__).with_name("quandora-stubs") / "__init__.pyi"
    assert stub.is_file(), "the type stubs are installed beside the module"
    return ast.parse(stub.read_text(encoding="utf-8"))


def test_stub_matches_the_module():
    tree = stub_tree()
    functions = {node.name: node for node in tree.body if isinstance(node, ast.FunctionDef)}
    assert set(functions) == set(quandora.__all__)
    for name, node in functions.items():
        runtime = list(inspect.signature(getattr(quandora, name)).parameters)
        assert [arg.arg for arg in node.args.args] == runtime
    classes = {node.name: node for node in tree.body if isinstance(node, ast.ClassDef)}
    methods = classes["HumanDateExpr"].body
    assert "relative_to" in {node.name for node in methods if isinstance(node, ast.FunctionDef)}
