/*
 * Looks up a locale by its name in a small constant table.
 */
#include "quandora/locale.hpp"

#include <utility>

namespace quandora {
namespace {

constexpr std::pair<std::string_view, Locale> locale_names[] = {
    {"pt-BR", Locale::PtBr},
};

}  // namespace

std::optional<Locale> locale_from_name(std::string_view name) {
    for (const auto& [known, locale] : locale_names) {
        // Capitals and the hyphen must match exactly: "pt-br" gives nullopt.
        if (name == known) return locale;
    }
    return std::nullopt;
}

}  // namespace quandora
