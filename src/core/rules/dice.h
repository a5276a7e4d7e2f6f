#pragma once
// The one random source of the game. Every draw goes through Dice::fnRandom;
// the order of draws is part of the game's behaviour.
#include <cstdint>
#include <vector>

// A test double: returns scripted results and records every n asked for.
class IRandomScript {
public:
    virtual ~IRandomScript() = default;
    virtual double next(double n) = 0;
};

class Dice {
public:
    explicit Dice(uint64_t seed = 0x9E3779B97F4A7C15ull) { seed_(seed); }

    void seed(uint64_t s) { seed_(s); }

    // A whole number 0..n: the integer part of (n + 1) * r, r uniform in [0, 1)
    // at float precision (24 random bits, so r is never 1.0).
    double fnRandom(double n) {
        if (script_) return script_->next(n);
        ++draws_;
        return drawAt(s0_ += s1_, n);
    }

    // The value fnRandom(n) gives at stream position `pos` (the state after
    // the draw). For code that runs a copy of the stream in local variables.
    static double drawAt(uint64_t pos, double n) {
        // r = 24 random bits / 2^24, exact in float and in double alike.
        const double r = static_cast<double>(static_cast<uint32_t>(mix64(pos) >> 40)) * (1.0 / 16777216.0);
        return static_cast<double>(static_cast<int64_t>((n + 1.0) * r));
    }
    // The increment between two stream positions.
    uint64_t streamStep() const { return s1_; }
    uint64_t streamPosition() const { return s0_; }

    // d10 and d100 as the rules roll them.
    int d10() { return static_cast<int>(fnRandom(9)) + 1; }
    int d100() { return static_cast<int>(fnRandom(99)) + 1; }

    void setScript(IRandomScript* s) { script_ = s; }
    IRandomScript* script() const { return script_; }
    uint64_t draws() const { return draws_; }

    // Moves the generator on by n draws in constant time: the state is then
    // exactly what n unscripted calls of fnRandom would have left.
    void discard(uint64_t n) {
        s0_ += n * s1_;
        draws_ += n;
    }

    // Generator state, for tests that compare two runs draw for draw.
    // s0 is the position in the stream, s1 the stream's odd increment.
    struct State {
        uint64_t s0, s1, draws;
        bool operator==(const State&) const = default;
    };
    State state() const { return {s0_, s1_, draws_}; }
    void setState(const State& st) { s0_ = st.s0; s1_ = st.s1; draws_ = st.draws; }

private:
    // A counter-based generator (SplitMix64 output mixing over a Weyl sequence):
    // every draw is a pure function of its position in the stream, so the
    // computer's movement search can split its draws between threads and
    // still consume them in exactly the sequential order.
    static uint64_t mix64(uint64_t z) {
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    void seed_(uint64_t s) {
        s0_ = mix64(s);
        // An odd increment with enough bit changes to mix well.
        uint64_t gamma = mix64(s + 0x9E3779B97F4A7C15ull) | 1u;
        if (__builtin_popcountll(gamma ^ (gamma >> 1)) < 24) gamma ^= 0xAAAAAAAAAAAAAAAAull;
        s1_ = gamma;
        draws_ = 0;
    }

    uint64_t s0_ = 0, s1_ = 0, draws_ = 0;
    IRandomScript* script_ = nullptr;
};
