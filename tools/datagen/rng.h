#pragma once
// Deterministic random numbers and value noise for the data generator. Nothing
// here depends on the standard library's distributions, so every build of the
// data draws the same numbers on every platform.
#include <cmath>
#include <cstdint>

namespace gen {

class Rng {
public:
    explicit Rng(uint64_t seed) : s_(seed) {}
    uint64_t next() {  // splitmix64
        uint64_t z = (s_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // Uniform in [0, 1).
    double uniform() { return static_cast<double>(next() >> 11) * (1.0 / 9007199254740992.0); }
    double range(double lo, double hi) { return lo + (hi - lo) * uniform(); }
    int below(int n) { return n <= 0 ? 0 : static_cast<int>(next() % static_cast<uint64_t>(n)); }
    bool chance(double p) { return uniform() < p; }
    // Roughly normal, mean 0, deviation 1 (sum of uniforms).
    double gauss() { double s = 0; for (int i = 0; i < 6; ++i) s += uniform(); return (s - 3.0) * 1.41421356; }

private:
    uint64_t s_;
};

inline uint32_t hash3(int32_t x, int32_t y, uint32_t seed) {
    uint32_t h = seed * 0x27D4EB2Du ^ static_cast<uint32_t>(x) * 0x85EBCA6Bu ^ static_cast<uint32_t>(y) * 0xC2B2AE35u;
    h ^= h >> 15; h *= 0x2C1B3C6Du; h ^= h >> 12; h *= 0x297A2D39u; h ^= h >> 15;
    return h;
}

// Smooth value noise in [0, 1], optionally tiling with period (px, py).
inline double valueNoise(double x, double y, uint32_t seed, int px = 0, int py = 0) {
    const double fx = std::floor(x), fy = std::floor(y);
    int x0 = static_cast<int>(fx), y0 = static_cast<int>(fy);
    double tx = x - fx, ty = y - fy;
    tx = tx * tx * tx * (tx * (tx * 6 - 15) + 10);
    ty = ty * ty * ty * (ty * (ty * 6 - 15) + 10);
    auto wrap = [](int v, int p) { return p > 0 ? ((v % p) + p) % p : v; };
    const int x1 = wrap(x0 + 1, px), y1 = wrap(y0 + 1, py);
    x0 = wrap(x0, px); y0 = wrap(y0, py);
    auto v = [&](int a, int b) { return (hash3(a, b, seed) & 0xFFFFFF) / 16777215.0; };
    const double a = v(x0, y0) + (v(x1, y0) - v(x0, y0)) * tx;
    const double b = v(x0, y1) + (v(x1, y1) - v(x0, y1)) * tx;
    return a + (b - a) * ty;
}

// Fractal sum of value noise, normalised to [0, 1].
inline double fbm(double x, double y, uint32_t seed, int octaves, double gain = 0.5, double lacunarity = 2.0) {
    double sum = 0, amp = 1, norm = 0;
    for (int i = 0; i < octaves; ++i) {
        sum += amp * valueNoise(x, y, seed + 101u * static_cast<uint32_t>(i));
        norm += amp;
        amp *= gain;
        x *= lacunarity; y *= lacunarity;
    }
    return sum / norm;
}

// fBm that tiles horizontally with the given period at the first octave.
inline double fbmWrapX(double x, double y, uint32_t seed, int octaves, int period) {
    double sum = 0, amp = 1, norm = 0;
    for (int i = 0; i < octaves; ++i) {
        sum += amp * valueNoise(x, y, seed + 101u * static_cast<uint32_t>(i), period, 0);
        norm += amp;
        amp *= 0.5;
        x *= 2; y *= 2; period *= 2;
    }
    return sum / norm;
}

inline double clamp01(double v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }
inline double smooth(double e0, double e1, double v) { const double t = clamp01((v - e0) / (e1 - e0)); return t * t * (3 - 2 * t); }

}  // namespace gen
