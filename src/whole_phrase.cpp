#include "whole_phrase.hpp"

#include <type_traits>

#include "locale_grammar.hpp"

namespace quandora {

// Flattened: the whole grammar entry in one function, as in the scan loop.
[[gnu::flatten]] bool read_whole_phrase(std::string_view input, Locale locale, HumanDateExpr& out) {
    return with_language(locale, [&]<class Language>(std::type_identity<Language>) {
        Input in{input, 0};
        return Language::Entry::read_into(in, out) && in.at_end();
    });
}

}  // namespace quandora
