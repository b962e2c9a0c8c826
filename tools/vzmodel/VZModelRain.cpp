#include "tools/vzmodel/VZModelRain.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>

#include "platform/VZPlatformText.h"
#include "render/VZ_ModelWriter.h"
#include "tools/vzmodel/VZModelImage.h"
#include "foundation/VZ_Maths.h"

namespace VZR::VZModel {

namespace {

// The cones in model units; the rain scales them by (1..2, 4, 1..2) round the camera. The
// texture repeats round each cone grow with its girth so a streak keeps its width, and v runs
// up the cone slowly so one tile of streaks spans many metres of fall.
struct RainCone {
    float bottomRadius, topRadius;
    int repeats;
};
constexpr RainCone kCones[] = {{1.3f, 1.0f, 1}, {2.4f, 1.9f, 2}, {3.8f, 3.0f, 3}};
constexpr float kBottom = -1.6f, kTop = 2.4f;  // Rain.FX fades the rain out towards these ends
constexpr float kVPerUnit = 0.03f;

uint32_t Next(uint32_t& state)
{
    state = state * 1664525u + 1013904223u;
    return state >> 8;
}

float Uniform(uint32_t& state)
{
    return static_cast<float>(Next(state) & 0xFFFF) / 65535.0f;
}

bool SaveRainImage(const Image& image, const std::string& path)
{
    if (image.SavePng(path)) return true;
    std::fprintf(stderr, "vzmodel: cannot write %s\n", path.c_str());
    return false;
}

// Streaks of falling drops: thin, brightest at their lower end, of mixed length and strength,
// wrapped at the tile's edges so the picture tiles.
Image MakeStreaks()
{
    const int width = 256, height = 512;
    std::vector<float> alpha(static_cast<size_t>(width) * height, 0.0f);
    uint32_t state = 0x5EED1234u;
    for (int n = 0; n < 90; ++n) {
        const float x = Uniform(state) * width;
        const float y = Uniform(state) * height;
        const float length = 14.0f + 34.0f * Uniform(state) * Uniform(state) + 6.0f;
        const float strength = 0.25f + 0.55f * Uniform(state);
        const float halfWidth = 0.55f + 0.5f * Uniform(state);
        for (int dy = 0; dy < static_cast<int>(length); ++dy) {
            // Rows run up the cones (v grows with height): a streak starts at its head, its
            // lowest point, and fades towards its tail above.
            const float t = dy / length;
            const float along = std::pow(1.0f - t, 0.8f) * std::min(1.0f, t * 6.0f + 0.35f);
            const int py = ((static_cast<int>(y) + dy) % height + height) % height;
            for (int dx = -2; dx <= 2; ++dx) {
                const float px = std::floor(x) + dx;
                const float d = std::fabs(px + 0.5f - x) / halfWidth;
                if (d >= 1.6f) continue;
                const float across = std::exp(-d * d * 1.6f);
                const int wx = ((static_cast<int>(px) % width) + width) % width;
                float& a = alpha[static_cast<size_t>(py) * width + wx];
                a = std::max(a, strength * along * across);
            }
        }
    }
    Image image(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const float a = alpha[static_cast<size_t>(y) * width + x];
            image.Set(x, y, {0.86f + 0.1f * a, 0.89f + 0.08f * a, 0.94f + 0.06f * a}, a);
        }
    return image;
}

// Drifting veils of mist: cloud-like noise in the alpha, pale grey. The cones stretch the
// texture about eighteen times as much up as across, so the noise is made that much finer down
// the picture (a little less: veils of rain hang as curtains).
Image MakeMist()
{
    const int size = 256;
    Image image(size, size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const float u = (x + 0.5f) / size, v = (y + 0.5f) / size;
            float body = 0.0f, amplitude = 0.5f, total = 0.0f;
            for (int octave = 0, across = 3, down = 24; octave < 4; ++octave, across *= 2, down *= 2) {
                body += amplitude * PeriodicNoise(u * across, v * down, across, down, 901u + octave);
                total += amplitude;
                amplitude *= 0.5f;
            }
            body /= total;
            const float density = std::clamp((body - 0.35f) * 1.8f, 0.0f, 1.0f);
            const float a = density * density * (3.0f - 2.0f * density) * 0.28f;
            const float shade = 0.84f + 0.12f * body;
            image.Set(x, y, {shade, shade + 0.01f, shade + 0.03f}, a);
        }
    return image;
}

}  // namespace

VZ_MeshSource MakeRainCones()
{
    const int segments = 32, rings = 4;
    VZ_MeshSource mesh;
    for (const RainCone& cone : kCones) {
        const WORD base = static_cast<WORD>(mesh.vertices.size());
        for (int i = 0; i <= rings; ++i) {
            const float t = static_cast<float>(i) / rings;
            const float y = kBottom + (kTop - kBottom) * t;
            const float radius = cone.bottomRadius + (cone.topRadius - cone.bottomRadius) * t;
            for (int j = 0; j <= segments; ++j) {
                const float azimuth = 2.0f * VZ_PI * j / segments;
                ModelFormat::VZ_Obj3Vertex v{};
                v.vPosition = VZ_Vector3{radius * std::cos(azimuth), y, radius * std::sin(azimuth)};
                v.vNormal = VZ_Vector3{-std::cos(azimuth), 0.0f, -std::sin(azimuth)};  // seen from inside
                v.fU = static_cast<float>(cone.repeats * j) / segments;
                v.fV = y * kVPerUnit;
                mesh.vertices.push_back(v);
            }
        }
        const int row = segments + 1;
        for (int i = 0; i < rings; ++i)
            for (int j = 0; j < segments; ++j) {
                const WORD a = static_cast<WORD>(base + i * row + j), b = static_cast<WORD>(a + 1);
                const WORD c = static_cast<WORD>(a + row), d = static_cast<WORD>(c + 1);
                mesh.faces.push_back({{a, c, b}, 0});
                mesh.faces.push_back({{b, c, d}, 0});
            }
    }
    return mesh;
}

bool WriteRainContent(const std::string& folder)
{
    std::filesystem::create_directories(folder);
    const VZ_MeshSource cones = MakeRainCones();
    bool ok = VZ_ModelWriter::SaveFile(Platform::ToUtf16(folder + "/Rain Cones.VZO").c_str(),
                                       VZ_ModelWriter::WriteObject1({&cones}, 0));
    if (!ok) std::fprintf(stderr, "vzmodel: cannot write %s/Rain Cones.VZO\n", folder.c_str());
    ok = SaveRainImage(MakeStreaks(), folder + "/Rain.png") && ok;
    ok = SaveRainImage(MakeMist(), folder + "/Noise.png") && ok;
    return ok;
}

}  // namespace VZR::VZModel
