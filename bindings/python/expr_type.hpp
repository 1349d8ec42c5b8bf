// The Python class HumanDateExpr, which wraps one core date expression.
#pragma once

#include <Python.h>

#include "quandora/expr.hpp"

namespace quandora::python {

// A new HumanDateExpr object holding a copy of `value`, or null with an
// exception set. Every call makes a distinct object, also for equal values.
PyObject* wrap_expr(const HumanDateExpr& value);

// A new HumanDateExpr object whose value the caller writes in place, through
// expr_value, before anyone else sees it; or null with an exception set.
PyObject* new_expr();
HumanDateExpr& expr_value(PyObject* expr);

}  // namespace quandora::python
