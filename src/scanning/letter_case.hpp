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

#include "cpu.hpp"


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
// every byte of the text that reader mode scans. Portable, and what the
// faster ways below are held to.
inline void fold_portable(std::string_view text, char* __restrict out, char before = 0) {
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

}  // namespace quandora::scanning::letter_case

#if defined(QUANDORA_HAVE_AVX2)
#include <immintrin.h>

namespace quandora::scanning::letter_case {

[[gnu::target("avx2")]] inline __m256i every_byte(int b) { return _mm256_set1_epi8(static_cast<char>(b)); }

// AVX2, where the processor has it: the compiler vectorizes the portable
// loop for SSE2 alone, sixteen bytes at a time; this folds thirty-two. Each
// block is read twice, the second time one byte back, so that every byte
// sits beside the byte before it.
[[gnu::target("avx2")]] inline void fold_avx2(std::string_view text, char* __restrict out, char before = 0) {
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t size = text.size();
    if (size == 0) return;
    fold_portable(text.substr(0, 1), out, before);
    std::size_t i = 1;
    for (; i + 32 <= size; i += 32) {
        const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + i));
        const __m256i previous = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + i - 1));
        // The bytes compare as signed: moved by 0x80 - 'A', 'A'-'Z' become
        // the 26 smallest, and 0x80-0x9E are the 31 smallest as they stand.
        const __m256i ascii_upper =
            _mm256_cmpgt_epi8(every_byte(-128 + 26), _mm256_add_epi8(b, every_byte(0x80 - 'A')));
        const __m256i upper_second =
            _mm256_andnot_si256(_mm256_cmpeq_epi8(b, every_byte(0x97)), _mm256_cmpgt_epi8(every_byte(-128 + 0x1F), b));
        const __m256i latin1_upper =
            _mm256_and_si256(_mm256_cmpeq_epi8(previous, every_byte(latin1_lead)), upper_second);
        const __m256i to_lower = _mm256_and_si256(_mm256_or_si256(ascii_upper, latin1_upper), every_byte(0x20));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i), _mm256_add_epi8(b, to_lower));
    }
    fold_portable(text.substr(i), out + i, text[i - 1]);
}

}  // namespace quandora::scanning::letter_case
#endif

namespace quandora::scanning::letter_case {

// The fastest fold this processor runs: the tests hold each to the portable
// one.
inline void fold(std::string_view text, char* __restrict out, char before = 0) {
#if defined(QUANDORA_HAVE_AVX2)
    if (cpu_has_avx2()) return fold_avx2(text, out, before);
#endif
    fold_portable(text, out, before);
}

// A text as written, and a part of it folded: reader mode folds a text a
// piece at a time, and a test of the words around a phrase in the piece
// finds most of them there in lower case already.
struct PartlyFolded {
    std::string_view written;
    std::string_view folded;  // written.substr(offset, folded.size()), folded as it stands in written
    std::size_t offset = 0;

    // Whether the folded part holds `part`, a view into `written`.
    bool holds(std::string_view part) const {
        const auto start = static_cast<std::size_t>(part.data() - written.data());
        return start >= offset && start + part.size() <= offset + folded.size();
    }
    // The lower case of a part that the folded part holds.
    std::string_view lower_case_of(std::string_view part) const {
        return folded.substr(static_cast<std::size_t>(part.data() - written.data()) - offset, part.size());
    }
};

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
