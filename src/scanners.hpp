// The scanning loops behind scan, extract_all and for_each_phrase.
#pragma once

#include <string_view>

#include "grammar.hpp"
#include "quandora/parse.hpp"

namespace quandora {

// The default: the grammar is tried at every character position.
void scan_every_position(const DateGrammar& grammar, std::string_view text,
                         PhraseVisitor on_phrase);

// Word mode (ScanOptions::whole_words).
void scan_word_starts(const DateGrammar& grammar, std::string_view text, PhraseVisitor on_phrase);

}  // namespace quandora
