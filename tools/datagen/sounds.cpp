/*
 * Builds every game sound effect in code. Each maker fills a buffer of doubles at 22 050 samples
 * per second from oscillators, envelopes, seeded noise and the LowPass and Resonator filters.
 * allSounds then passes each buffer through toWav, which fades, normalises and can saturate it
 * before writing a complete 16-bit mono PCM WAV image in memory. The filters keep state between
 * calls, so each maker builds its own and feeds it one sample at a time, in order. The maker table
 * fixes both the output names and their order.
 */
#include "sounds.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "rng.h"

namespace gen {
namespace {

// Sample rate used by every generator. The WAV header also writes it as the rate, and twice it as
// the byte rate for 16-bit mono.
constexpr int kRate = 22050;
constexpr double kTau = 2 * M_PI;

using Samples = std::vector<double>;

// Length is truncated to whole samples: 0.45 s gives 9922 samples, not 9922.5.
Samples make(double seconds) { return Samples(static_cast<size_t>(seconds * kRate), 0.0); }

// One-pole low-pass with a cutoff that may change per sample.
struct LowPass {
    // Filter memory carried from one call to the next. One instance must serve exactly one signal
    // stream, or two streams would bleed into each other.
    double y = 0;
    double operator()(double x, double cutoffHz) {
        // The coefficient is recomputed on every call, so the cutoff may sweep. At 2600 Hz, a = 1
        // - exp(-0.741) ≈ 0.52, so each sample moves the output about half way to the input.
        const double a = 1 - std::exp(-kTau * cutoffHz / kRate);
        y += a * (x - y);
        return y;
    }
};

// Two-pole resonator (band-pass) at a fixed frequency.
struct Resonator {
    double b1, b2, y1 = 0, y2 = 0, gain;
    Resonator(double hz, double decaySeconds) {
        // Pole radius from the ring time. For a 0.01 s decay, r = exp(-1/220.5) ≈ 0.9955.
        const double r = std::exp(-1.0 / (decaySeconds * kRate));
        b1 = 2 * r * std::cos(kTau * hz / kRate);
        b2 = -r * r;
        // Input gain is 1 - r, which is tiny (about 0.0045 in the 0.01 s case). Callers therefore
        // multiply the output by 6 to 20 to bring it back to a usable level.
        gain = 1 - r;
    }
    double operator()(double x) {
        const double y = gain * x + b1 * y1 + b2 * y2;
        y2 = y1;
        y1 = y;
        return y;
    }
};

// Linear rise from 0 to 1 over `attack` seconds, then exponential fall with time constant `decay`,
// continuous at t = attack. `attack` must be above zero.
double env(double t, double attack, double decay) {
    if (t < attack) return t / attack;
    return std::exp(-(t - attack) / decay);
}

// `drive` above 1 compresses the loud start of a noisy sound so its body is heard.
std::vector<uint8_t> toWav(Samples s, double drive = 1.0) {
    // Fade the ends so no sound starts or stops with a click, then normalise.
    const size_t fade = std::min<size_t>(s.size() / 4, kRate / 200);
    // The fade is min(a quarter of the clip, 110 samples), about 5 ms. A 0.06 s clip (1323
    // samples) gets 110-sample ramps at both ends. When the fade is zero the loop does not run, so
    // nothing is divided by zero.
    for (size_t i = 0; i < fade; ++i) {
        s[i] *= static_cast<double>(i) / fade;
        s[s.size() - 1 - i] *= static_cast<double>(i) / fade;
    }
    // Starting just above zero keeps the later divisions finite for an all-silent buffer.
    double peak = 1e-9;
    for (double v : s) peak = std::max(peak, std::abs(v));
    if (drive > 1.0) {
        // Samples are first normalised to the peak, so drive acts relative to loudness. With drive
        // 3, the peak becomes tanh(3) ≈ 0.995 while a sample at 0.3 of the peak becomes tanh(0.9)
        // ≈ 0.72, which lifts the tail relative to the attack.
        for (double& v : s) v = std::tanh(drive * v / peak);
        peak = 1e-9;
        for (double v : s) peak = std::max(peak, std::abs(v));
    }
    // Normalises to 0.85 of full scale to leave headroom.
    const double scale = 0.85 / peak;
    std::vector<uint8_t> w;
    // The lambdas append little-endian fields, the byte order the WAV format requires.
    auto u32 = [&](uint32_t v) { for (int i = 0; i < 4; ++i) w.push_back(static_cast<uint8_t>(v >> (8 * i))); };
    auto u16 = [&](uint16_t v) { w.push_back(static_cast<uint8_t>(v)); w.push_back(static_cast<uint8_t>(v >> 8)); };
    auto tag = [&](const char* t) { for (int i = 0; i < 4; ++i) w.push_back(static_cast<uint8_t>(t[i])); };
    const uint32_t dataBytes = static_cast<uint32_t>(s.size() * 2);
    // RIFF size is the 36 bytes of header after this field plus the data, i.e. file length minus
    // 8.
    tag("RIFF"); u32(36 + dataBytes); tag("WAVE");
    // fmt chunk: 16 bytes long, format 1 (PCM), 1 channel, sample rate, byte rate, block align 2,
    // and 16 bits per sample.
    tag("fmt "); u32(16); u16(1); u16(1); u32(kRate); u32(kRate * 2); u16(2); u16(16);
    tag("data"); u32(dataBytes);
    for (double v : s) {
        // Each sample is clamped to ±1 and rounded to ±32767, then stored through int16 so
        // negative values become their two's-complement bit pattern.
        const long q = std::lround(std::clamp(v * scale, -1.0, 1.0) * 32767.0);
        u16(static_cast<uint16_t>(static_cast<int16_t>(q)));
    }
    return w;
}

// A tone whose frequency follows f(t); returns its phase-accumulated samples.
template <class F, class W> Samples tone(double seconds, F freq, W wave) {
    Samples s = make(seconds);
    double ph = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        // The phase is accumulated, so a frequency that changes over time stays continuous with no
        // jumps in the waveform. `wave` receives both the phase and the time.
        ph += kTau * freq(t) / kRate;
        s[i] = wave(ph, t);
    }
    return s;
}

// Phase stays positive here, so fmod gives 0..1 and the ramp runs from -1 to 1.
double saw(double ph) { return std::fmod(ph / kTau, 1.0) * 2 - 1; }
// Larger k pushes tanh(k·sin) toward a square wave; k = 3 is the default.
double softSquare(double ph, double k = 3) { return std::tanh(k * std::sin(ph)); }

Samples beamDefault() {
    Rng rng(11);
    // Pitch falls from 1900 Hz toward 400 Hz. By the end at 0.45 s, 1500·e^-4.05 adds only about
    // 26 Hz.
    Samples s = tone(0.45, [](double t) { return 400 + 1500 * std::exp(-t * 9); },
                     [](double ph, double) { return softSquare(ph, 2.5) * 0.7 + 0.3 * std::sin(2 * ph); });
    for (size_t i = 0; i < s.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        // Adds light noise, then applies a 5 ms attack and a 0.16 s decay.
        s[i] = (s[i] + 0.08 * rng.range(-1, 1)) * env(t, 0.005, 0.16);
    }
    return s;
}

Samples beamPhase() {
    // A 610 Hz saw with ±25 Hz vibrato at 6 Hz. A 90 Hz tremolo swings the level between 0.2 and
    // 1.0.
    Samples s = tone(0.65, [](double t) { return 610 + 25 * std::sin(kTau * 6 * t); },
                     [](double ph, double t) { return saw(ph) * (0.6 + 0.4 * std::sin(kTau * 90 * t)); });
    LowPass lp;
    for (size_t i = 0; i < s.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        // 20 ms linear rise, flat until 0.45 s, then an exponential tail with a 60 ms time
        // constant for the last 0.2 s.
        const double e = std::min(1.0, t / 0.02) * (t > 0.45 ? std::exp(-(t - 0.45) / 0.06) : 1.0);
        s[i] = lp(s[i], 2600) * e;
    }
    return s;
}

Samples beamDisruptor() {
    Rng rng(12);
    Samples s = make(0.55);
    LowPass lp;
    for (size_t i = 0; i < s.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        // Restarts a short chirp every 45 ms, about 12 chirps in 0.55 s. Each chirp sweeps from
        // about 1560 Hz down toward 260 Hz.
        const double local = std::fmod(t, 0.045);
        const double f = 1300 * std::exp(-local * 30) + 260;
        const double chirp = std::sin(kTau * f * local);
        // Filtered noise under the chirps. It shares the overall envelope but has no per-chirp
        // decay.
        const double crackle = lp(rng.range(-1, 1), 3000);
        s[i] = (0.7 * chirp * std::exp(-local * 40) + 0.5 * crackle) * env(t, 0.003, 0.22);
    }
    return s;
}

Samples beamPulse() {
    Samples s = make(0.40);
    for (size_t i = 0; i < s.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        // 110 ms pulse cycles. The gate at 0.33 s keeps exactly three pulses and silences the
        // fourth.
        const double local = std::fmod(t, 0.11);
        const double f = 700 + 900 * std::exp(-local * 28);
        s[i] = softSquare(kTau * f * local, 1.8) * std::exp(-local * 26) * (t < 0.33 ? 1.0 : 0.0);
    }
    return s;
}

Samples beamIon() {
    Rng rng(13);
    Samples s = make(0.75);
    LowPass lp;
    double ph1 = 0, ph2 = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        ph1 += kTau * 180 / kRate;
        // A second tone glides linearly from 900 Hz at the start to 1600 Hz at 0.75 s, over a 180
        // Hz buzz.
        ph2 += kTau * (900 + 700 * t / 0.75) / kRate;
        // A random spike on about 0.4% of samples, roughly 88 per second, scaled by 6 and smoothed
        // into crackle.
        const double crack = rng.chance(0.004) ? rng.range(-1, 1) : 0;
        s[i] = (0.6 * softSquare(ph1, 4) + 0.35 * std::sin(ph2) + lp(crack * 6, 2500)) * env(t, 0.03, 0.3);
    }
    return s;
}

