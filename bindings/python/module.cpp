// The extension module quandora: its initialisation and the functions parse
// and extract_all.
#include <Python.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

#include "arguments.hpp"
#include "errors.hpp"
#include "expr_type.hpp"
#include "quandora/locale.hpp"
#include "quandora/parse.hpp"
#include "quandora/report.hpp"
#include "ref.hpp"
#include "scan_in_pieces.hpp"
#include "text.hpp"
#include "whole_phrase.hpp"

namespace quandora::python {
namespace {

// Raises `type` with a message given as UTF-8 bytes; unlike PyErr_Format this
// keeps text with embedded NUL characters whole.
void set_error_from_utf8(PyObject* type, std::string_view message) {
    const PyRef text = PyRef::steal(
        PyUnicode_DecodeUTF8(message.data(), static_cast<Py_ssize_t>(message.size()), "strict"));
    if (text) {
        PyErr_SetObject(type, text.get());
    }
}

// The core's lookup by name; an unknown name sets ValueError
// "Unknown locale: <name>" and gives nothing.
std::optional<Locale> get_locale(std::string_view locale_name) {
    const std::optional<Locale> locale = locale_from_name(locale_name);
    if (!locale) {
        set_error_from_utf8(PyExc_ValueError, std::string("Unknown locale: ").append(locale_name));
    }
    return locale;
}

// The locale named by a locale_name argument. The name is ASCII in every
// call that names a known locale: read in place, it is looked up with no
// more than the str's own checks. Any other argument takes the full path,
// which gives its errors.
std::optional<Locale> read_locale(PyObject* locale_name) {
    if (PyUnicode_Check(locale_name) && PyUnicode_IS_COMPACT_ASCII(locale_name)) {
        const std::string_view name(static_cast<const char*>(PyUnicode_DATA(locale_name)),
                                    static_cast<std::size_t>(PyUnicode_GET_LENGTH(locale_name)));
        if (const std::optional<Locale> locale = locale_from_name(name)) return locale;
    }
    const auto argument = StrArgument::of(locale_name, "locale_name");
    return argument ? get_locale(Utf8Text(*argument).view()) : std::nullopt;
}

// What parse and extract_all share: binding (input, locale_name), then the
// checks in parameter order: the type and UTF-8 form of input, those of
// locale_name, then the locale name's value. extract_all leaves the input's
// surrogates to its conversion, which meets them anyway; so when the locale
// name fails a check, a surrogate in the input is looked for then, and is the
// error that counts.
struct TextRequest {
    StrArgument input;
    Locale locale;
};

std::optional<TextRequest> read_text_request(const char* function_name, PyObject* const* args,
                                             Py_ssize_t nargs, PyObject* kwnames,
                                             StrArgument::Surrogates input_surrogates) {
    static constexpr const char* parameters[] = {"input", "locale_name"};
    const Signature signature{function_name, parameters};
    std::array<PyObject*, 2> bound{};
    if (!bind_arguments_fast(signature, args, nargs, kwnames, bound)) {
        return std::nullopt;
    }
    const auto input = StrArgument::of(bound[0], "input", input_surrogates);
    if (!input) {
        return std::nullopt;
    }
    const auto locale = read_locale(bound[1]);
    if (!locale) {
        if (input_surrogates == StrArgument::Surrogates::LeftToCaller && input->has_surrogate()) {
            PyErr_Clear();
            input->set_surrogate_error();
        }
        return std::nullopt;
    }
    return TextRequest{*input, *locale};
}

PyObject* parse(PyObject*, PyObject* const* args, Py_ssize_t nargs, PyObject* kwnames) {
    return guarded([&]() -> PyObject* {
        const auto request =
            read_text_request("parse", args, nargs, kwnames, StrArgument::Surrogates::CheckedNow);
        if (!request) {
            return nullptr;
        }
        const Utf8Text input(request->input);
        // The phrase is read straight into the new object (whole_phrase.hpp
        // says why); an input that is not one is read again for its report.
        PyRef expr = PyRef::steal(new_expr());
        if (!expr) {
            return nullptr;
        }
        if (read_whole_phrase(input.view(), request->locale, expr_value(expr.get()))) {
            return expr.release();
        }
        const ParseResult result = quandora::parse(input.view(), request->locale);
        if (const auto* value = std::get_if<HumanDateExpr>(&result)) {
            expr_value(expr.get()) = *value;
            return expr.release();
        }
        // The report is the whole message: str() of the exception gives it
        // back byte for byte, final line feed included.
        set_error_from_utf8(PyExc_RuntimeError, report(std::get<DateParseError>(result)));
        return nullptr;
    });
}

// Appends a new HumanDateExpr object for each phrase as the scan finds it.
// After a failure (no memory) it asks the scan to stop and keeps the error.
class ListBuilder {
public:
    ListBuilder() : list_(PyRef::steal(PyList_New(0))) {}

    bool operator()(const PhraseMatch& match) {
        const PyRef item = PyRef::steal(wrap_expr(match.expr));
        failed_ = !item || PyList_Append(list_.get(), item.get()) < 0;
        return !failed_;
    }

