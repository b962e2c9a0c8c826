// vzterraintex FOLDER: writes the surface textures of the golf templates into FOLDER.
//
// Every texture tiles (its noise is periodic over the tile), so the terrain can repeat it over
// the ground; the mown surfaces carry two stripes a tile, lighter and darker, as a mower's
// passes leave them. Beside each colour texture goes a normal map ("<name> Normal.png") from
// the same height field, for the effects that light surface detail. The default template's
// "Default Grass" is a TGA, the name its template carries. Last the blend mask the templates'
// blend edges and the course's blend lines name.
#include <stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace {
constexpr int kSize = 256;

// Periodic value noise: a lattice of hashed values over a grid that wraps at the period.
float Hash(int x, int y, int seed)
{
    uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u +
                 static_cast<uint32_t>(seed) * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    return static_cast<float>(h & 0xFFFFFF) / static_cast<float>(0xFFFFFF);
}

float Smooth(float t)
{
    return t * t * (3.0f - 2.0f * t);
}

// Value noise of the given cell count across the tile, 0 to 1.
float Noise(float u, float v, int iCells, int iSeed)
{
    const float x = u * iCells, y = v * iCells;
    const int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
    const float fx = Smooth(x - x0), fy = Smooth(y - y0);
    auto H = [&](int i, int j) {
        return Hash(((i % iCells) + iCells) % iCells, ((j % iCells) + iCells) % iCells, iSeed);
    };
    const float a = H(x0, y0) + (H(x0 + 1, y0) - H(x0, y0)) * fx;
    const float b = H(x0, y0 + 1) + (H(x0 + 1, y0 + 1) - H(x0, y0 + 1)) * fx;
    return a + (b - a) * fy;
}

float Fractal(float u, float v, int iCells, int iOctaves, int iSeed)
{
    float f = 0.0f, fWeight = 0.5f, fTotal = 0.0f;
    for (int i = 0; i < iOctaves; ++i) {
        f += Noise(u, v, iCells << i, iSeed + i * 17) * fWeight;
        fTotal += fWeight;
        fWeight *= 0.5f;
    }
    return f / fTotal;
}

struct Colour {
    float r, g, b;
};