Samples torpDefault() {
    Rng rng(21);
    Samples s = make(0.8);
    LowPass lp, lp2;
    for (size_t i = 0; i < s.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        // Noise cutoff rises from 300 Hz to 2500 Hz at 0.4 s and falls back to 300 Hz at 0.8 s.
        const double cutoff = 300 + 2200 * std::sin(M_PI * std::min(1.0, t / 0.8));
        // Two one-pole stages in series roll off harder than one.
        const double whoosh = lp2(lp(rng.range(-1, 1), cutoff), cutoff);
        // Low thump whose pitch drops from 130 Hz to 70 Hz.
        const double thump = std::sin(kTau * (70 + 60 * std::exp(-t * 20)) * t) * std::exp(-t * 14);
        s[i] = 1.6 * whoosh * env(t, 0.05, 0.3) + 0.8 * thump;
    }
    return s;
}

Samples torpGraviton() {
    Samples s = make(0.9);
    double ph = 0, ph2 = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        // Bass phase falls from 140 Hz to 60 Hz. A half-frequency partial is added below it.
        ph += kTau * (60 + 80 * std::exp(-t * 4)) / kRate;
        // Upper tone rises from 380 Hz to 900 Hz, pulsed by a 7 Hz tremolo.
        ph2 += kTau * (380 + 520 * t / 0.9) / kRate;
        s[i] = (std::sin(ph) + 0.5 * std::sin(0.5 * ph) + 0.25 * std::sin(ph2) * (0.5 + 0.5 * std::sin(kTau * 7 * t))) *
               env(t, 0.02, 0.35);
    }
    return s;
}

