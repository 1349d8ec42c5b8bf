// report() of failure values built straight from the fuzz bytes: any text,
// any offset (on any line, past the end), labels, expected items of every kind
// with any char32_t, literals and descriptions that are not valid UTF-8, and a
// cause. The report must come out whole: valid UTF-8, the caret line ended by
// a line feed, and a detail section that nothing follows.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <variant>

#include "fuzz_support.hpp"
#include "quandora/parse.hpp"
#include "quandora/report.hpp"
#include "report_check.hpp"

namespace {

using namespace quandora;

char32_t consume_character(FuzzedDataProvider& data) {
    switch (data.ConsumeIntegralInRange(0, 3)) {
        case 0: return static_cast<char32_t>(data.ConsumeIntegralInRange<std::uint32_t>(0, 0x80));
        case 1: return static_cast<char32_t>(data.ConsumeIntegralInRange<std::uint32_t>(0xD700, 0xE000));
        case 2: return static_cast<char32_t>(data.ConsumeIntegralInRange<std::uint32_t>(0x10FFF0, 0x110010));
        default: return static_cast<char32_t>(data.ConsumeIntegral<std::uint32_t>());
    }
}

std::size_t consume_offset(FuzzedDataProvider& data, std::string_view text) {
    switch (data.ConsumeIntegralInRange(0, 3)) {
        case 0: return data.ConsumeIntegral<std::size_t>();
        case 1: return text.size() + data.ConsumeIntegralInRange<std::size_t>(0, 3);
        default: return data.ConsumeIntegralInRange<std::size_t>(0, text.size());
    }
}

FailureValue consume_detail(FuzzedDataProvider& data) {
    FailureValue detail;
    const int entries = data.ConsumeIntegralInRange(0, 6);
    for (int i = 0; i < entries; ++i) {
        switch (data.ConsumeIntegralInRange(0, 3)) {
            case 0: detail.context.emplace_back(Label{data.ConsumeRandomLengthString(24)}); break;
            case 1: detail.context.emplace_back(ExpectedChar{consume_character(data)}); break;
            case 2: detail.context.emplace_back(ExpectedLiteral{data.ConsumeRandomLengthString(24)}); break;
            default: detail.context.emplace_back(ExpectedDescription{data.ConsumeRandomLengthString(24)}); break;
        }
    }
    if (data.ConsumeBool()) detail.cause = data.ConsumeRandomLengthString(48);
    return detail;
}

bool ends_with_line_feed(std::string_view text) { return !text.empty() && text.back() == '\n'; }

// The detail section must hold exactly the line feeds of the texts it shows
// plus one between each two of its parts (label, expected items, cause), and
// end with one only when the last text shown ends with one (or is an empty
// cause after another part).
void check_detail_section(std::string_view section, const FailureValue& detail) {
    const Label* label = nullptr;
    bool any_expected = false;
    std::size_t text_line_feeds = 0;
    bool last_ends_with_lf = false;
    for (const ContextEntry& entry : detail.context) {
        if (const auto* l = std::get_if<Label>(&entry)) {
            if (!label) label = l;
            continue;
        }
        any_expected = true;
        last_ends_with_lf = false;  // a character is never shown as a raw line feed, a literal ends with '`'
        if (const auto* d = std::get_if<ExpectedDescription>(&entry)) {
            text_line_feeds += fuzz::count_line_feeds(d->text);
            last_ends_with_lf = ends_with_line_feed(d->text);
        } else if (const auto* lit = std::get_if<ExpectedLiteral>(&entry)) {
            text_line_feeds += fuzz::count_line_feeds(lit->text);
        }
    }
    if (label) {
        text_line_feeds += fuzz::count_line_feeds(label->text);
        if (!any_expected) last_ends_with_lf = ends_with_line_feed(label->text);
    }
    const std::size_t parts = (label != nullptr) + any_expected + detail.cause.has_value();
    if (detail.cause) {
        text_line_feeds += fuzz::count_line_feeds(*detail.cause);
        // The line feed that separates the cause from what came before is
        // written even when the cause's text is empty, and then ends the report.
        last_ends_with_lf = detail.cause->empty() ? parts > 1 : ends_with_line_feed(*detail.cause);
    }

    if (parts == 0) {
        FUZZ_CHECK(section.empty());
        return;
    }
    FUZZ_CHECK(fuzz::count_line_feeds(section) == text_line_feeds + parts - 1);
    FUZZ_CHECK(ends_with_line_feed(section) == last_ends_with_lf);
    if (label) FUZZ_CHECK(section.rfind("invalid ", 0) == 0);
    else if (any_expected) FUZZ_CHECK(section.rfind("expected ", 0) == 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    FuzzedDataProvider data(bytes, size);
    DateParseError error;
    error.detail = consume_detail(data);
    error.input_text = data.ConsumeRandomLengthString(4096);
    error.failure_offset = consume_offset(data, error.input_text);

    const std::string shown = report(error);
    FUZZ_CHECK(shown == report(error));
    FUZZ_CHECK(fuzz::is_valid_utf8(shown));
    const std::string_view section = fuzz::check_report_layout(shown, error.input_text, error.failure_offset);
    check_detail_section(section, error.detail);
    return 0;
}