    bool ok() const { return list_ && !failed_; }
    // The list, or null with the exception set.
    PyObject* finish() { return ok() ? list_.release() : nullptr; }

private:
    PyRef list_;
    bool failed_ = false;
};

PyObject* extract_all(PyObject*, PyObject* const* args, Py_ssize_t nargs, PyObject* kwnames) {
    return guarded([&]() -> PyObject* {
        const auto request =
            read_text_request("extract_all", args, nargs, kwnames, StrArgument::Surrogates::LeftToCaller);
        if (!request) {
            return nullptr;
        }
        ListBuilder builder;
        if (!builder.ok()) {
            return nullptr;
        }
        if (request->input.is_ascii()) {
            for_each_phrase(request->input.ascii(), request->locale, builder);
            return builder.finish();
        }
        // A text that is not ASCII is converted and scanned a piece at a
        // time (scan_in_pieces.hpp), so that a long one needs no UTF-8 copy
        // of its own size.
        const UnitsScan end = request->input.with_units(
            [&](auto units) { return for_each_phrase_in_units(units, request->locale, builder); });
        if (end == UnitsScan::FoundSurrogate) {
            request->input.set_surrogate_error();
            return nullptr;
        }
        return builder.finish();
    });
}

template <class Function>
PyCFunction as_method(Function* function) {
    return reinterpret_cast<PyCFunction>(reinterpret_cast<void (*)()>(function));
}

// The docstrings are bare text signatures: Python shows the parameters and
// no documentation.
PyMethodDef parse_def = {"parse", as_method(parse), METH_FASTCALL | METH_KEYWORDS,
                         "parse(input, locale_name)\n--\n\n"};
PyMethodDef extract_all_def = {"extract_all", as_method(extract_all),
                               METH_FASTCALL | METH_KEYWORDS,
                               "extract_all(input, locale_name)\n--\n\n"};

// m_size 0 rather than -1: with -1 the interpreter would copy the module into
// another interpreter without calling PyInit_quandora, bypassing the
// sub-interpreter check below.
PyModuleDef module_def = {
    PyModuleDef_HEAD_INIT,
    "quandora",
    "",
    0,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
};

// Sets `function` as the module attribute named by its __name__ and appends
// that name to the module's __all__, creating __all__ on first use.
bool add_to_module(PyObject* module, PyObject* function) {
    const PyRef name = PyRef::steal(PyObject_GetAttrString(function, "__name__"));
    if (!name) {
        return false;
    }
    if (!PyUnicode_Check(name.get())) {
        PyErr_SetString(PyExc_TypeError, "__name__ of a module function must be a str");
        return false;
    }
    PyRef all = PyRef::steal(PyObject_GetAttrString(module, "__all__"));
    if (!all) {
        if (!PyErr_ExceptionMatches(PyExc_AttributeError)) {
            return false;
        }
        PyErr_Clear();
        all = PyRef::steal(PyList_New(0));
        if (!all || PyObject_SetAttrString(module, "__all__", all.get()) < 0) {
            return false;
        }
    }
    return PyList_Append(all.get(), name.get()) == 0 &&
           PyObject_SetAttr(module, name.get(), function) == 0;
}

// Fills a freshly made module with its functions, parse first.
bool quandora_module(PyObject* module) {
    const PyRef module_name = PyRef::steal(PyModule_GetNameObject(module));
    if (!module_name) {
        return false;
    }
    for (PyMethodDef* def : {&parse_def, &extract_all_def}) {
        const PyRef function = PyRef::steal(PyCFunction_NewEx(def, module, module_name.get()));
        if (!function || !add_to_module(module, function.get())) {
            return false;
        }
    }
    return true;
}

// The interpreter that first imported the module; -1 until then. Objects of
// this module (and its lazily made type) must never cross into another
// interpreter, so any other interpreter is refused at import.
std::atomic<std::int64_t> owner_interpreter{-1};

// The module is made once and handed out again on every later initialisation
// in the same process (re-import after removal from sys.modules included).
PyObject* the_module = nullptr;

PyObject* init_module() {
    const std::int64_t interpreter = PyInterpreterState_GetID(PyInterpreterState_Get());
    if (interpreter < 0) {
        return nullptr;
    }
    std::int64_t owner = -1;
    if (!owner_interpreter.compare_exchange_strong(owner, interpreter) && owner != interpreter) {
        PyErr_SetString(PyExc_ImportError, "quandora does not support sub-interpreters");
        return nullptr;
    }
    if (!the_module) {
        PyRef module = PyRef::steal(PyModule_Create(&module_def));
        if (!module || !quandora_module(module.get())) {
            return nullptr;
        }
        the_module = module.release();
    }
    return Py_NewRef(the_module);
}

}  // namespace
}  // namespace quandora::python

PyMODINIT_FUNC PyInit_quandora() {
    return quandora::python::guarded(quandora::python::init_module);
}
