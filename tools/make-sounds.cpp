// Synthesises the sound bank: one WAV per lexical-class name, each a note at
// its class's pitch in melody/ClassPitch.h (the pitches a MIDI export uses).
// Rerun it after changing a voice:
//
//   build/partsong-make-sounds resources/sounds
//
// The output is the same bytes on every run: no clock, no unseeded noise.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

#include "audio/WavWriter.h"
#include "melody/ClassPitch.h"

namespace {

using partsong::WavFormat;

constexpr int kRate = 44100;
constexpr double kTwoPi = 2.0 * std::numbers::pi;

// Loudness: the RMS of the sounding part, the span from the onset to the last
// sample within 20 dB of the peak. A decaying note is judged by that span and
// not by its quiet tail; a tick by its few milliseconds, so it stays soft to
// the ear at the same figure.
constexpr double kTargetRmsDb = -20.0;
constexpr double kSoundingRangeDb = 20.0;
// Overlapping notes add up; a single one keeps this much headroom at least.
constexpr double kMaxPeak = 0.5;

// A fade this long ends every note at zero, so no sound clicks when it stops.
constexpr double kFadeSeconds = 0.03;

struct Partial {
    double ratio;      // of the note's frequency
    double amplitude;  // at the onset, before normalising
    double decay;      // time constant of its exponential decay, seconds
};

enum class Kind { Additive, FmTine, NoiseTick };

struct Voice {
    const char* name;
    const char* timbre;
    Kind kind;
    std::vector<Partial> partials;
    double attack;     // seconds of raised-cosine onset
    double duration;   // seconds, fade included
    double glide = 0;  // semitones below the note that the pitch starts from
};

// Content words sit in the middle octave with bright, struck timbres;
// function words are rounder sine tones around them; the two non-words stay
// out of the way: a tick and a low note.
const std::vector<Voice>& voices() {
    static const std::vector<Voice> all = {
        {"Noun",
         "marimba: struck bar, partials 1:4:10",
         Kind::Additive,
         {{1, 1.0, 0.18}, {4, 0.30, 0.04}, {10, 0.08, 0.012}},
         0.0015,
         0.55},
        {"Verb", "plucked string: 10 harmonics, upper ones die first", Kind::Additive, {}, 0.001, 0.55},
        {"Adjective",
         "glockenspiel: bell-like bar partials 1, 2.76, 5.40, 8.93",
         Kind::Additive,
         {{1, 1.0, 0.20}, {2.756, 0.35, 0.08}, {5.404, 0.15, 0.03}, {8.933, 0.06, 0.015}},
         0.001,
         0.55},
        {"Adverb", "electric piano: FM tine, bright onset mellowing", Kind::FmTine, {{1, 1.0, 0.17}}, 0.002, 0.55},
        {"Pronoun", "soft sine with a touch of octave", Kind::Additive, {{1, 1.0, 0.09}, {2, 0.12, 0.05}}, 0.006, 0.4},
        {"Determiner",
         "soft hollow tone (sine and a little 3rd harmonic)",
         Kind::Additive,
         {{1, 1.0, 0.08}, {3, 0.10, 0.04}},
         0.008,
         0.35},
        {"Particle", "short high sine blip", Kind::Additive, {{1, 1.0, 0.035}}, 0.002, 0.18},
        {"Preposition",
         "soft round tone (sine and a little octave)",
         Kind::Additive,
         {{1, 1.0, 0.08}, {2, 0.20, 0.04}},
         0.008,
         0.35},
        {"Number", "wood-block tock: short, hollow", Kind::Additive, {{1, 1.0, 0.045}, {3, 0.20, 0.015}}, 0.001, 0.22},
        {"Conjunction", "plain sine, slow rounded onset", Kind::Additive, {{1, 1.0, 0.1}}, 0.010, 0.4},
        {"Interjection",
         "bright ping sliding up from D6",
         Kind::Additive,
         {{1, 1.0, 0.12}, {2, 0.25, 0.05}},
         0.002,
         0.45,
         2.0},
        {"Classifier",
         "soft warm tone (sine, octave, twelfth)",
         Kind::Additive,
         {{1, 1.0, 0.08}, {2, 0.25, 0.05}, {3, 0.08, 0.03}},
         0.008,
         0.35},
        {"Idiom",
         "soft chime: two partials, octave apart",
         Kind::Additive,
         {{1, 1.0, 0.12}, {2, 0.20, 0.05}},
         0.003,
         0.45},
        {"OtherWord", "muted thump: short, dark", Kind::Additive, {{1, 1.0, 0.05}, {2, 0.30, 0.025}}, 0.004, 0.25},
        {"Whitespace", "tick: 5 ms of band-passed noise", Kind::NoiseTick, {}, 0, 0.005},
        {"ParagraphBreak",
         "soft low note (sine, octave, twelfth)",
         Kind::Additive,
         {{1, 1.0, 0.16}, {2, 0.30, 0.08}, {3, 0.10, 0.05}},
         0.020,
         0.55},
    };
    return all;
}

double frequencyOf(int midi) { return 440.0 * std::pow(2.0, (midi - 69) / 12.0); }

// The voice's pitch; the noise tick has none.
std::optional<int> keyOf(const Voice& voice) { return partsong::pitchOf(voice.name); }

// A plucked string's spectrum: 1/n^1.5, shaped by where it is plucked (a
// fifth of the way along), higher harmonics decaying faster.
std::vector<Partial> pluckedString() {
    std::vector<Partial> partials;
    for (int n = 1; n <= 10; ++n) {
        const double shape = std::abs(std::sin(n * std::numbers::pi * 0.2)) / std::pow(n, 1.5);
        partials.push_back({double(n), shape, 0.18 / std::pow(n, 0.8)});
    }
    return partials;
}

std::size_t framesOf(double seconds) { return static_cast<std::size_t>(std::lround(seconds * kRate)); }

double onsetEnvelope(double t, double attack) {
    if (t >= attack) return 1.0;
    return 0.5 * (1.0 - std::cos(std::numbers::pi * t / attack));
}

std::vector<double> additive(const Voice& voice, const std::vector<Partial>& partials) {
    const double f0 = frequencyOf(keyOf(voice).value());
    std::vector<double> out(framesOf(voice.duration));
    std::vector<double> phase(partials.size(), 0.0);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = double(i) / kRate;
        // The slide settles exponentially within some 40 ms.
        const double pitch = f0 * std::pow(2.0, -voice.glide / 12.0 * std::exp(-t / 0.012));
        double sum = 0;
        for (std::size_t p = 0; p < partials.size(); ++p) {
            sum += partials[p].amplitude * std::exp(-t / partials[p].decay) * std::sin(phase[p]);
            phase[p] += kTwoPi * pitch * partials[p].ratio / kRate;
        }
        out[i] = sum * onsetEnvelope(t, voice.attack);
    }
    return out;
}

