#include "tools/vzmodel/VZModelSky.h"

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

float SkyClamp01(float x)
{
    return std::min(1.0f, std::max(0.0f, x));
}

float SmoothStep(float a, float b, float x)
{
    const float t = SkyClamp01((x - a) / (b - a));
    return t * t * (3.0f - 2.0f * t);
}

struct CloudStyle {
    const char* name;
    float coverLow, coverHigh;  // the noise band that turns from clear sky to full cloud
    float floor;                // density everywhere (overcast)
    float maxDensity;
    Colour top, base;  // lit tops and shaded undersides
    uint32_t seed;
};

bool SaveImage(const Image& image, const std::string& path)
{
    if (image.SavePng(path)) return true;
    std::fprintf(stderr, "vzmodel: cannot write %s\n", path.c_str());
    return false;
}

bool WriteCloudLayer(const std::string& folder, const CloudStyle& style)
{
    const int size = 512;
    Image image(size, size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const float u = x / static_cast<float>(size), v = y / static_cast<float>(size);
            // Billows: a broad shape noise eroded by finer detail.
            const float shape = TiledFbm(u, v, 4, 3, style.seed);
            const float detail = TiledFbm(u, v, 16, 4, style.seed + 7u);
            const float n = shape * 0.75f + detail * 0.25f;
            float density = style.floor + (1.0f - style.floor) * SmoothStep(style.coverLow, style.coverHigh, n);
            density = std::min(density, 1.0f) * style.maxDensity;
            // Darker where the cloud is thick, lighter at the thin edges.
            const float thick = SkyClamp01((n - style.coverLow) / (style.coverHigh - style.coverLow + 0.2f));
            const float light = 0.85f + 0.15f * detail;
            const Colour c{(style.top.r + (style.base.r - style.top.r) * thick) * light,
                           (style.top.g + (style.base.g - style.top.g) * thick) * light,
                           (style.top.b + (style.base.b - style.top.b) * thick) * light};
            image.Set(x, y, c, density);
        }
    return SaveImage(image, folder + "/" + style.name);
}

// A radial picture: f(r) gives colour and alpha for r = distance from the centre over the
// half size (0 centre, 1 edge), and the angle for rays.
template <class F> Image Radial(int size, F f)
{
    Image image(size, size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const float dx = (x + 0.5f) / size * 2.0f - 1.0f, dy = (y + 0.5f) / size * 2.0f - 1.0f;
            const float r = std::sqrt(dx * dx + dy * dy);
            float alpha = 0.0f;
            const Colour c = f(r, std::atan2(dy, dx), alpha);
            image.Set(x, y, {SkyClamp01(c.r), SkyClamp01(c.g), SkyClamp01(c.b)}, SkyClamp01(alpha));
        }
    return image;
}