Colour Mix(const Colour& a, const Colour& b, float t)
{
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

struct Surface {
    const char* pszName;
    Colour xDark, xLight;
    int iCells;      // coarse variation
    float fBlades;   // strength of the fine grass blades (0 for sand, water, path)
    float fStripes;  // strength of the mown stripes (0 for none)
    int iKind;       // 0 grass, 1 sand, 2 water, 3 gravel path
    int iSeed;
    const char* pszExtension = ".png";  // of the colour texture; the normal map is always a PNG
};

// Height and colour of one texel.
void Texel(const Surface& s, float u, float v, float& fHeight, Colour& xOut)
{
    const float fCoarse = Fractal(u, v, s.iCells, 4, s.iSeed);
    float t = fCoarse;
    fHeight = fCoarse * 0.3f;
    if (s.iKind == 0) {
        // Blades: fine noise stretched along v, so the grass has a grain.
        const float fBlade = Noise(u, v, 128, s.iSeed + 101) * 0.6f + Noise(u * 1.0f, v, 64, s.iSeed + 131) * 0.4f;
        const float fFine = Fractal(u, v, 32, 3, s.iSeed + 57);
        // Little coarse variation: a tile repeats every few metres, and large blotches would
        // show the repeat as a chequer across the course.
        t = fCoarse * 0.22f + fBlade * s.fBlades + fFine * (0.78f - s.fBlades);
        // Clumps a hand's width across, and the contrast pulled out: the terrain texture bakes
        // several texels into one, and noise this fine averages to a flat colour at a golfer's
        // feet unless its swings are wide.
        const float fClumps = Fractal(u, v, 24, 2, s.iSeed + 77);
        t = std::clamp(0.5f + (t * 0.8f + fClumps * 0.2f - 0.5f) * 2.2f, 0.0f, 1.0f);
        fHeight = fBlade * 0.8f + fCoarse * 0.2f;
        if (s.fStripes > 0.0f) {
            // Two passes of the mower a tile, blended softly at their edges.
            const float fPhase = std::sin(u * 2.0f * 3.14159265f * 2.0f);
            const float fBand = std::clamp(fPhase * 3.0f, -1.0f, 1.0f);
            t = std::clamp(t + fBand * s.fStripes, 0.0f, 1.0f);
        }
    } else if (s.iKind == 1) {
        const float fGrain = Noise(u, v, 128, s.iSeed + 7);
        const float fRipple = std::sin((u + Fractal(u, v, 4, 2, s.iSeed + 3) * 0.3f) * 2.0f * 3.14159265f * 6.0f);
        t = fCoarse * 0.5f + fGrain * 0.35f + fRipple * 0.08f + 0.1f;
        t = 0.5f + (t - 0.5f) * 1.6f;  // raked sand: the grain shows
        fHeight = fGrain * 0.3f + fRipple * 0.2f;
        if (Hash(static_cast<int>(u * kSize), static_cast<int>(v * kSize), s.iSeed + 9) > 0.985f)
            t *= 0.55f;  // dark grains
    } else if (s.iKind == 2) {
        const float fWave = Fractal(u + 0.2f * Noise(u, v, 4, s.iSeed), v, 8, 4, s.iSeed + 11);
        t = fCoarse * 0.4f + fWave * 0.6f;
        fHeight = fWave;
    } else {
        const float fStone = Fractal(u, v, 48, 2, s.iSeed + 21);
        t = fCoarse * 0.3f + fStone * 0.7f;
        fHeight = fStone;
        if (Hash(static_cast<int>(u * kSize), static_cast<int>(v * kSize), s.iSeed + 5) > 0.97f)
            t = std::min(1.0f, t + 0.35f);  // pale pebbles
    }
    xOut = Mix(s.xDark, s.xLight, std::clamp(t, 0.0f, 1.0f));
}

bool WriteSurface(const std::string& sFolder, const Surface& s)
{
    std::vector<float> xHeights(kSize * kSize);
    std::vector<uint8_t> xColour(kSize * kSize * 3), xNormal(kSize * kSize * 3);
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            Colour c;
            Texel(s, (x + 0.5f) / kSize, (y + 0.5f) / kSize, xHeights[y * kSize + x], c);
            uint8_t* p = &xColour[(y * kSize + x) * 3];
            p[0] = static_cast<uint8_t>(std::clamp(c.r, 0.0f, 1.0f) * 255.0f + 0.5f);
            p[1] = static_cast<uint8_t>(std::clamp(c.g, 0.0f, 1.0f) * 255.0f + 0.5f);
            p[2] = static_cast<uint8_t>(std::clamp(c.b, 0.0f, 1.0f) * 255.0f + 0.5f);
        }
    }
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            auto H = [&](int i, int j) { return xHeights[((j + kSize) % kSize) * kSize + (i + kSize) % kSize]; };
            const float dx = (H(x + 1, y) - H(x - 1, y)) * 2.0f, dy = (H(x, y + 1) - H(x, y - 1)) * 2.0f;
            const float fLength = std::sqrt(dx * dx + dy * dy + 1.0f);
            uint8_t* p = &xNormal[(y * kSize + x) * 3];
            p[0] = static_cast<uint8_t>((-dx / fLength * 0.5f + 0.5f) * 255.0f);
            p[1] = static_cast<uint8_t>((-dy / fLength * 0.5f + 0.5f) * 255.0f);
            p[2] = static_cast<uint8_t>((1.0f / fLength * 0.5f + 0.5f) * 255.0f);
        }
    }
    const std::string sColour = sFolder + "/" + s.pszName + s.pszExtension;
    const std::string sNormal = sFolder + "/" + s.pszName + " Normal.png";
    const bool bTarga = std::string(s.pszExtension) == ".tga";
    const bool bColour = bTarga ? stbi_write_tga(sColour.c_str(), kSize, kSize, 3, xColour.data()) != 0
                                : stbi_write_png(sColour.c_str(), kSize, kSize, 3, xColour.data(), kSize * 3) != 0;
    if (!bColour || !stbi_write_png(sNormal.c_str(), kSize, kSize, 3, xNormal.data(), kSize * 3)) {
        std::fprintf(stderr, "vzterraintex: cannot write %s\n", sColour.c_str());
        return false;
    }
    return true;
}
// "Default Blend.tga", the mask a blend line fades its area's surface out with: white, its alpha
// opaque along the top row (the area's own edge, v 0) and clear along the bottom (the band's
// outer edge, v 1), the fade's front wandering along the band (u, a metre a tile) so the edge
// reads as grass running out in tufts, not a ruled line.
bool WriteBlendMask(const std::string& sFolder)
{
    std::vector<uint8_t> xPixels(kSize * kSize * 4);
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            const float u = (x + 0.5f) / kSize, v = (y + 0.5f) / kSize;
            const float fFront = 0.5f + 0.28f * (Fractal(u, 0.0f, 4, 3, 301) - 0.5f) * 2.0f;
            const float fTufts = 0.12f * (Noise(u, v, 32, 303) - 0.5f);
            const float t = std::clamp((v + fTufts - fFront) / 0.55f + 0.5f, 0.0f, 1.0f);
            uint8_t* p = &xPixels[(y * kSize + x) * 4];
            p[0] = p[1] = p[2] = 255;
            p[3] = static_cast<uint8_t>((1.0f - Smooth(t)) * 255.0f + 0.5f);
        }
    }
    const std::string sPath = sFolder + "/Default Blend.tga";
    if (!stbi_write_tga(sPath.c_str(), kSize, kSize, 4, xPixels.data())) {
        std::fprintf(stderr, "vzterraintex: cannot write %s\n", sPath.c_str());
        return false;
    }
    return true;
}
}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: vzterraintex FOLDER\n");
        return 2;
    }
    const Surface axSurfaces[] = {
        {"Tee", {0.16f, 0.36f, 0.10f}, {0.34f, 0.58f, 0.20f}, 8, 0.25f, 0.10f, 0, 1},
        {"Fairway", {0.18f, 0.40f, 0.11f}, {0.38f, 0.62f, 0.22f}, 6, 0.25f, 0.12f, 0, 2},
        {"Semi Rough", {0.15f, 0.32f, 0.09f}, {0.32f, 0.52f, 0.18f}, 6, 0.35f, 0.0f, 0, 3},
        {"Rough", {0.11f, 0.25f, 0.07f}, {0.30f, 0.46f, 0.16f}, 5, 0.45f, 0.0f, 0, 4},
        {"Fringe", {0.20f, 0.44f, 0.13f}, {0.36f, 0.62f, 0.23f}, 8, 0.2f, 0.06f, 0, 5},
        {"Green", {0.22f, 0.50f, 0.16f}, {0.36f, 0.66f, 0.26f}, 8, 0.12f, 0.09f, 0, 6},
        {"Out Of Bounds", {0.12f, 0.20f, 0.07f}, {0.34f, 0.38f, 0.18f}, 4, 0.5f, 0.0f, 0, 7},
        {"Bunker", {0.70f, 0.60f, 0.42f}, {0.93f, 0.86f, 0.68f}, 6, 0.0f, 0.0f, 1, 8},
        {"Water", {0.06f, 0.20f, 0.26f}, {0.16f, 0.38f, 0.44f}, 4, 0.0f, 0.0f, 2, 9},
        {"Path", {0.40f, 0.36f, 0.30f}, {0.64f, 0.60f, 0.52f}, 6, 0.0f, 0.0f, 3, 10},
        // The default template's: ground no area claims (and a template made new) is grass.
        {"Default Grass", {0.13f, 0.29f, 0.08f}, {0.31f, 0.50f, 0.17f}, 5, 0.4f, 0.0f, 0, 11, ".tga"},
    };
    for (const Surface& s : axSurfaces) {
        if (!WriteSurface(argv[1], s)) return 1;
    }
    return WriteBlendMask(argv[1]) ? 0 : 1;
}
