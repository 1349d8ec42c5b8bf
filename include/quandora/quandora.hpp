#pragma once

#include "quandora/calendar.hpp"
#include "quandora/expr.hpp"
#include "quandora/failure.hpp"
#include "quandora/grammar.hpp"
#include "quandora/parse.hpp"
#include "quandora/report.hpp"
#include "quandora/resolve.hpp"
