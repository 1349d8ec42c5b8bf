#include "expr_type.hpp"

#include <datetime.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <type_traits>
#include <variant>

#include "arguments.hpp"
#include "errors.hpp"
#include "quandora/calendar.hpp"
#include "quandora/resolve.hpp"

namespace quandora::python {
namespace {

// The instance layout: the core value lives inline after the object header,
// so an object owns no other allocation and refers to no other object.
struct PyHumanDateExpr {
    PyObject_HEAD
    HumanDateExpr value;
};

// Instances are made by new_expr and then filled in place or by copy; none of
// these steps may fail half-way.
static_assert(std::is_nothrow_default_constructible_v<HumanDateExpr> &&
              std::is_nothrow_copy_assignable_v<HumanDateExpr>);

PyHumanDateExpr* as_expr(PyObject* object) { return reinterpret_cast<PyHumanDateExpr*>(object); }

PyTypeObject* expr_type();

// The interpreter's datetime C interface, imported from its capsule on first
// use and kept from then on (datetime.h keeps it per translation unit).
const PyDateTime_CAPI* datetime_api() {
    if (!PyDateTimeAPI) {
        PyDateTime_IMPORT;
    }
    return PyDateTimeAPI;
}

// The date part of a datetime.date (or subclass, datetime.datetime included),
// read from the object's own fields so that overridden properties play no part.
// Resolution takes it as civil parts: both ends of the call are Python dates,
// and most results are then found without converting a day count.
YearMonthDay civil_date_of(PyObject* date) {
    return {PyDateTime_GET_YEAR(date), static_cast<unsigned>(PyDateTime_GET_MONTH(date)),
            static_cast<unsigned>(PyDateTime_GET_DAY(date))};
}

PyObject* resolution_to_python(const CivilResolution& resolution, const PyDateTime_CAPI& api) {
    if (std::holds_alternative<Absent>(resolution)) {
        Py_RETURN_NONE;
    }
    // A RangeFailure of the core and a date Python cannot hold are one error
    // to the caller: the day asked for lies outside what it can be given.
    // (Every Python date lies inside the core calendar, so a RangeFailure is
    // never about the reference date itself.)
    const auto* parts = std::get_if<YearMonthDay>(&resolution);
    if (!parts || parts->year < first_four_digit_year || parts->year > last_four_digit_year) {
        PyErr_SetString(PyExc_OverflowError, "date value out of range");
        return nullptr;
    }
    // Exactly datetime.date, whatever class `now` had.
    return api.Date_FromDate(parts->year, static_cast<int>(parts->month),
                             static_cast<int>(parts->day), api.DateType);
}

// Flattened, so that the resolution and the calendar arithmetic fold into the
// argument handling around them.
[[gnu::flatten]] PyObject* relative_to(PyObject* self, PyObject* const* args, Py_ssize_t nargs,
                                       PyObject* kwnames) {
    return guarded([&]() -> PyObject* {
        static constexpr const char* parameters[] = {"now"};
        static constexpr Signature signature{"HumanDateExpr.relative_to", parameters, 1};
        PyObject* now = nullptr;
        if (!bind_arguments_fast(signature, args, nargs, kwnames, std::span(&now, 1))) {
            return nullptr;
        }
        const PyDateTime_CAPI* api = datetime_api();
        if (!api) {
            return nullptr;
        }
        if (!Py_IS_TYPE(now, api->DateType) && !PyObject_TypeCheck(now, api->DateType)) {
            set_argument_type_error("now", "datetime.date", now);
            return nullptr;
        }
        return resolution_to_python(quandora::relative_to(as_expr(self)->value, civil_date_of(now)),
                                    *api);
    });
}

PyObject* richcompare(PyObject* left, PyObject* right, int op) {
    PyTypeObject* type = expr_type();
    if (!type) {
        return nullptr;
    }
    // No ordering is defined, and other types get their own say; declining
    // lets the interpreter fall back to identity for == and != and raise
    // TypeError for ordering.
    const bool both_exprs = Py_IS_TYPE(left, type) && Py_IS_TYPE(right, type);
    if (!both_exprs || (op != Py_EQ && op != Py_NE)) {
        Py_RETURN_NOTIMPLEMENTED;
    }
    const bool equal = as_expr(left)->value == as_expr(right)->value;
    return PyBool_FromLong(equal == (op == Py_EQ));
}

PyObject* no_constructor(PyTypeObject*, PyObject*, PyObject*) {
    PyErr_SetString(PyExc_TypeError, "No constructor defined");
    return nullptr;
}

void dealloc(PyObject* self) {
    // Instances of a heap type own a reference to it (taken by tp_alloc).
    PyTypeObject* type = Py_TYPE(self);
    std::destroy_at(&as_expr(self)->value);
    type->tp_free(self);
    Py_DECREF(type);
}

template <class Function>
void* slot(Function* function) {
    return reinterpret_cast<void*>(function);
}

PyMethodDef methods[] = {
    {"relative_to", reinterpret_cast<PyCFunction>(reinterpret_cast<void (*)()>(relative_to)),
     METH_FASTCALL | METH_KEYWORDS, "relative_to($self, now)\n--\n\n"},
    {nullptr, nullptr, 0, nullptr},
};

// No doc slot, no hash (defining comparison alone makes instances unhashable),
// no dict, no weak references, no GC (an instance refers to nothing), and no
// Py_TPFLAGS_BASETYPE, so the class cannot be subclassed.
PyType_Slot slots[] = {
    {Py_tp_new, slot(no_constructor)},
    {Py_tp_dealloc, slot(dealloc)},
    {Py_tp_richcompare, slot(richcompare)},
    {Py_tp_methods, methods},
    {0, nullptr},
};

PyType_Spec type_spec = {
    "builtins.HumanDateExpr",
    static_cast<int>(sizeof(PyHumanDateExpr)),
    0,
    Py_TPFLAGS_DEFAULT,
    slots,
};

// Made on first need and kept for the life of the process; the GIL serialises
// the first calls, and a failed attempt is simply retried next time.
PyTypeObject* expr_type() {
    static PyTypeObject* type = nullptr;
    if (!type) {
        type = reinterpret_cast<PyTypeObject*>(PyType_FromSpec(&type_spec));
    }
    return type;
}

}  // namespace

PyObject* new_expr() {
    PyTypeObject* type = expr_type();
    if (!type) {
        return nullptr;
    }
    // What tp_alloc does for a type like this one (no GC, no items), without
    // zeroing memory that the value fills at once. PyObject_Init takes the
    // reference to the heap type that dealloc gives back.
    void* memory = PyObject_Malloc(sizeof(PyHumanDateExpr));
    if (!memory) {
        return PyErr_NoMemory();
    }
    PyObject* object = PyObject_Init(static_cast<PyObject*>(memory), type);
    std::construct_at(&as_expr(object)->value);
    return object;
}

HumanDateExpr& expr_value(PyObject* expr) { return as_expr(expr)->value; }

PyObject* wrap_expr(const HumanDateExpr& value) {
    PyObject* object = new_expr();
    if (object) {
        as_expr(object)->value = value;
    }
    return object;
}

}  // namespace quandora::python
