#pragma once
// Number conventions shared by every rule: half-even rounding, and the
// explicit 8-bit and 16-bit stores of the original's Byte and Integer fields.
#include <cmath>
#include <cstdint>
#include <limits>

namespace num {

// Nearest whole number, halves to the even neighbour (0.5 -> 0, 1.5 -> 2, 2.5 -> 2).
// std::nearbyint under the default rounding mode does exactly that.
inline double roundHalfEven(double d) { return std::nearbyint(d); }

// Half-even rounding into a wide integer; out-of-range values saturate
// (converting an out-of-range double is undefined behaviour in C++).
inline int64_t roundToInt(double d) {
    const double r = std::nearbyint(d);
    if (!(r == r)) return 0;  // NaN
    if (r >= 9.2e18) return std::numeric_limits<int64_t>::max();
    if (r <= -9.2e18) return std::numeric_limits<int64_t>::min();
    return static_cast<int64_t>(r);
}

// Store into a Byte: keeps the low 8 bits, as the original's store does.
inline uint8_t wrapU8(int64_t v) { return static_cast<uint8_t>(static_cast<uint64_t>(v) & 0xFFu); }
// Store into an Integer: keeps the low 16 bits as two's complement.
inline int16_t wrapI16(int64_t v) {
    return static_cast<int16_t>(static_cast<uint16_t>(static_cast<uint64_t>(v) & 0xFFFFu));
}
// Saturating stores, for the places where a wrap would be a fault.
inline uint8_t satU8(int64_t v) { return v < 0 ? 0 : v > 255 ? 255 : static_cast<uint8_t>(v); }
inline int16_t satI16(int64_t v) {
    return v < -32768 ? int16_t(-32768) : v > 32767 ? int16_t(32767) : static_cast<int16_t>(v);
}

// Rounded (half-even) store into a 16-bit whole number, wrapping like the original.
inline int16_t roundI16(double d) { return wrapI16(roundToInt(d)); }

// Modulo that never gives a negative result for a positive divisor.
inline int modNonNeg(int a, int m) {
    const int r = a % m;
    return r < 0 ? r + m : r;
}

}  // namespace num
