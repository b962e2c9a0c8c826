// A second-order filter (the usual biquad forms) for shaping noise and tones: low-pass,
// high-pass and band-pass with a centre or corner frequency in hertz and a resonance Q.
// Coefficients may be changed between samples for sweeps.
#pragma once

namespace VZR::Synth {

class VZSynthFilter {
public:
    enum class Kind { kLowPass, kHighPass, kBandPass };

    VZSynthFilter(Kind kind, double frequency, double q, double rate);
    void Set(double frequency, double q);
    double Process(double x);

private:
    Kind m_eKind;
    double m_dRate;
    double m_dB0 = 0.0, m_dB1 = 0.0, m_dB2 = 0.0, m_dA1 = 0.0, m_dA2 = 0.0;
    double m_dX1 = 0.0, m_dX2 = 0.0, m_dY1 = 0.0, m_dY2 = 0.0;
};

}  // namespace VZR::Synth
