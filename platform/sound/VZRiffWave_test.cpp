/*
 * Checks the RIFF parser against images built in memory, plus the loader's handling of a missing
 * path. The helpers work in layers: PutTag and PutDword write raw fields, PutChunk frames a body,
 * and Chunks and Wave assemble a complete image. Sizes written into headers are passed separately
 * from the real bodies, which is how the damaged images get made.
 */
#include "platform/sound/VZRiffWave.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

using namespace VZR::Platform;

namespace {

void PutDword(std::vector<BYTE>& out, DWORD value)
{
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<BYTE>(value >> (8 * i)));
}

void PutTag(std::vector<BYTE>& out, const char* tag)
{
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<BYTE>(tag[i]));
}

// The claimed size goes into the header unchecked, while the padding follows the body's real
// length, so a false claim leaves the rest of the layout intact.
void PutChunk(std::vector<BYTE>& out, const char* tag, const std::vector<BYTE>& body, DWORD claimedSize)
{
    PutTag(out, tag);
    PutDword(out, claimedSize);
    out.insert(out.end(), body.begin(), body.end());
    if (body.size() & 1u) out.push_back(0);
}

// Derives the dependent fields: 2 channels of 16 bits give an alignment of 4, and 22050 frames a
// second then give 88200 bytes a second. A size of 14 cuts off the bits field, and 18 adds a zero
// cbSize.
std::vector<BYTE> PcmFormat(WORD channels, DWORD rate, WORD bits, size_t size = 16)
{
    // The whole 16-byte record, then cut or padded to the size asked for.
    std::vector<BYTE> f(std::max<size_t>(size, 16), 0);
    const WORD align = static_cast<WORD>(channels * bits / 8);
    const DWORD average = rate * align;
    f[0] = 1;
    f[2] = static_cast<BYTE>(channels);
    std::memcpy(&f[4], &rate, 4);
    std::memcpy(&f[8], &average, 4);
    std::memcpy(&f[12], &align, 2);
    std::memcpy(&f[14], &bits, 2);
    f.resize(size);
    return f;
}

// A WAV image: RIFF header, then the chunks; riffSize 0 means the true size.
std::vector<BYTE> Wave(const std::vector<BYTE>& chunks, DWORD riffSize = 0)
{
    std::vector<BYTE> out;
    PutTag(out, "RIFF");
    // The extra 4 counts the "WAVE" tag, which lies inside the RIFF size.
    PutDword(out, riffSize ? riffSize : static_cast<DWORD>(chunks.size() + 4));
    PutTag(out, "WAVE");
    out.insert(out.end(), chunks.begin(), chunks.end());
    return out;
}

// The format chunk states its true size; only the data chunk's claim can differ from its body.
std::vector<BYTE> Chunks(std::vector<BYTE> format, std::vector<BYTE> data, DWORD claimedData)
{
    std::vector<BYTE> chunks;
    PutChunk(chunks, "fmt ", format, static_cast<DWORD>(format.size()));
    PutChunk(chunks, "data", data, claimedData);
    return chunks;
}

}  // namespace

TEST(RiffWave, ReadsFormatAndDataPastOtherChunks)
{
    std::vector<BYTE> chunks;
    // The body takes bytes 20 to 22 and the pad byte 23, so the parser finds "fmt " at 24 only if
    // it skips the pad.
    PutChunk(chunks, "LIST", {1, 2, 3}, 3);  // odd size: padded
    PutChunk(chunks, "fmt ", PcmFormat(2, 22050, 16), 16);
    PutChunk(chunks, "data", {10, 20, 30, 40, 50, 60, 70, 80}, 8);
    const std::vector<BYTE> image = Wave(chunks);

    RiffWaveInfo info;
    ASSERT_EQ(ParseRiffWave(image.data(), image.size(), info), RiffWaveResult::kOk);
    EXPECT_EQ(info.format.wFormatTag, WAVE_FORMAT_PCM);
    EXPECT_EQ(info.format.nChannels, 2);
    EXPECT_EQ(info.format.nSamplesPerSec, 22050u);
    EXPECT_EQ(info.format.nAvgBytesPerSec, 88200u);
    EXPECT_EQ(info.format.nBlockAlign, 4);
    EXPECT_EQ(info.format.wBitsPerSample, 16);
    EXPECT_EQ(info.format.cbSize, 0);
    EXPECT_EQ(info.dataSize, 8u);
    ASSERT_LE(info.dataOffset + info.dataSize, image.size());
    // The first sample byte shows that the offset points past the data chunk's header.
    EXPECT_EQ(image[info.dataOffset], 10);
}

