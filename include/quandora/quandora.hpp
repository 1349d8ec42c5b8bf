// Everything a C++ user of quandora needs, in one header:
//
//   parse, report           a text that is exactly one phrase, or why it is not
//   scan, extract_all,      every phrase of a longer text, with byte spans;
//   for_each_phrase         ScanOptions{.mode = ...} for word or reader mode
//   PhraseStream            the same for a text that arrives in pieces
//   relative_to             an expression resolved against a reference date
//   CalendarDate            proleptic Gregorian dates
//   HumanDateExpr           the expression types
//   locale_from_name        "pt-BR" to Locale::PtBr
//   QUANDORA_VERSION_*      the version
//
// Stable API: what these headers mark as stable keeps its meaning within a
// minor release (0.2.x); the headers say so one by one. The combinators and
// grammar rules the parser is built from are not part of the installed API.
#pragma once

#include "quandora/calendar.hpp"
#include "quandora/expr.hpp"
#include "quandora/failure.hpp"
#include "quandora/locale.hpp"
#include "quandora/parse.hpp"
#include "quandora/report.hpp"
#include "quandora/resolve.hpp"
#include "quandora/stream.hpp"
#include "quandora/version.hpp"