Samples torpMissile() {
    Rng rng(22);
    Samples s = make(0.8);
    LowPass lp;
    // Resonator with a 10 ms ring at 1800 Hz, turning white noise into a narrow hiss.
    Resonator band(1800, 0.01);
    for (size_t i = 0; i < s.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        // Short noisy pop that falls to e^-3 within 50 ms.
        const double pop = std::exp(-t * 60) * rng.range(-1, 1);
        const double hiss = band(rng.range(-1, 1)) * 8 * env(t, 0.03, 0.35);
        const double tonal = std::sin(kTau * (280 + 240 * t) * t) * 0.25 * env(t, 0.05, 0.4);
        s[i] = lp(pop, 1500) * 2 + hiss + tonal;
    }
    return s;
}

Samples torpPlasma() {
    Rng rng(23);
    Samples s = make(1.0);
    LowPass lp;
    double ph = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        // Frequency-modulation depth grows from 120 Hz to 320 Hz over the clip, at a 37 Hz rate.
        const double mod = std::sin(kTau * 37 * t) * (120 + 200 * t);
        ph += kTau * (260 + mod) / kRate;
        // Bubbling noise whose cutoff wobbles between 200 Hz and 1000 Hz at 11 Hz.
        const double bubble = lp(rng.range(-1, 1), 600 + 400 * std::sin(kTau * 11 * t));
        s[i] = (0.7 * std::sin(ph) + 0.2 * std::sin(2.01 * ph) + 1.2 * bubble) * env(t, 0.04, 0.45);
    }
    return s;
}