// Two-operator FM at 1:1: the modulation index falls quickly, so the onset is
// bright and the tail nearly a sine.
std::vector<double> fmTine(const Voice& voice) {
    const double f = frequencyOf(keyOf(voice).value());
    const double decay = voice.partials.front().decay;
    std::vector<double> out(framesOf(voice.duration));
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = double(i) / kRate;
        const double index = 1.6 * std::exp(-t / 0.05) + 0.15;
        const double carrier = kTwoPi * f * t + index * std::sin(kTwoPi * f * t);
        out[i] = std::sin(carrier) * std::exp(-t / decay) * onsetEnvelope(t, voice.attack);
    }
    return out;
}

// Noise from a fixed seed through a one-pole high-pass and low-pass (a band
// around 2 to 6 kHz), under a Hann window: a tick, not a note.
std::vector<double> noiseTick(const Voice& voice) {
    std::uint32_t state = 0x9E3779B9u;
    auto noise = [&state] {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return double(state) / 2147483648.0 - 1.0;
    };
    const double highPass = std::exp(-kTwoPi * 2000.0 / kRate);
    const double lowPass = std::exp(-kTwoPi * 6000.0 / kRate);
    std::vector<double> out(framesOf(voice.duration));
    double previousIn = 0, high = 0, low = 0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double in = noise();
        high = highPass * (high + in - previousIn);
        previousIn = in;
        low = (1.0 - lowPass) * high + lowPass * low;
        const double window = 0.5 * (1.0 - std::cos(kTwoPi * double(i) / double(out.size() - 1)));
        out[i] = low * window;
    }
    return out;
}

