// Capital letters, for the scan mode that reads a text as a person does: a
// phrase written with capitals ("Hoje", "PRÓXIMA SEXTA") is read as that same
// phrase in lower case.
//
// The capitals that Portuguese writes are the ASCII letters and the Latin-1
// letters U+00C0-U+00DE but U+00D7 (×). Each has its lower-case form 0x20
// further on, and in UTF-8 the two differ in one byte only: an ASCII byte, or
// the second byte of C3 80-9E against C3 A0-BE. Folding therefore keeps every
// byte offset, so a phrase read in the folded text has its span in the text.
#pragma once

#include <cstddef>
#include <string_view>


namespace quandora::scanning::letter_case {

constexpr bool is_ascii_upper(unsigned char b) { return b >= 'A' && b <= 'Z'; }
constexpr bool is_ascii_lower(unsigned char b) { return b >= 'a' && b <= 'z'; }

constexpr unsigned char latin1_lead = 0xC3;
// Second bytes of the Latin-1 capitals (C3 80-9E but 97) and of their lower
// case (C3 A0-BE but B7, the sign ÷).
constexpr bool is_latin1_upper_second(unsigned char b) { return b >= 0x80 && b <= 0x9E && b != 0x97; }
constexpr bool is_latin1_lower_second(unsigned char b) { return b >= 0xA0 && b <= 0xBE && b != 0xB7; }

// Whether p[i] is the byte that makes a capital: an ASCII capital, or the
// second byte of a Latin-1 capital (p[i - 1] is its lead).
constexpr bool is_upper_byte(const unsigned char* p, std::size_t i) {
    return is_ascii_upper(p[i]) || (i > 0 && p[i - 1] == latin1_lead && is_latin1_upper_second(p[i]));
}
constexpr bool is_lower_byte(const unsigned char* p, std::size_t i) {
    return is_ascii_lower(p[i]) || (i > 0 && p[i - 1] == latin1_lead && is_latin1_lower_second(p[i]));
}

// Copies text to out (text.size() bytes, not overlapping it) with every
// capital made lower case; `before` is the byte that comes before text where
// it is part of a longer one (a Latin-1 capital's lead may end the part
// before). Written without branches, each byte from itself and the one before
// it, so that the compiler makes it a vector loop: folding is a pass over
// every byte of the text that reader mode scans.
inline void fold(std::string_view text, char* __restrict out, char before = 0) {
    const auto* __restrict p = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t size = text.size();
    if (size == 0) return;
    const bool first_latin1_upper =
        static_cast<unsigned char>(before) == latin1_lead && is_latin1_upper_second(p[0]);
    out[0] = static_cast<char>(p[0] + ((is_ascii_upper(p[0]) | first_latin1_upper) << 5));
    for (std::size_t i = 1; i < size; ++i) {
        const unsigned char b = p[i];
        const bool ascii_upper = static_cast<unsigned char>(b - 'A') < 26;
        const bool latin1_upper =
            (p[i - 1] == latin1_lead) & (static_cast<unsigned char>(b - 0x80) < 0x1F) & (b != 0x97);
        out[i] = static_cast<char>(b + ((ascii_upper | latin1_upper) << 5));
    }
}

// Whether each word of a phrase (a run of letters) is written in lower case,
// with a capital first letter, or in capitals throughout. A letter here is a
// byte that folding changes or would leave a lower-case letter.
inline bool is_written_case(std::string_view phrase) {
    const auto* p = reinterpret_cast<const unsigned char*>(phrase.data());
    std::size_t letters = 0;  // in the current word
    bool all_upper = true;
    bool rest_lower = true;   // every letter after the first
    for (std::size_t i = 0; i <= phrase.size(); ++i) {
        const bool upper = i < phrase.size() && is_upper_byte(p, i);
        const bool lower = i < phrase.size() && is_lower_byte(p, i);
        if (upper || lower) {
            all_upper = all_upper && upper;
            if (letters > 0) rest_lower = rest_lower && lower;
            ++letters;
            continue;
        }
        // A lead byte C3 belongs to the letter its second byte makes.
        if (i < phrase.size() && p[i] == latin1_lead) continue;
        if (letters > 0 && !all_upper && !rest_lower) return false;
        letters = 0;
        all_upper = true;
        rest_lower = true;
    }
    return true;
}

}  // namespace quandora::scanning::letter_case
