// The grammar object of each locale.
#pragma once

#include <utility>

#include "grammar.hpp"
#include "locales/pt_br.hpp"
#include "quandora/locale.hpp"

namespace quandora {

// Grammar objects are stateless, so one is made for each call. "pt-BR" is the
// only locale, so every value selects its grammar.
template <class Fn>
decltype(auto) with_grammar([[maybe_unused]] Locale locale, Fn&& fn) {
    const locales::pt_br::HumanDateParserBrazillianPortugueseParser grammar;
    return std::forward<Fn>(fn)(static_cast<const DateGrammar&>(grammar));
}

}  // namespace quandora
