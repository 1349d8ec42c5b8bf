// The locales whose phrases the core reads, and their lookup by name.
//
// Stable API.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace quandora {

enum class Locale : std::uint8_t { PtBr };

// The locale a name stands for, compared byte for byte: "pt-BR" is the only
// name; "pt_BR", "pt-br" and "pt" are unknown and give nothing.
std::optional<Locale> locale_from_name(std::string_view name);

}  // namespace quandora
