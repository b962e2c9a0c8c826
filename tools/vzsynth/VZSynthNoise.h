// A deterministic noise source for the synthesiser: the same seed gives the same sounds on
// every machine and every build, so generated content does not change between builds.
#pragma once

#include <cstdint>

namespace VZR::Synth {

class VZSynthNoise {
public:
    explicit VZSynthNoise(uint32_t seed) : m_uState(seed * 2654435761u + 1u) {}

    // Uniform in [0, 1).
    double Uniform()
    {
        m_uState = m_uState * 1664525u + 1013904223u;
        return static_cast<double>(m_uState >> 8) / 16777216.0;
    }
    // Uniform in [low, high).
    double Range(double low, double high) { return low + (high - low) * Uniform(); }
    // White noise in [-1, 1).
    double White() { return 2.0 * Uniform() - 1.0; }

private:
    uint32_t m_uState;
};

}  // namespace VZR::Synth
