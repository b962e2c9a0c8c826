/*
 * Packs and unpacks one 4 x 4 block at a time; walking an image and knowing its pitch is the
 * caller's part. Decoding writes colour first and then, for the kinds with their own alpha,
 * replaces only the top byte of each pixel. Encoding hands the pixels to stb_dxt as RGBA bytes; a
 * Dxt1 block with see-through pixels then keeps the end points stb_dxt chose but gets new indices.
 * No state lives between calls.
 */
#include "platform/d3dx/VZDXTCodec.h"

#include <stb_dxt.h>

#include <cstring>

namespace VZR::Platform {

namespace {

uint16_t Read16(const BYTE* p)
{
    return static_cast<uint16_t>(p[0] | p[1] << 8);
}

uint32_t Expand565(uint16_t c)
{
    const uint32_t r = (c >> 11) & 31, g = (c >> 5) & 63, b = c & 31;
    // The top bits are repeated below so that full scale reaches 255: r = 31 gives 248 | 7 = 255,
    // where a bare shift would stop at 248.
    return (r << 3 | r >> 2) << 16 | (g << 2 | g >> 4) << 8 | (b << 3 | b >> 2);
}

// Averages the three colour bytes separately and leaves the top byte 0, so callers add alpha
// themselves. The weights must add up to the divisor, or a channel could spill into the next.
// Division truncates: 255 and 0 mixed 2:1 over 3 give 170.
uint32_t Mix(uint32_t a, uint32_t b, uint32_t wa, uint32_t wb, uint32_t divisor)
{
    uint32_t result = 0;
    for (int shift = 0; shift < 24; shift += 8) {
        const uint32_t value = (((a >> shift) & 0xFF) * wa + ((b >> shift) & 0xFF) * wb) / divisor;
        result |= value << shift;
    }
    return result;
}

// The colour part of a block; threeColour allows DXT1's transparent mode.
void DecodeColour(const BYTE* block, bool threeColour, uint32_t (&pixels)[16])
{
    const uint16_t c0 = Read16(block), c1 = Read16(block + 2);
    uint32_t palette[4];
    palette[0] = Expand565(c0) | 0xFF000000;
    palette[1] = Expand565(c1) | 0xFF000000;
    // The order of the end points carries the mode. Equal end points count as three-colour for
    // DXT1, while the other kinds use four colours whatever the order.
    if (c0 > c1 || !threeColour) {
        palette[2] = Mix(palette[0], palette[1], 2, 1, 3) | 0xFF000000;
        palette[3] = Mix(palette[0], palette[1], 1, 2, 3) | 0xFF000000;
    } else {
        palette[2] = Mix(palette[0], palette[1], 1, 1, 2) | 0xFF000000;
        palette[3] = 0;
    }
    // Pixel 0 sits in the lowest two bits: a first index byte of 0xE4 selects entries 0, 1, 2, 3
    // for the top row. The last byte is made unsigned before its shift, since 128 or more moved up
    // 24 bits does not fit an int.
    const uint32_t indices =
        static_cast<uint32_t>(block[4] | block[5] << 8 | block[6] << 16) | static_cast<uint32_t>(block[7]) << 24;
    for (int i = 0; i < 16; ++i) pixels[i] = palette[(indices >> (2 * i)) & 3];
}

void DecodeAlpha5(const BYTE* block, uint32_t (&pixels)[16])
{
    uint32_t alpha[8];
    alpha[0] = block[0];
    alpha[1] = block[1];
    // End values 255 and 0 take this eight-step ramp, whose next entry is 6 * 255 / 7 = 218. Equal
    // or rising values take the shorter ramp, which leaves room for exact 0 and 255.
    if (alpha[0] > alpha[1]) {
        for (uint32_t i = 1; i < 7; ++i) alpha[i + 1] = ((7 - i) * alpha[0] + i * alpha[1]) / 7;
    } else {
        for (uint32_t i = 1; i < 5; ++i) alpha[i + 1] = ((5 - i) * alpha[0] + i * alpha[1]) / 5;
        alpha[6] = 0;
        alpha[7] = 255;
    }
    // Sixteen 3-bit indices fill 48 bits and some straddle bytes (pixel 10 uses bits 30 to 32), so
    // they are gathered into one number first.
    uint64_t bits = 0;
    for (int i = 0; i < 6; ++i) bits |= static_cast<uint64_t>(block[2 + i]) << (8 * i);
    for (int i = 0; i < 16; ++i) pixels[i] = (pixels[i] & 0x00FFFFFF) | alpha[(bits >> (3 * i)) & 7] << 24;
}

// DXT1 with transparent pixels: the three-colour mode (first end point not above the second).
void EncodeTransparentDxt1(const uint32_t (&pixels)[16], BYTE* block)
{
    // The end points come from the block itself, so stb_dxt must already have filled it.
    uint16_t c0 = Read16(block), c1 = Read16(block + 2);
    // DecodeColour takes the three-colour mode only when the first value is not above the second.
    // Swapping makes the old indices meaningless, which is why all sixteen are chosen afresh.
    if (c0 > c1) {
        const uint16_t swap = c0;
        c0 = c1;
        c1 = swap;
    }
    const uint32_t p0 = Expand565(c0), p1 = Expand565(c1), p2 = Mix(p0, p1, 1, 1, 2);
    const uint32_t palette[3] = {p0, p1, p2};
    uint32_t indices = 0;
    for (int i = 0; i < 16; ++i) {
        // Index 3 is the transparent entry and stays for alpha below 128. Other pixels take the
        // nearest of the three colours by squared distance, the lower index winning a tie.
        uint32_t index = 3;
        if ((pixels[i] >> 24) >= 128) {
            int best = 0x7FFFFFFF;
            for (uint32_t c = 0; c < 3; ++c) {
                int distance = 0;
                for (int shift = 0; shift < 24; shift += 8) {
                    const int d =
                        static_cast<int>((pixels[i] >> shift) & 0xFF) - static_cast<int>((palette[c] >> shift) & 0xFF);
                    distance += d * d;
                }
                if (distance < best) {
                    best = distance;
                    index = c;
                }
            }
        }
        indices |= index << (2 * i);
    }
    block[0] = static_cast<BYTE>(c0);
    block[1] = static_cast<BYTE>(c0 >> 8);
    block[2] = static_cast<BYTE>(c1);
    block[3] = static_cast<BYTE>(c1 >> 8);
    for (int i = 0; i < 4; ++i) block[4 + i] = static_cast<BYTE>(indices >> (8 * i));
}

}  // namespace

void DecodeDXTBlock(VZDXTKind kind, const BYTE* block, uint32_t (&pixels)[16])
{
    switch (kind) {
    case VZDXTKind::Dxt1:
        DecodeColour(block, true, pixels);
        break;
    case VZDXTKind::Dxt3:
        // Colour fills the second half of the block. It is decoded first because DecodeColour
        // overwrites whole pixels, alpha included.
        DecodeColour(block + 8, false, pixels);
        for (int i = 0; i < 16; ++i) {
            // Even pixels use the low half of each byte. Multiplying by 17 spreads 0..15 over
            // 0..255 exactly: 8 becomes 136, 15 becomes 255.
            const uint32_t nibble = (block[i / 2] >> (4 * (i % 2))) & 0xF;
            pixels[i] = (pixels[i] & 0x00FFFFFF) | (nibble * 17) << 24;
        }
        break;
    case VZDXTKind::Dxt5:
        DecodeColour(block + 8, false, pixels);
        DecodeAlpha5(block, pixels);
        break;
    }
}

void EncodeDXTBlock(VZDXTKind kind, const uint32_t (&pixels)[16], BYTE* block)
{
    unsigned char rgba[64];
    bool transparent = false;
    for (int i = 0; i < 16; ++i) {
        rgba[4 * i + 0] = static_cast<unsigned char>(pixels[i] >> 16);
        rgba[4 * i + 1] = static_cast<unsigned char>(pixels[i] >> 8);
        rgba[4 * i + 2] = static_cast<unsigned char>(pixels[i]);
        rgba[4 * i + 3] = static_cast<unsigned char>(pixels[i] >> 24);
        // A single pixel below 128 switches the whole block to the transparent mode.
        if ((pixels[i] >> 24) < 128) transparent = true;
    }
    switch (kind) {
    case VZDXTKind::Dxt1:
        stb_compress_dxt_block(block, rgba, 0, STB_DXT_HIGHQUAL);
        if (transparent) EncodeTransparentDxt1(pixels, block);
        break;
    case VZDXTKind::Dxt3:
        for (int i = 0; i < 8; ++i) {
            // Rounds to the nearest of sixteen steps: alpha 128 gives (1920 + 127) / 255 = 8, and
            // 255 gives 15, so the result fits its four bits.
            const uint32_t a0 = (pixels[2 * i] >> 24) * 15 + 127, a1 = (pixels[2 * i + 1] >> 24) * 15 + 127;
            block[i] = static_cast<BYTE>((a0 / 255) | (a1 / 255) << 4);
        }
        stb_compress_dxt_block(block + 8, rgba, 0, STB_DXT_HIGHQUAL);
        break;
    case VZDXTKind::Dxt5:
        stb_compress_dxt_block(block, rgba, 1, STB_DXT_HIGHQUAL);
        break;
    }
}

}  // namespace VZR::Platform