bool WriteSunAndFlares(const std::string& folder)
{
    bool ok = true;
    // The sun: a white-hot disc with a thin warm rim and a short soft corona.
    ok = SaveImage(Radial(64,
                          [](float r, float, float& a) {
                              const float disc = 1.0f - SmoothStep(0.42f, 0.5f, r);
                              const float corona = std::pow(SkyClamp01(1.0f - r), 3.0f) * 0.6f;
                              a = std::max(disc, corona);
                              const float warm = SmoothStep(0.3f, 0.5f, r);
                              return Colour{1.0f, 1.0f - 0.08f * warm, 0.93f - 0.25f * warm};
                          }),
                   folder + "/PLAYSUN.PNG") &&
         ok;
    // Additive flares: black adds nothing, so alpha stays full and the colour carries the light.
    // 1: a soft disc, brighter towards its edge, as a camera iris ghost.
    ok = SaveImage(Radial(128,
                          [](float r, float, float& a) {
                              a = 1.0f;
                              const float k = (1.0f - SmoothStep(0.8f, 1.0f, r)) * (0.07f + 0.18f * r * r);
                              return Colour{k * 0.9f, k * 0.95f, k};
                          }),
                   folder + "/LENSF1.PNG") &&
         ok;
    // 2: a thin coloured ring.
    ok = SaveImage(Radial(128,
                          [](float r, float, float& a) {
                              a = 1.0f;
                              const float ring = std::exp(-std::pow((r - 0.78f) / 0.06f, 2.0f));
                              return Colour{ring * 0.3f, ring * 0.42f, ring * 0.34f};
                          }),
                   folder + "/LENSF2.PNG") &&
         ok;
    // 3: a six-pointed star burst round a hot core.
    ok = SaveImage(Radial(128,
                          [](float r, float angle, float& a) {
                              a = 1.0f;
                              const float rays = std::pow(std::fabs(std::cos(angle * 3.0f)), 24.0f) *
                                                 std::pow(SkyClamp01(1.0f - r), 2.0f);
                              const float core = std::exp(-r * r / 0.02f);
                              const float k = rays * 0.45f + core * 0.6f;
                              return Colour{k, k * 0.95f, k * 0.85f};
                          }),
                   folder + "/LENSF3.PNG") &&
         ok;
    // 4: a hexagonal aperture ghost with a violet tint.
    ok = SaveImage(Radial(64,
                          [](float r, float angle, float& a) {
                              a = 1.0f;
                              const float sector = std::fmod(angle + VZ_PI * 2.0f, VZ_PI / 3.0f) - VZ_PI / 6.0f;
                              const float hex = r * std::cos(sector) / std::cos(VZ_PI / 6.0f);
                              const float k = (1.0f - SmoothStep(0.75f, 0.85f, hex)) * 0.22f;
                              return Colour{k * 0.75f, k * 0.6f, k};
                          }),
                   folder + "/LENSF4.PNG") &&
         ok;
    // The glare: a broad warm glow with faint streaks.
    ok = SaveImage(Radial(256,
                          [](float r, float angle, float& a) {
                              const float glow = 0.55f * std::pow(SkyClamp01(1.0f - r), 3.5f);
                              const float streaks =
                                  0.15f * std::pow(std::fabs(std::cos(angle * 4.0f)), 40.0f) * SkyClamp01(1.0f - r);
                              a = SkyClamp01(glow + streaks);
                              return Colour{1.0f, 0.96f, 0.86f};
                          }),
                   folder + "/SUNGLARE.PNG") &&
         ok;
    return ok;
}

// Distant hills in haze and a dark tree line along their foot; transparent above them, so the
// sky shows through (the panorama is drawn with an alpha test).
// The ring spans the whole horizon, so a screen shows a few degrees of it: at 4096 texels round
// (four as tall) its edges stay crisp where 1024 smeared into a band.
bool WriteScenery(const std::string& folder)
{
    const int width = 4096, height = 1024;
    Image image(width, height);
    for (int x = 0; x < width; ++x) {
        const float u = x / static_cast<float>(width);
        // Heights as fractions of the picture from the top; every term runs a whole number of
        // times round so the band closes on itself.
        const float far = 0.42f + 0.08f * std::sin(u * 2 * VZ_PI * 2.0f + 0.7f) +
                          0.05f * std::sin(u * 2 * VZ_PI * 7.0f) + 0.06f * (TiledFbm(u, 0.1f, 16, 3, 401) - 0.5f);
        const float near = 0.6f + 0.05f * std::sin(u * 2 * VZ_PI * 3.0f + 2.0f) +
                           0.04f * std::sin(u * 2 * VZ_PI * 11.0f) + 0.05f * (TiledFbm(u, 0.3f, 32, 3, 402) - 0.5f);
        // The tree line: a crown every few texels, each rounded, of varied height.
        const float crowns = 1400.0f * u;
        const float crown = std::sqrt(std::fabs(std::sin(VZ_PI * crowns))) * (0.5f + TiledFbm(u, 0.9f, 1400, 1, 406));
        const float trees =
            0.8f - 0.07f * TiledFbm(u, 0.5f, 128, 3, 403) - 0.03f * TiledFbm(u, 0.7f, 512, 1, 404) - 0.012f * crown;
        for (int y = 0; y < height; ++y) {
            const float v = y / static_cast<float>(height);
            // Courses draw the ring far lower than the picture's own shape (a height factor near
            // 0.12): the grain is eight times finer across than down, so on the ring it is
            // speckle, not streaks along the horizon.
            const float grain =
                0.88f + 0.16f * TiledFbm(u, v * 0.125f, 1024, 2, 405) + 0.06f * TiledFbm(u, v * 0.125f, 2048, 1, 407);
            if (v >= trees) {
                const float depth = SkyClamp01((v - trees) * 8.0f);
                image.Set(x, y, {0.12f * grain, (0.2f - 0.05f * depth) * grain, 0.12f * grain});
            } else if (v >= near) {
                const float k = SkyClamp01((v - near) / (trees - near));
                image.Set(x, y, {(0.38f - 0.12f * k) * grain, (0.47f - 0.1f * k) * grain, (0.4f - 0.12f * k) * grain});
            } else if (v >= far) {
                const float k = SkyClamp01((v - far) / (near - far));
                image.Set(x, y, {(0.56f - 0.08f * k) * grain, (0.63f - 0.06f * k) * grain, (0.7f - 0.1f * k) * grain});
            } else {
                image.Set(x, y, {0.7f, 0.8f, 0.9f}, 0.0f);
            }
        }
    }
    return SaveImage(image, folder + "/SCENERY.PNG");
}

}  // namespace

