/*
 * Stores sound as interleaved float samples and turns it into a 16-bit WAV image. Recipes add into
 * the buffer, where sums may go beyond full scale, then fade or loop it and scale it to a chosen
 * peak. Clipping happens only in ToWave16, so Normalise should run before that and after any step
 * that changes the peak. WriteWave16 writes the same bytes that ToWave16 returns.
 */
#include "tools/vzsynth/VZSynthSignal.h"

#include <algorithm>
#include <cmath>

#include "platform/VZPlatformFiles.h"

namespace VZR::Synth {

namespace {

// WAV fields are little-endian whatever the host's order: 0x12345678 goes out as 78 56 34 12.
void PutDword(std::vector<uint8_t>& out, uint32_t value)
{
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

void PutWord(std::vector<uint8_t>& out, uint16_t value)
{
    out.push_back(static_cast<uint8_t>(value));
    out.push_back(static_cast<uint8_t>(value >> 8));
}

void PutTag(std::vector<uint8_t>& out, const char* tag)
{
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(tag[i]));
}

}  // namespace

// The length is cut to whole frames before multiplying by the channels, so no frame is left partly
// filled.
VZSynthSignal::VZSynthSignal(int rate, int channels, double seconds)
    : m_iRate(rate), m_iChannels(channels), m_xSamples(static_cast<size_t>(seconds * rate) * channels, 0.0f)
{
}

void VZSynthSignal::Add(long frame, int channel, double value)
{
    // Dropping these frames lets a gesture's tail run past the end without a check of its own.
    if (frame < 0 || static_cast<size_t>(frame) >= GetFrames()) return;
    m_xSamples[static_cast<size_t>(frame) * m_iChannels + channel] += static_cast<float>(value);
}

void VZSynthSignal::AddAll(long frame, double value)
{
    for (int c = 0; c < m_iChannels; ++c) Add(frame, c, value);
}

void VZSynthSignal::Scale(double gain)
{
    for (float& s : m_xSamples) s = static_cast<float>(s * gain);
}

void VZSynthSignal::Normalise(double peak)
{
    float largest = 0.0f;
    for (float s : m_xSamples) largest = std::max(largest, std::fabs(s));
    if (largest > 0.0f) Scale(peak / largest);
}

void VZSynthSignal::FadeEdges(double seconds)
{
    // Capped at half the signal so the two fades can't overlap. A zero count skips the loop, and
    // with it the division by frames.
    const size_t frames = std::min(GetFrames() / 2, static_cast<size_t>(seconds * m_iRate));
    for (size_t i = 0; i < frames; ++i) {
        const float gain = static_cast<float>(i) / static_cast<float>(frames);
        for (int c = 0; c < m_iChannels; ++c) {
            m_xSamples[i * m_iChannels + c] *= gain;
            m_xSamples[(GetFrames() - 1 - i) * m_iChannels + c] *= gain;
        }
    }
}

void VZSynthSignal::MakeLoop(double crossfadeSeconds)
{
    // With at most half the signal blended, kept is never less than fade, so the tail is read
    // before anything could overwrite it.
    const size_t fade = std::min(GetFrames() / 2, static_cast<size_t>(crossfadeSeconds * m_iRate));
    const size_t kept = GetFrames() - fade;
    for (size_t i = 0; i < fade; ++i) {
        // Equal-power blend of the tail (fading out) into the head (fading in).
        const double t = static_cast<double>(i) / static_cast<double>(fade);
        const double in = std::sin(t * M_PI / 2.0);
        const double out = std::cos(t * M_PI / 2.0);
        for (int c = 0; c < m_iChannels; ++c) {
            float& head = m_xSamples[i * m_iChannels + c];
            // At i = 0 the head takes the tail sample alone. With 100 frames and a fade of 10,
            // frame 0 becomes old frame 90, which is what followed frame 89, the new last frame.
            head = static_cast<float>(head * in + m_xSamples[(kept + i) * m_iChannels + c] * out);
        }
    }
    m_xSamples.resize(kept * m_iChannels);
}

std::vector<uint8_t> VZSynthSignal::ToWave16() const
{
    const uint32_t dataBytes = static_cast<uint32_t>(m_xSamples.size() * 2);
    const uint16_t align = static_cast<uint16_t>(m_iChannels * 2);
    std::vector<uint8_t> out;
    out.reserve(44 + dataBytes);
    PutTag(out, "RIFF");
    // Counts the bytes after this field: 4 for WAVE, 24 for the format chunk, 8 for the data
    // header, then the samples.
    PutDword(out, 36 + dataBytes);
    PutTag(out, "WAVE");
    PutTag(out, "fmt ");
    PutDword(out, 16);
    PutWord(out, 1);
    PutWord(out, static_cast<uint16_t>(m_iChannels));
    PutDword(out, static_cast<uint32_t>(m_iRate));
    PutDword(out, static_cast<uint32_t>(m_iRate) * align);
    PutWord(out, align);
    PutWord(out, 16);
    PutTag(out, "data");
    PutDword(out, dataBytes);
    for (float s : m_xSamples) {
        // Clamping makes a sample beyond full scale flatten at the limit; without it the narrowing
        // to 16 bits would wrap round to the other sign.
        const long value = std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f);
        PutWord(out, static_cast<uint16_t>(static_cast<int16_t>(value)));
    }
    return out;
}

bool VZSynthSignal::WriteWave16(const std::string& nativePath) const
{
    const std::vector<uint8_t> image = ToWave16();
    return Platform::WriteFileAtomicNative(nativePath, image.data(), image.size());
}

}  // namespace VZR::Synth