Samples buttonDefault() {
    Samples s = make(0.08);
    for (size_t i = 0; i < s.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        // By the end at 0.08 s the decay e^-4.8 is under 1%.
        s[i] = (std::sin(kTau * 1000 * t) + 0.3 * std::sin(kTau * 2000 * t)) * std::exp(-t * 60);
    }
    return s;
}

Samples buttonChirp() {
    Samples s = make(0.13);
    for (size_t i = 0; i < s.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        // Two notes: 880 Hz for the first 55 ms, then 1320 Hz. `local` restarts at the switch so
        // each note gets its own 4 ms rise and decay.
        const double f = t < 0.055 ? 880 : 1320;
        const double local = t < 0.055 ? t : t - 0.055;
        s[i] = std::sin(kTau * f * t) * std::min(1.0, local / 0.004) * std::exp(-local * 30);
    }
    return s;
}

Samples buttonClick() {
    Rng rng(31);
    Samples s = make(0.06);
    Resonator r(2600, 0.012);
    for (size_t i = 0; i < s.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        // Noise burst with a 5 ms time constant rung through a 2600 Hz resonator, scaled by 20 for
        // the resonator's low gain. A faint 520 Hz tick sits under it.
        s[i] = r(rng.range(-1, 1) * std::exp(-t * 200)) * 20 + 0.2 * std::sin(kTau * 520 * t) * std::exp(-t * 80);
    }
    return s;
}

Samples metalHit(uint64_t seed, double seconds, double thudHz, std::initializer_list<double> partials) {
    Rng rng(seed);
    Samples s = make(seconds);
    std::vector<Resonator> rs;
    double k = 0.25;
    // Each further partial rings 15% shorter: 0.25 s, 0.2125 s, 0.18 s, 0.15 s, and so on.
    for (double p : partials) { rs.emplace_back(p, k); k *= 0.85; }
    LowPass lp;
    for (size_t i = 0; i < s.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        // The same decaying noise burst strikes every resonator and also feeds the low-passed
        // thump.
        const double burst = rng.range(-1, 1) * std::exp(-t * 25);
        double ring = 0;
        for (auto& r : rs) ring += r(burst);
        const double thud = std::sin(kTau * thudHz * t) * std::exp(-t * 12);
        s[i] = 6 * ring + 0.9 * lp(burst, 1200) + 0.8 * thud;
    }
    return s;
}

// Fixed seeds keep each maker's noise draws independent of the others.
Samples damagedDefault() { return metalHit(41, 0.6, 70, {340, 517, 853, 1210}); }

Samples damagedHull() {
    Samples s = metalHit(42, 0.75, 52, {190, 287, 461, 733});
    Rng rng(43);
    LowPass lp;
    for (size_t i = 0; i < s.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        // Low rumble throbbing at 23 Hz, with an 80 ms rise, laid over the metal hit.
        const double rattle = lp(rng.range(-1, 1), 900) * (0.5 + 0.5 * std::sin(kTau * 23 * t)) * env(t, 0.08, 0.2);
        s[i] += 1.2 * rattle;
    }
    return s;
}

