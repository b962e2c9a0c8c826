/*
 * Turns a corner or centre frequency and Q into second-order filter coefficients and runs them one
 * sample at a time, keeping the last two inputs and outputs between calls.
 */
#include "tools/vzsynth/VZSynthFilter.h"

#include <algorithm>
#include <cmath>

namespace VZR::Synth {

VZSynthFilter::VZSynthFilter(Kind kind, double frequency, double q, double rate) : m_eKind(kind), m_dRate(rate)
{
    Set(frequency, q);
}

void VZSynthFilter::Set(double frequency, double q)
{
    // At 22050 Hz this caps the frequency at 9922.5 Hz, short of half the rate, where alpha would
    // fall to zero.
    const double f = std::clamp(frequency, 10.0, m_dRate * 0.45);
    const double w = 2.0 * M_PI * f / m_dRate;
    const double alpha = std::sin(w) / (2.0 * std::max(q, 0.05));
    const double c = std::cos(w);
    const double a0 = 1.0 + alpha;
    double b0 = 0.0;
    double b1 = 0.0;
    double b2 = 0.0;
    switch (m_eKind) {
    case Kind::kLowPass:
        b0 = (1.0 - c) / 2.0;
        b1 = 1.0 - c;
        b2 = b0;
        break;
    case Kind::kHighPass:
        b0 = (1.0 + c) / 2.0;
        b1 = -(1.0 + c);
        b2 = b0;
        break;
    case Kind::kBandPass:
        b0 = alpha;
        b1 = 0.0;
        b2 = -alpha;
        break;
    }
    // Dividing by a0 here spares Process a division. The sample history is left alone, so a sweep
    // carries on from the same state.
    m_dB0 = b0 / a0;
    m_dB1 = b1 / a0;
    m_dB2 = b2 / a0;
    m_dA1 = -2.0 * c / a0;
    m_dA2 = (1.0 - alpha) / a0;
}

double VZSynthFilter::Process(double x)
{
    const double y = m_dB0 * x + m_dB1 * m_dX1 + m_dB2 * m_dX2 - m_dA1 * m_dY1 - m_dA2 * m_dY2;
    m_dX2 = m_dX1;
    m_dX1 = x;
    m_dY2 = m_dY1;
    m_dY1 = y;
    return y;
}

}  // namespace VZR::Synth
