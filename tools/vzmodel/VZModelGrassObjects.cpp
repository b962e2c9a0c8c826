// The grass objects a line scatters over its area (reeds, a tuft of long grass, wild flowers,
// a small shrub) with their textures, and the 2D object pictures.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string>

#include "tools/vzmodel/VZModelCourseObjects.h"
#include "tools/vzmodel/VZModelImage.h"
#include "tools/vzmodel/VZModelMesh.h"
#include "foundation/VZ_Maths.h"

namespace VZR::VZModel {

namespace {

// A repeatable draw in 0..1 for the i-th element of a model.
float Draw(int i, uint32_t seed)
{
    return ValueNoise(static_cast<float>(i) * 7.31f + 0.5f, 0.5f, seed);
}

// A tapered blade seen from both sides: from the base up, leaning its height times lean
// towards the yaw, curving as it goes; u across, v from the tip (0) to the base (1).
VZ_MeshSource Blade(const VZ_Vector3& base, float yaw, float height, float width, float lean)
{
    constexpr int kSegments = 4;
    const VZ_Vector3 out(std::sin(yaw), 0.0f, std::cos(yaw)), side(std::cos(yaw), 0.0f, -std::sin(yaw));
    VZ_Vector3 centre[kSegments + 1];
    float half[kSegments + 1];
    for (int i = 0; i <= kSegments; ++i) {
        const float t = static_cast<float>(i) / kSegments;
        centre[i] =
            base + out * (lean * height * t * t) + VZ_Vector3(0.0f, height * t * (1.0f - 0.35f * lean * t), 0.0f);
        half[i] = 0.5f * width * std::pow(1.0f - t, 0.6f) + 0.0005f;
    }
    // Each side: a strip of two vertices per level sharing its corners, wound to face its way.
    VZ_MeshSource blade;
    for (float facing : {1.0f, -1.0f}) {
        const WORD base = static_cast<WORD>(blade.vertices.size());
        for (int i = 0; i <= kSegments; ++i) {
            const VZ_Vector3 along = centre[std::min(i + 1, kSegments)] - centre[std::max(i - 1, 0)];
            VZ_Vector3 normal;
            VZ_Vector3::Cross(normal, side, along);
            normal.Normalise();
            normal = normal * facing;
            const float v = 1.0f - static_cast<float>(i) / kSegments;
            blade.vertices.push_back({centre[i] - side * half[i], normal, 0.0f, v});
            blade.vertices.push_back({centre[i] + side * half[i], normal, 1.0f, v});
        }
        for (int i = 0; i < kSegments; ++i) {
            const WORD a = static_cast<WORD>(base + 2 * i), b = static_cast<WORD>(a + 1), c = static_cast<WORD>(a + 3),
                       d = static_cast<WORD>(a + 2);
            for (std::array<WORD, 3> t : {std::array<WORD, 3>{a, b, c}, std::array<WORD, 3>{a, c, d}}) {
                // As the mesh builder winds: the corners' cross product along their normals.
                const VZ_Vector3& p0 = blade.vertices[t[0]].vPosition;
                VZ_Vector3 face;
                VZ_Vector3::Cross(face, blade.vertices[t[1]].vPosition - p0, blade.vertices[t[2]].vPosition - p0);
                const VZ_Vector3& n = blade.vertices[t[0]].vNormal;
                if (face.x * n.x + face.y * n.y + face.z * n.z < 0.0f) std::swap(t[1], t[2]);
                blade.faces.push_back({{t[0], t[1], t[2]}, 0});
            }
        }
    }
    return blade;
}

// A ring of blades about the origin: count of them, heights between low and high, each
// leaning out by lean (more for the outer ones).
void Clump(VZ_MeshSource& mesh, int count, float radius, float low, float high, float width, float lean,
           const UVRect& uv, uint32_t seed)
{
    for (int i = 0; i < count; ++i) {
        const float yaw = 2.0f * VZ_PI * (static_cast<float>(i) * 0.618034f + 0.3f * Draw(i, seed));
        const float r = radius * std::sqrt(Draw(i, seed + 1));
        const VZ_Vector3 base(std::sin(yaw) * r, 0.0f, std::cos(yaw) * r);
        const float height = low + (high - low) * Draw(i, seed + 2);
        Append(mesh,
               Blade(base, yaw + 0.6f * (Draw(i, seed + 3) - 0.5f), height, width, lean * (0.4f + Draw(i, seed + 4))),
               0, uv);
    }
}

VZ_MeshSource FinishedGrassObject(VZ_MeshSource mesh, const char* texture, bool shadow)
{
    mesh.diffuse = {texture};
    if (!shadow) mesh.dwObjectFlags = ModelFormat::kObjectNoShadow;
    ComputeTangents(mesh);
    return mesh;
}

}  // namespace

VZ_MeshSource MakeReeds()
{
    // Reeds.PNG: blades on the left half, the bulrush heads top right, their stalks below.
    const UVRect blades{0.0f, 0.0f, 0.5f, 1.0f}, head{0.5f, 0.0f, 1.0f, 0.5f}, stalk{0.5f, 0.5f, 1.0f, 1.0f};
    VZ_MeshSource mesh;
    Clump(mesh, 16, 0.3f, 1.0f, 1.7f, 0.045f, 0.35f, blades, 201);
    for (int i = 0; i < 5; ++i) {
        const float yaw = 2.0f * VZ_PI * (0.2f * static_cast<float>(i) + 0.1f * Draw(i, 205));
        const float r = 0.22f * Draw(i, 206), height = 1.35f + 0.35f * Draw(i, 207),
                    lean = 0.06f * (Draw(i, 208) - 0.5f);
        const VZ_Vector3 foot(std::sin(yaw) * r, 0.0f, std::cos(yaw) * r);
        const VZ_Vector3 top = foot + VZ_Vector3(lean, height, lean);
        Append(mesh, Placed(Cylinder(0.006f, 1.0f, 5, false), Between(foot, top)), 0, stalk);
        const VZ_Vector3 up = top - foot;
        Append(mesh, Placed(Cylinder(0.018f, 1.0f, 8, true), Between(top - up * 0.13f, top - up * 0.02f)), 0, head);
    }
    return FinishedGrassObject(std::move(mesh), "Reeds.PNG", true);
}

VZ_MeshSource MakeTuft()
{
    VZ_MeshSource mesh;
    Clump(mesh, 36, 0.12f, 0.28f, 0.55f, 0.024f, 0.8f, UVRect{}, 211);
    return FinishedGrassObject(std::move(mesh), "Tuft.PNG", false);
}

VZ_MeshSource MakeWildFlowers()
{
    // WildFlowers.PNG: leaves on the left quarter, stems beside them, four flowers' heads
    // (ox-eye daisy, buttercup, cornflower, poppy) in the right half.
    const UVRect leaves{0.0f, 0.0f, 0.25f, 1.0f}, stems{0.25f, 0.0f, 0.5f, 1.0f};
    VZ_MeshSource mesh;
    Clump(mesh, 12, 0.15f, 0.12f, 0.25f, 0.018f, 0.7f, leaves, 221);
    for (int i = 0; i < 9; ++i) {
        const float yaw = 2.0f * VZ_PI * (static_cast<float>(i) * 0.618034f);
        const float r = 0.2f * std::sqrt(Draw(i, 222)), height = 0.25f + 0.22f * Draw(i, 223);
        const VZ_Vector3 foot(std::sin(yaw) * r, 0.0f, std::cos(yaw) * r);
        const VZ_Vector3 top = foot + VZ_Vector3(std::sin(yaw) * 0.05f, height, std::cos(yaw) * 0.05f);
        Append(mesh, Placed(Cylinder(0.003f, 1.0f, 4, false), Between(foot, top)), 0, stems);
        const int kind = i % 4;
        const float u0 = 0.5f + 0.125f * static_cast<float>(kind);
        // The head: a shallow cone of petals facing up, seen from above and below.
        const float size = kind == 1 ? 0.016f : 0.026f;
        VZ_MeshSource flower = Lathe({{0.0f, 0.0f}, {size, 0.004f}, {0.0f, 0.008f}}, 10, false);
        Append(mesh, Placed(std::move(flower), Translation(top.x, top.y, top.z)), 0,
               UVRect{u0, 0.0f, u0 + 0.125f, 1.0f});
    }
    return FinishedGrassObject(std::move(mesh), "WildFlowers.PNG", false);
}

VZ_MeshSource MakeShrub()
{
    VZ_MeshSource mesh;
    for (int i = 0; i < 10; ++i) {
        const float yaw = 2.0f * VZ_PI * static_cast<float>(i) / 9.0f, r = i == 0 ? 0.0f : 0.22f + 0.12f * Draw(i, 233);
        const float size = i == 0 ? 0.4f : 0.2f + 0.1f * Draw(i, 231);
        VZ_MeshSource lobe =
            Placed(Sphere(size, 8, 12),
                   Scaling(1.0f, 0.85f, 1.0f) *
                       Translation(std::sin(yaw) * r, size * 0.85f + (i == 0 ? 0.08f : 0.0f), std::cos(yaw) * r));
        Displace(lobe, [&](const VZ_Vector3& p) {
            return size * 0.25f *
                   (ValueNoise(p.x * 9.0f + p.y * 4.0f, p.z * 9.0f, 232 + static_cast<uint32_t>(i)) - 0.5f);
        });
        Append(mesh, lobe, 0, UVRect{});
    }
    return FinishedGrassObject(std::move(mesh), "Shrub.PNG", true);
}

namespace {

// Green along a blade from a darker base to a paler tip (v: tip 0, base 1), a vein down the
// middle, the edges a shade darker.
Colour BladeColour(float u, float v, const Colour& base, const Colour& tip, int x, int y, uint32_t seed)
{
    const float vein = std::fabs(u - 0.5f) < 0.06f ? 1.12f : 1.0f;
    const float edge = 0.8f + 0.2f * std::sin(u * VZ_PI);
    const float n = 0.9f + 0.15f * ValueNoise(x * 0.3f, y * 0.05f, seed);
    return Shade(Mix(tip, base, Smooth(0.0f, 1.0f, v)), vein * edge * n);
}

// Leaves in light and shade: small overlapping leaf shapes over darker gaps.
Colour Leaves(float x, float y, const Colour& light, const Colour& dark, uint32_t seed)
{
    const float cells = ValueNoise(x, y, seed), fine = ValueNoise(x * 2.7f, y * 2.7f, seed + 1);
    const float broad = ValueNoise(x * 0.15f, y * 0.15f, seed + 2);
    const float leaf = Smooth(0.25f, 0.55f, 0.45f * cells + 0.35f * fine + 0.2f * broad);
    const Colour lit = Mix(light, Shade(light, 1.25f), Smooth(0.6f, 0.9f, fine));
    return Mix(Mix(dark, light, 0.25f), lit, leaf);
}

// 2D pictures: an RGBA image with f(x, y in 0..1, y down) -> colour and coverage.
template <class F> Image GrassPicture(int size, F f)
{
    Image image(size, size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            float alpha = 0.0f;
            const Colour c = f((x + 0.5f) / size, (y + 0.5f) / size, alpha);
            // Clear at the rim, so a wrapping filter brings no edge of the far side over.
            const bool rim = x < 8 || y < 8 || x >= size - 8 || y >= size - 8;
            image.Set(x, y, c, rim ? 0.0f : alpha);
        }
    return image;
}

}  // namespace

bool WriteGrassObjectTextures(const std::string& folder)
{
    bool ok = true;
    auto save = [&](const Image& image, const char* name) { ok = image.SavePng(folder + "/" + name) && ok; };

    Image reeds(128, 256);
    Paint(reeds, 0, 0, 0.5f, 1, [](float u, float v, int x, int y) {
        return BladeColour(u, v, {0.22f, 0.36f, 0.14f}, {0.62f, 0.62f, 0.32f}, x, y, 241);
    });
    Paint(reeds, 0.5f, 0, 1, 0.5f, [](float, float, int x, int y) {
        return Shade({0.3f, 0.18f, 0.1f}, 0.8f + 0.3f * ValueNoise(x * 0.8f, y * 0.8f, 242));
    });
    Paint(reeds, 0.5f, 0.5f, 1, 1, [](float, float v, int, int) {
        return Mix({0.45f, 0.5f, 0.25f}, {0.25f, 0.38f, 0.15f}, v);
    });
    save(reeds, "Reeds.PNG");

    Image tuft(64, 128);
    Paint(tuft, 0, 0, 1, 1, [](float u, float v, int x, int y) {
        // Straw-coloured tips on long rough grass.
        const Colour c = BladeColour(u, v, {0.2f, 0.34f, 0.1f}, {0.45f, 0.55f, 0.2f}, x, y, 251);
        return v < 0.25f ? Mix(Colour{0.78f, 0.72f, 0.45f}, c, Smooth(0.0f, 0.25f, v)) : c;
    });
    save(tuft, "Tuft.PNG");

    Image flowers(256, 64);
    Paint(flowers, 0, 0, 0.25f, 1, [](float u, float v, int x, int y) {
        return BladeColour(u, v, {0.18f, 0.32f, 0.12f}, {0.35f, 0.52f, 0.2f}, x, y, 261);
    });
    Paint(flowers, 0.25f, 0, 0.5f, 1, [](float, float, int, int) { return Colour{0.3f, 0.45f, 0.18f}; });
    // Each head: petals (v to 0.5 the underside to the rim, then the upper side to the
    // centre); five lobes round, the heart at the top of v.
    const struct {
        Colour petal, heart;
    } heads[4] = {{{0.97f, 0.97f, 0.94f}, {0.95f, 0.75f, 0.1f}},
                  {{1.0f, 0.85f, 0.1f}, {0.9f, 0.7f, 0.05f}},
                  {{0.3f, 0.42f, 0.9f}, {0.2f, 0.2f, 0.45f}},
                  {{0.9f, 0.12f, 0.08f}, {0.1f, 0.08f, 0.08f}}};
    for (int k = 0; k < 4; ++k)
        Paint(flowers, 0.5f + 0.125f * static_cast<float>(k), 0, 0.625f + 0.125f * static_cast<float>(k), 1,
              [&, k](float u, float v, int, int) {
                  if (v > 0.8f) return heads[k].heart;
                  const float lobe = 0.85f + 0.15f * std::cos(u * 10.0f * VZ_PI);
                  return Shade(heads[k].petal, v < 0.5f ? 0.75f * lobe : lobe);
              });
    save(flowers, "WildFlowers.PNG");

    Image shrub(256, 256);
    Paint(shrub, 0, 0, 1, 1, [](float u, float v, int, int) {
        return Leaves(u * 70.0f, v * 70.0f, {0.28f, 0.45f, 0.17f}, {0.08f, 0.16f, 0.06f}, 271);
    });
    save(shrub, "Shrub.PNG");
    return ok;
}

bool WritePictures2D(const std::string& folder)
{
    bool ok = true;
    auto save = [&](const Image& image, const char* name) { ok = image.SavePng(folder + "/" + name) && ok; };

    // A round bush: overlapping leafy lobes lit from the upper left on a short stem, the
    // outline ragged with leaves.
    save(GrassPicture(256,
                      [](float x, float y, float& alpha) {
                          const float dx = (x - 0.5f) / 0.46f, dy = (y - 0.58f) / 0.42f;
                          const float ragged = 0.12f * (ValueNoise(x * 30.0f, y * 30.0f, 281) - 0.5f) +
                                               0.1f * (ValueNoise(std::atan2(dy, dx) * 3.0f, 0.5f, 282) - 0.5f);
                          const float d = std::sqrt(dx * dx + dy * dy) + ragged;
                          const bool stem = std::fabs(x - 0.5f) < 0.02f && y > 0.9f;
                          alpha = d < 1.0f || stem ? 1.0f : 0.0f;
                          if (stem) return Colour{0.25f, 0.18f, 0.1f};
                          const float light = std::fmax(
                              0.0f, 1.0f - 0.55f * std::sqrt((dx + 0.4f) * (dx + 0.4f) + (dy + 0.5f) * (dy + 0.5f)));
                          return Shade(Leaves(x * 48.0f, y * 48.0f, {0.34f, 0.5f, 0.2f}, {0.06f, 0.14f, 0.05f}, 283),
                                       0.55f + 0.75f * light);
                      }),
         "Bush 2D.PNG");

    // Wild flowers in long grass: blades rising from the bottom, coloured heads among them.
    save(GrassPicture(256,
                      [](float x, float y, float& alpha) {
                          // Clear pixels keep the grass's colour, so filtering fringes the blades with green.
                          alpha = 0.0f;
                          Colour c{0.3f, 0.45f, 0.18f};
                          for (int i = 0; i < 45; ++i) {
                              const float root = Draw(i, 291), height = 0.35f + 0.5f * Draw(i, 292),
                                          lean = 0.25f * (Draw(i, 293) - 0.5f);
                              const float t = (1.0f - y) / height;
                              if (t < 0.0f || t > 1.0f) continue;
                              const float cx = 0.1f + 0.8f * root + lean * t * t, width = 0.008f * (1.0f - t) + 0.0015f;
                              if (std::fabs(x - cx) < width) {
                                  alpha = 1.0f;
                                  c = Mix(Colour{0.16f, 0.3f, 0.1f}, Colour{0.5f, 0.6f, 0.25f}, t);
                              }
                          }
                          const Colour petals[4] = {
                              {0.97f, 0.97f, 0.94f}, {1.0f, 0.85f, 0.1f}, {0.35f, 0.45f, 0.92f}, {0.9f, 0.15f, 0.1f}};
                          for (int i = 0; i < 22; ++i) {
                              const float fx = 0.12f + 0.76f * Draw(i, 294), fy = 0.2f + 0.45f * Draw(i, 295);
                              const float d = std::hypot(x - fx, (y - fy) * 1.4f);
                              if (d < 0.028f) {
                                  alpha = 1.0f;
                                  c = d < 0.009f ? Colour{0.9f, 0.7f, 0.1f} : petals[i % 4];
                              }
                          }
                          return c;
                      }),
         "Wild Flowers 2D.PNG");

    // Heather: a low mound of dark stems and leaves covered in purple flower spikes.
    save(GrassPicture(
             256,
             [](float x, float y, float& alpha) {
                 const float top = 0.45f + 0.12f * std::fabs(x - 0.5f) * 2.0f +
                                   0.06f * ValueNoise(x * 25.0f, 0.5f, 301) + 0.25f * (x - 0.5f) * (x - 0.5f) * 4.0f;
                 const bool inside = y > top && x > 0.04f && x < 0.96f;
                 alpha = inside ? 1.0f : 0.0f;
                 const float spikes = ValueNoise(x * 60.0f, y * 25.0f, 302);
                 const Colour base = Leaves(x * 50.0f, y * 50.0f, {0.2f, 0.3f, 0.15f}, {0.05f, 0.09f, 0.05f}, 303);
                 const Colour bloom =
                     Mix(Colour{0.55f, 0.25f, 0.55f}, Colour{0.8f, 0.5f, 0.78f}, ValueNoise(x * 90.0f, y * 90.0f, 304));
                 return spikes > 0.45f + 0.4f * (y - top) ? bloom : base;
             }),
         "Heather 2D.PNG");
    return ok;
}

}  // namespace VZR::VZModel