Samples damagedSparks() {
    Rng rng(44);
    Samples s = make(0.6);
    LowPass lp;
    double spark = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        // The chance of a new spark falls as e^-3t, so sparks crowd the start.
        if (rng.chance(0.0025 * std::exp(-t * 3))) spark = rng.range(0.5, 1.0);
        // Each spark's level decays by 0.5% per sample, a time constant of about 200 samples (9
        // ms).
        spark *= 0.995;
        const double crackle = rng.range(-1, 1) * spark;
        const double buzz = softSquare(kTau * 120 * t, 5) * 0.25 * env(t, 0.01, 0.25);
        // Crackle minus its own low-pass keeps only the crackle above about 500 Hz.
        s[i] = crackle - lp(crackle, 500) + buzz + 0.6 * std::exp(-t * 30) * rng.range(-1, 1);
    }
    return s;
}

Samples blast(uint64_t seed, double seconds, double decay, double bright, int aftershocks) {
    Rng rng(seed);
    Samples s = make(seconds);
    LowPass lp1, lp2, lpc;
    std::vector<double> shocks;
    // Aftershock times fall between 0.15 s and 55% of the clip.
    for (int i = 0; i < aftershocks; ++i) shocks.push_back(rng.range(0.15, seconds * 0.55));
    for (size_t i = 0; i < s.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        double amp = env(t, 0.004, decay);
        for (double at : shocks)
            if (t > at) amp += 0.5 * std::exp(-(t - at) / (decay * 0.5)) * std::min(1.0, (t - at) / 0.01);
        // Rumble brightness starts at 120 + bright Hz and settles toward 120 Hz.
        const double cutoff = 120 + bright * std::exp(-t * 3);
        const double n = rng.range(-1, 1);
        const double rumble = lp2(lp1(n, cutoff), cutoff);
        // The same noise sample drives both the rumble and the 5 kHz crack. The crack fades within
        // a few tens of milliseconds.
        const double crack = lpc(n, 5000) * std::exp(-t * 40);
        const double sub = std::sin(kTau * (38 + 30 * std::exp(-t * 5)) * t) * env(t, 0.01, decay * 0.7);
        s[i] = 3.5 * rumble * amp + 0.8 * crack + 0.5 * sub;
    }
    return s;
}

}  // namespace

std::vector<Sound> allSounds() {
    const std::vector<std::pair<std::string, std::function<Samples()>>> makers = {
        {"Beam_Default", beamDefault},
        {"Beam_Phase", beamPhase},
        {"Beam_Disruptor", beamDisruptor},
        {"Beam_Pulse", beamPulse},
        {"Beam_Ion", beamIon},
        {"Torp_Default", torpDefault},
        {"Torp_Graviton", torpGraviton},
        {"Torp_Missile", torpMissile},
        {"Torp_Plasma", torpPlasma},
        {"Button_Default", buttonDefault},
        {"Button_Chirp", buttonChirp},
        {"Button_Click", buttonClick},
        {"Damaged_Default", damagedDefault},
        {"Damaged_Hull", damagedHull},
        {"Damaged_Sparks", damagedSparks},
        {"Destroyed_Default", [] { return blast(51, 1.6, 0.45, 2200, 1); }},
        {"Destroyed_Large", [] { return blast(52, 2.3, 0.7, 1800, 3); }},
        {"Destroyed_Small", [] { return blast(53, 1.0, 0.25, 3200, 0); }},
    };
    std::vector<Sound> out;
    for (const auto& [name, make] : makers) {
        // rfind with position 0 acts as a starts-with test. Damaged and destroyed sounds get drive
        // 3 so their loud onset is compressed.
        const bool noisy = name.rfind("Damaged_", 0) == 0 || name.rfind("Destroyed_", 0) == 0;
        out.push_back({name, toWav(make(), noisy ? 3.0 : 1.0)});
    }
    return out;
}

}  // namespace gen
