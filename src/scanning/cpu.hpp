// What the processor offers beyond what the core is built for. The core is
// built for every x86-64 processor; the steps of the scan that have a faster
// form for AVX2 or AVX-512 ask here at run time whether this one has it.
#pragma once

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define QUANDORA_HAVE_AVX2 1

namespace quandora::scanning {

inline bool cpu_has_avx2() { return __builtin_cpu_supports("avx2"); }
// AVX-512 with its byte instructions (BW), which the search of phrase
// beginnings needs for its byte shuffles on 512-bit vectors.
inline bool cpu_has_avx512bw() { return __builtin_cpu_supports("avx512bw"); }
// AVX-512 BW with VBMI2's byte compression and BMI2's bit deposit, which the
// conversion of code units to UTF-8 squeezes its bytes with.
inline bool cpu_has_avx512_compress() {
    return cpu_has_avx512bw() && __builtin_cpu_supports("avx512vbmi2") && __builtin_cpu_supports("bmi2");
}

}  // namespace quandora::scanning
#endif
