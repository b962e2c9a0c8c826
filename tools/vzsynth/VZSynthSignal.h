// A sound being synthesised: channels of float samples at a rate, with the few operations the
// recipes share (mixing in at a time, gain, normalising, seamless loops) and the 16-bit PCM
// WAV file image the game reads.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace VZR::Synth {

class VZSynthSignal {
public:
    VZSynthSignal(int rate, int channels, double seconds);

    int GetRate() const { return m_iRate; }
    int GetChannels() const { return m_iChannels; }
    size_t GetFrames() const { return m_xSamples.size() / static_cast<size_t>(m_iChannels); }
    double GetSeconds() const { return static_cast<double>(GetFrames()) / m_iRate; }
    // Sample of a frame and channel; frames outside the signal are ignored by Add.
    float Get(size_t frame, int channel) const { return m_xSamples[frame * m_iChannels + channel]; }
    void Add(long frame, int channel, double value);
    // Adds to every channel.
    void AddAll(long frame, double value);
    long FrameAt(double seconds) const { return static_cast<long>(seconds * m_iRate); }

    void Scale(double gain);
    // Scales so that the largest magnitude is peak (a silent signal stays silent).
    void Normalise(double peak);
    // Short fades at both ends so that nothing clicks.
    void FadeEdges(double seconds);
    // Makes the signal loop seamlessly: its last crossfade seconds are blended into its start
    // and cut off.
    void MakeLoop(double crossfadeSeconds);

    // A RIFF WAVE image, 16-bit PCM.
    std::vector<uint8_t> ToWave16() const;
    bool WriteWave16(const std::string& nativePath) const;

private:
    int m_iRate;
    int m_iChannels;
    std::vector<float> m_xSamples;  // interleaved
};

}  // namespace VZR::Synth