TEST(RiffWave, LastChunkMayLackItsPadByte)
{
    std::vector<BYTE> chunks;
    PutChunk(chunks, "fmt ", PcmFormat(1, 8000, 8), 16);
    PutChunk(chunks, "data", {1, 2, 3}, 3);
    // Removed before Wave computes the RIFF size, so that size is also one byte shorter and the
    // data body ends exactly at the RIFF's end.
    chunks.pop_back();  // the pad byte
    const std::vector<BYTE> image = Wave(chunks);
    RiffWaveInfo info;
    ASSERT_EQ(ParseRiffWave(image.data(), image.size(), info), RiffWaveResult::kOk);
    EXPECT_EQ(info.dataSize, 3u);
}

TEST(RiffWave, RefusesDamagedImages)
{
    const std::vector<BYTE> format = PcmFormat(1, 22050, 16);
    const std::vector<BYTE> data(100, 7);

    std::vector<BYTE> eighteen = PcmFormat(1, 22050, 16, 18);
    eighteen[16] = 4;  // claims 4 extra bytes the chunk does not hold
    std::vector<BYTE> noData;
    PutChunk(noData, "fmt ", format, 16);
    std::vector<BYTE> noFormat;
    PutChunk(noFormat, "data", data, 100);
    std::vector<BYTE> lyingFormat;
    PutChunk(lyingFormat, "fmt ", format, 4000);
    std::vector<BYTE> notWave = Wave(Chunks(format, data, 100));
    std::memcpy(&notWave[8], "AVI ", 4);

    // Each image is meant to trip one check. A claim of 101 over a 100-byte body misses by a
    // single byte, and 0xFFFFFFF0 would slip through a bounds check whose sum wrapped at 32 bits.
    // The RIFF claim of 5000 exceeds the 136 bytes that follow its size field.
    const struct {
        const char* what;
        std::vector<BYTE> image;
        RiffWaveResult expected;
    } cases[] = {
        {"empty", {}, RiffWaveResult::kNotRiff},
        {"not RIFF", {'R', 'I', 'F', 'X', 4, 0, 0, 0, 'W', 'A', 'V', 'E'}, RiffWaveResult::kNotRiff},
        {"short header", {'R', 'I', 'F', 'F', 4, 0, 0}, RiffWaveResult::kNotRiff},
        {"other form", notWave, RiffWaveResult::kNotWave},
        {"data length lies", Wave(Chunks(format, data, 101)), RiffWaveResult::kChunkOutside},
        {"data length huge", Wave(Chunks(format, data, 0xFFFFFFF0u)), RiffWaveResult::kChunkOutside},
        {"format length lies", Wave(lyingFormat), RiffWaveResult::kChunkOutside},
        {"RIFF length lies", Wave(Chunks(format, data, 100), 5000), RiffWaveResult::kChunkOutside},
        {"format too short", Wave(Chunks(PcmFormat(1, 22050, 16, 14), data, 100)), RiffWaveResult::kFormatTooShort},
        {"extra size overruns", Wave(Chunks(eighteen, data, 100)), RiffWaveResult::kFormatTooShort},
        {"no format", Wave(noFormat), RiffWaveResult::kNoFormat},
        {"no data", Wave(noData), RiffWaveResult::kNoData},
    };
    // A fresh info for each case, and the case's name in the message, tell which image failed.
    for (const auto& c : cases) {
        RiffWaveInfo info;
        EXPECT_EQ(ParseRiffWave(c.image.data(), c.image.size(), info), c.expected) << c.what;
    }
}

TEST(RiffWave, ReadWholeFileFailsForMissingFile)
{
    // Starts with content, so the final check proves that a failed load empties the vector.
    std::vector<BYTE> bytes{1, 2, 3};
    EXPECT_FALSE(ReadWholeFile(u"/nonexistent/folder/none.wav", bytes));
    EXPECT_TRUE(bytes.empty());
}