void fadeOut(std::vector<double>& sound) {
    const std::size_t fade = std::min(framesOf(kFadeSeconds), sound.size() / 4);
    if (fade < 2) return;
    const std::size_t start = sound.size() - fade;
    for (std::size_t i = 0; i < fade; ++i)
        sound[start + i] *= 0.5 * (1.0 + std::cos(std::numbers::pi * double(i) / double(fade - 1)));
}

double peakOf(const std::vector<double>& sound) {
    double peak = 0;
    for (double x : sound) peak = std::max(peak, std::abs(x));
    return peak;
}

// See kTargetRmsDb.
double soundingRms(const std::vector<double>& sound) {
    const double floor = peakOf(sound) * std::pow(10.0, -kSoundingRangeDb / 20.0);
    std::size_t end = 0;
    for (std::size_t i = 0; i < sound.size(); ++i)
        if (std::abs(sound[i]) >= floor) end = i + 1;
    double energy = 0;
    for (std::size_t i = 0; i < end; ++i) energy += sound[i] * sound[i];
    return end ? std::sqrt(energy / double(end)) : 0.0;
}

double decibels(double amplitude) { return 20.0 * std::log10(amplitude); }

std::vector<double> synthesise(const Voice& voice) {
    std::vector<double> sound;
    switch (voice.kind) {
    case Kind::Additive: sound = additive(voice, voice.partials.empty() ? pluckedString() : voice.partials); break;
    case Kind::FmTine: sound = fmTine(voice); break;
    case Kind::NoiseTick: sound = noiseTick(voice); break;
    }
    fadeOut(sound);
    const double gain = std::pow(10.0, kTargetRmsDb / 20.0) / soundingRms(sound);
    for (double& x : sound) x *= gain;
    return sound;
}

std::vector<std::int16_t> quantise(const std::vector<double>& sound) {
    std::vector<std::int16_t> samples(sound.size());
    for (std::size_t i = 0; i < sound.size(); ++i)
        samples[i] = static_cast<std::int16_t>(std::lround(std::clamp(sound[i], -1.0, 1.0) * 32767.0));
    return samples;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: partsong-make-sounds DIR   (writes DIR/<Class>.wav)\n");
        return 2;
    }
    const std::filesystem::path dir = argv[1];
    std::error_code error;
    std::filesystem::create_directories(dir, error);
    if (error) {
        std::fprintf(stderr, "partsong-make-sounds: cannot create %s: %s\n", dir.c_str(), error.message().c_str());
        return 1;
    }

    std::printf("%-15s %-5s %8s %6s %10s %10s  %s\n", "class", "note", "Hz", "ms", "peak dBFS", "RMS dBFS", "timbre");
    for (const Voice& voice : voices()) {
        const std::vector<double> sound = synthesise(voice);
        if (peakOf(sound) > kMaxPeak) {
            std::fprintf(stderr, "partsong-make-sounds: %s peaks at %.2f, above %.2f: give it a slower onset\n",
                         voice.name, peakOf(sound), kMaxPeak);
            return 1;
        }
        const std::string path = (dir / (std::string(voice.name) + ".wav")).string();
        const std::string failure = partsong::writeWavFile(path, WavFormat{kRate, 1}, quantise(sound));
        if (!failure.empty()) {
            std::fprintf(stderr, "partsong-make-sounds: %s\n", failure.c_str());
            return 1;
        }
        const std::optional<int> key = keyOf(voice);
        std::printf("%-15s %-5s %8.2f %6.0f %10.1f %10.1f  %s\n", voice.name,
                    key ? partsong::noteName(*key).c_str() : "-", key ? frequencyOf(*key) : 0.0,
                    1000.0 * double(sound.size()) / kRate, decibels(peakOf(sound)), decibels(soundingRms(sound)),
                    voice.timbre);
    }
    return 0;
}