VZ_MeshSource MakeSkyDome()
{
    // Rings from the horizon to the zenith; the texture coordinates are the flat projection
    // ((x + 1) / 2, (z + 1) / 2), so a scaled dome carries the cloud square without seams.
    const int rings = 16, segments = 48;
    VZ_MeshSource mesh;
    for (int i = 0; i <= rings; ++i) {
        const float elevation = 0.5f * VZ_PI * i / rings;
        for (int j = 0; j <= segments; ++j) {
            const float azimuth = 2.0f * VZ_PI * j / segments;
            const VZ_Vector3 p{std::cos(elevation) * std::cos(azimuth), std::sin(elevation),
                               std::cos(elevation) * std::sin(azimuth)};
            ModelFormat::VZ_Obj3Vertex v{};
            v.vPosition = p;
            v.vNormal = VZ_Vector3{-p.x, -p.y, -p.z};  // seen from inside
            v.fU = (p.x + 1.0f) * 0.5f;
            v.fV = (p.z + 1.0f) * 0.5f;
            mesh.vertices.push_back(v);
        }
    }
    const int row = segments + 1;
    for (int i = 0; i < rings; ++i)
        for (int j = 0; j < segments; ++j) {
            const WORD a = static_cast<WORD>(i * row + j), b = static_cast<WORD>(a + 1);
            const WORD c = static_cast<WORD>(a + row), d = static_cast<WORD>(c + 1);
            mesh.faces.push_back({{a, c, b}, 0});
            if (i + 1 < rings) mesh.faces.push_back({{b, c, d}, 0});  // the top ring closes to a point
        }
    // No picture: the sky effect colours the dome from the sun and the view alone.
    return mesh;
}

bool WriteSkyContent(const std::string& folder)
{
    std::filesystem::create_directories(folder);
    const VZ_MeshSource dome = MakeSkyDome();
    bool ok = VZ_ModelWriter::SaveFile(Platform::ToUtf16(folder + "/SKY.VZO").c_str(),
                                       VZ_ModelWriter::WriteObject1({&dome}, 0));
    if (!ok) std::fprintf(stderr, "vzmodel: cannot write %s/SKY.VZO\n", folder.c_str());
    ok = WriteSunAndFlares(folder) && ok;
    const CloudStyle styles[] = {
        {"Clouds_Clear01.png", 0.58f, 0.78f, 0.0f, 0.85f, {1.0f, 1.0f, 1.0f}, {0.78f, 0.8f, 0.85f}, 11},
        {"Clouds_Cloudy01.png", 0.44f, 0.68f, 0.0f, 0.95f, {0.98f, 0.98f, 0.98f}, {0.66f, 0.68f, 0.72f}, 23},
        {"Clouds_Showers01.png", 0.36f, 0.6f, 0.15f, 0.97f, {0.86f, 0.87f, 0.89f}, {0.5f, 0.52f, 0.56f}, 37},
        {"Clouds_Rain01.png", 0.25f, 0.55f, 0.6f, 1.0f, {0.7f, 0.71f, 0.73f}, {0.42f, 0.43f, 0.46f}, 53},
    };
    for (const CloudStyle& style : styles) ok = WriteCloudLayer(folder, style) && ok;
    ok = WriteScenery(folder) && ok;
    return ok;
}

}  // namespace VZR::VZModel
