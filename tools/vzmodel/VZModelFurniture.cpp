// A golf course's furniture: bench, ball washer, tee markers, hole sign, rocks and footbridge,
// with their painted textures.
#include <cmath>
#include <string>

#include "tools/vzmodel/VZModelCourseObjects.h"
#include "tools/vzmodel/VZModelImage.h"
#include "tools/vzmodel/VZModelMesh.h"

namespace VZR::VZModel {

namespace {

constexpr float kPi = 3.14159265358979f;

// Turned by pitch (about x), then yaw (about y), then moved.
VZ_MeshSource At(VZ_MeshSource part, float x, float y, float z, float yaw = 0.0f, float pitch = 0.0f, float roll = 0.0f)
{
    VZ_Matrix rx, ry, rz;
    VZ_Matrix::RotationX(rx, pitch);
    VZ_Matrix::RotationY(ry, yaw);
    VZ_Matrix::RotationZ(rz, roll);
    return Placed(std::move(part), rx * rz * ry * Translation(x, y, z));
}

// A flat quad facing the normal, corners from the bottom-left going round, the texture's
// rectangle upright on it as seen from the front.
VZ_MeshSource Quad(const VZ_Vector3& a, const VZ_Vector3& b, const VZ_Vector3& c, const VZ_Vector3& d,
                   const VZ_Vector3& normal)
{
    VZ_MeshSource quad;
    const VZ_Vector3 first[3] = {a, b, c}, second[3] = {a, c, d};
    const float uvFirst[3][2] = {{0, 1}, {0, 0}, {1, 0}}, uvSecond[3][2] = {{0, 1}, {1, 0}, {1, 1}};
    Append(quad, Triangle(first, normal, uvFirst), 0, UVRect{});
    Append(quad, Triangle(second, normal, uvSecond), 0, UVRect{});
    return quad;
}

// A ball meeting painted wood or metal: a little spin grab, a dead bounce, most spin lost.
const std::vector<float> kWoodPhysics = {0.4f, 0.5f, 0.05f, 1.0f, 1.0f, 1.0f, 0.2f, 0.7f, 0.5f, 0.4f};
const std::vector<float> kStonePhysics = {0.3f, 0.65f, 0.05f, 1.0f, 1.0f, 1.0f, 0.1f, 0.8f, 0.6f, 0.5f};

VZ_MeshSource Finished(VZ_MeshSource mesh, const char* texture, const std::vector<float>& physics)
{
    mesh.diffuse = {texture};
    mesh.physics = physics;
    ComputeTangents(mesh);
    SortFacesByMaterial(mesh);
    return mesh;
}

// Bench.PNG: slats across the top half, the frames' green cast iron below.
const UVRect kSlat{0.0f, 0.0f, 1.0f, 0.5f}, kIron{0.0f, 0.5f, 1.0f, 1.0f};

}  // namespace

VZ_MeshSource MakeBench()
{
    constexpr float kLength = 1.8f, kSeat = 0.44f;
    VZ_MeshSource mesh;
    for (int i = 0; i < 4; ++i)
        Append(mesh, At(Box(kLength, 0.035f, 0.095f), 0.0f, kSeat, -0.2f + 0.105f * static_cast<float>(i)), 0, kSlat);
    // The back leans 15 degrees.
    for (int i = 0; i < 3; ++i) {
        const float h = 0.16f + 0.12f * static_cast<float>(i);
        Append(mesh, At(Box(kLength, 0.095f, 0.03f), 0.0f, kSeat + h, 0.165f + h * 0.26f, 0.0f, 0.26f), 0, kSlat);
    }
    for (float x : {-0.8f, 0.0f, 0.8f}) {
        const bool end = x != 0.0f;
        // Front leg up to the arm, back leg up the back, a rail under the seat, the arm.
        if (end) Append(mesh, Tube({{x, 0.0f, -0.2f}, {x, 0.35f, -0.21f}, {x, 0.64f, -0.2f}}, 0.028f, 8), 0, kIron);
        else Append(mesh, Tube({{x, 0.0f, -0.17f}, {x, kSeat - 0.02f, -0.19f}}, 0.022f, 8), 0, kIron);
        Append(mesh, Tube({{x, 0.0f, 0.24f}, {x, 0.3f, 0.2f}, {x, kSeat, 0.19f}, {x, kSeat + 0.42f, 0.3f}}, 0.028f, 8),
               0, kIron);
        Append(mesh, At(Box(0.05f, 0.05f, 0.46f), x, kSeat - 0.04f, 0.0f), 0, kIron);
        if (end) Append(mesh, Tube({{x, 0.64f, -0.25f}, {x, 0.66f, 0.0f}, {x, 0.7f, 0.23f}}, 0.03f, 8), 0, kIron);
    }
    return Finished(std::move(mesh), "Bench.PNG", kWoodPhysics);
}

VZ_MeshSource MakeBallWasher()
{
    // BallWasher.PNG: green paint, steel, towel, concrete.
    const UVRect paint{0.0f, 0.0f, 0.5f, 0.5f}, steel{0.5f, 0.0f, 1.0f, 0.5f};
    const UVRect towel{0.0f, 0.5f, 0.5f, 1.0f}, concrete{0.5f, 0.5f, 1.0f, 1.0f};
    VZ_MeshSource mesh;
    Append(mesh, Cylinder(0.2f, 0.05f, 20, true), 0, concrete);
    Append(mesh, Cylinder(0.035f, 0.82f, 10, false), 0, paint);
    Append(mesh, At(Box(0.15f, 0.24f, 0.24f), 0.0f, 0.92f, 0.0f), 0, paint);
    // The rounded top, its axis across.
    Append(mesh, At(Cylinder(0.12f, 0.15f, 16, true), -0.075f, 1.04f, 0.0f, 0.0f, 0.0f, -0.5f * kPi), 0, paint);
    Append(mesh, At(Cylinder(0.012f, 0.16f, 8, false), 0.0f, 1.14f, 0.0f), 0, steel);
    Append(mesh, At(Sphere(0.032f, 6, 10), 0.0f, 1.31f, 0.0f), 0, steel);
    // The ball slot's steel rim on the front, and the towel on its hook on the post.
    Append(mesh, At(Cylinder(0.03f, 0.01f, 12, true), 0.0f, 0.98f, -0.121f, 0.0f, -0.5f * kPi), 0, steel);
    Append(mesh, At(Box(0.02f, 0.02f, 0.05f), 0.0f, 0.74f, -0.05f), 0, steel);
    Append(mesh, At(Box(0.2f, 0.36f, 0.008f), 0.0f, 0.57f, -0.075f, 0.0f, 0.05f), 0, towel);
    return Finished(std::move(mesh), "BallWasher.PNG", kWoodPhysics);
}

namespace {

// A dome on a black rubber foot, wearing column n of TeeMarkers.PNG.
VZ_MeshSource TeeMarker(int column)
{
    const float u0 = 0.25f * static_cast<float>(column);
    VZ_MeshSource mesh;
    Append(mesh, Cylinder(0.105f, 0.025f, 20, true), 0, UVRect{u0, 0.85f, u0 + 0.25f, 1.0f});
    std::vector<ProfilePoint> dome;
    for (int i = 0; i <= 8; ++i) {
        const float a = 0.5f * kPi * static_cast<float>(i) / 8.0f;
        dome.push_back({0.1f * std::cos(a), 0.025f + 0.12f * std::sin(a)});
    }
    dome.back().r = 0.0f;
    Append(mesh, Lathe(dome, 20, true), 0, UVRect{u0, 0.0f, u0 + 0.25f, 0.85f});
    return Finished(std::move(mesh), "TeeMarkers.PNG", kWoodPhysics);
}

}  // namespace

VZ_MeshSource MakeTeeMarkerRed()
{
    return TeeMarker(0);
}
VZ_MeshSource MakeTeeMarkerWhite()
{
    return TeeMarker(1);
}
VZ_MeshSource MakeTeeMarkerYellow()
{
    return TeeMarker(2);
}
VZ_MeshSource MakeTeeMarkerBlue()
{
    return TeeMarker(3);
}

VZ_MeshSource MakeSign()
{
    // HoleSign.PNG: the painted face in the top three quarters, weathered wood below.
    const UVRect face{0.0f, 0.0f, 1.0f, 0.75f}, wood{0.0f, 0.75f, 1.0f, 1.0f};
    constexpr float kWidth = 0.7f, kHeight = 0.55f, kMiddle = 0.95f;
    VZ_MeshSource mesh;
    for (float x : {-0.28f, 0.28f}) Append(mesh, At(Box(0.08f, 1.28f, 0.08f), x, 0.64f, 0.05f), 0, wood);
    Append(mesh, At(Box(kWidth + 0.06f, kHeight + 0.06f, 0.04f), 0.0f, kMiddle, 0.0f), 0, wood);
    Append(mesh, At(Box(kWidth + 0.14f, 0.04f, 0.14f), 0.0f, kMiddle + kHeight * 0.5f + 0.05f, 0.02f), 0, wood);
    const float x = kWidth * 0.5f, y0 = kMiddle - kHeight * 0.5f, y1 = kMiddle + kHeight * 0.5f, z = -0.021f;
    Append(mesh, Quad({-x, y0, z}, {-x, y1, z}, {x, y1, z}, {x, y0, z}, {0, 0, -1}), 0, face);
    return Finished(std::move(mesh), "HoleSign.PNG", kWoodPhysics);
}

namespace {

// A granite boulder: a squashed sphere of that radius with lumps, sunk a little into the ground.
VZ_MeshSource Boulder(float radius, uint32_t seed)
{
    VZ_MeshSource rock = Placed(Sphere(radius, 9, 13), Scaling(1.0f, 0.7f, 0.82f) * Translation(0, radius * 0.5f, 0));
    const float s = 1.3f / radius;
    for (auto& v : rock.vertices) {
        const VZ_Vector3& p = v.vPosition;
        const float lumps = ValueNoise(p.x * s + p.y * 0.7f * s, p.z * s, seed) +
                            0.5f * ValueNoise(p.z * s * 2.1f, p.y * s * 2.1f + p.x * s, seed + 1);
        v.vPosition += v.vNormal * (radius * 0.3f * (lumps - 0.75f));
    }
    // Split faces: points beyond a few planes are pressed onto them, as frost cleaves stone.
    for (int cut = 0; cut < 6; ++cut) {
        const float yaw = 6.2832f * ValueNoise(static_cast<float>(cut) * 3.3f, 0.5f, seed + 2);
        const float tilt = 0.25f + 0.9f * ValueNoise(static_cast<float>(cut) * 2.1f, 1.5f, seed + 3);
        const VZ_Vector3 n(std::cos(yaw) * std::sin(tilt), std::cos(tilt), std::sin(yaw) * std::sin(tilt));
        const VZ_Vector3 centre(0.0f, radius * 0.45f, 0.0f);
        const float limit = radius * (0.55f + 0.15f * ValueNoise(static_cast<float>(cut), 2.5f, seed + 4));
        for (auto& v : rock.vertices) {
            const VZ_Vector3 d = v.vPosition - centre;
            const float beyond = d.x * n.x + d.y * n.y + d.z * n.z - limit;
            if (beyond > 0.0f) v.vPosition -= n * beyond;
        }
    }
    RecomputeNormals(rock);
    return rock;
}

}  // namespace

VZ_MeshSource MakeBoulder()
{
    VZ_MeshSource mesh;
    Append(mesh, Boulder(0.7f, 71), 0, UVRect{});
    return Finished(std::move(mesh), "Rock.PNG", kStonePhysics);
}

VZ_MeshSource MakeRocks()
{
    VZ_MeshSource mesh;
    Append(mesh, Boulder(0.6f, 72), 0, UVRect{});
    Append(mesh, At(Boulder(0.42f, 73), 0.85f, -0.03f, -0.3f, 1.1f), 0, UVRect{});
    Append(mesh, At(Boulder(0.28f, 74), -0.55f, -0.02f, -0.65f, 2.3f), 0, UVRect{});
    Append(mesh, At(Boulder(0.18f, 75), 0.3f, -0.02f, -0.85f, 0.4f), 0, UVRect{});
    return Finished(std::move(mesh), "Rock.PNG", kStonePhysics);
}

VZ_MeshSource MakeFootbridge()
{
    // Footbridge.PNG: deck boards on top, rough-sawn timber below.
    const UVRect boards{0.0f, 0.0f, 1.0f, 0.5f}, timber{0.0f, 0.5f, 1.0f, 1.0f};
    constexpr float kLength = 7.0f, kWidth = 1.5f, kRise = 0.45f;
    auto deck = [&](float x) { return kRise * std::cos(kPi * x / kLength); };
    auto arc = [&](float lift, float z) {
        std::vector<VZ_Vector3> path;
        for (int i = 0; i <= 14; ++i) {
            const float x = -kLength * 0.5f + kLength * static_cast<float>(i) / 14.0f;
            path.emplace_back(x, deck(x) + lift, z);
        }
        return path;
    };
    VZ_MeshSource mesh;
    constexpr int kBoards = 30;
    for (int i = 0; i < kBoards; ++i) {
        const float x = -kLength * 0.5f + kLength * (static_cast<float>(i) + 0.5f) / kBoards;
        const float slope = std::atan(-kRise * kPi / kLength * std::sin(kPi * x / kLength));
        Append(mesh, At(Box(kLength / kBoards - 0.02f, 0.05f, kWidth), x, deck(x) + 0.02f, 0.0f, 0.0f, 0.0f, slope), 0,
               boards);
    }
    for (float z : {-0.62f, 0.62f}) Append(mesh, Tube(arc(-0.07f, z), 0.08f, 8), 0, timber);
    for (float side : {-1.0f, 1.0f}) {
        const float z = side * (kWidth * 0.5f + 0.02f);
        for (int i = 0; i <= 4; ++i) {
            const float x = -kLength * 0.5f + 0.2f + (kLength - 0.4f) * static_cast<float>(i) / 4.0f;
            Append(mesh, At(Box(0.1f, 1.05f, 0.1f), x, deck(x) + 0.48f, z), 0, timber);
        }
        Append(mesh, Tube(arc(0.98f, z), 0.05f, 8), 0, timber);
        Append(mesh, Tube(arc(0.55f, z), 0.035f, 8), 0, timber);
    }
    return Finished(std::move(mesh), "Footbridge.PNG", kWoodPhysics);
}

namespace {

// Planks along u: each its own tone, grain along it, a dark gap at its edges.
Colour Plank(float u, float v, int boards, const Colour& base, uint32_t seed)
{
    const int board = static_cast<int>(v * static_cast<float>(boards));
    const float in = v * static_cast<float>(boards) - static_cast<float>(board);
    const float tone = 0.85f + 0.3f * ValueNoise(static_cast<float>(board) * 3.7f, 0.5f, seed);
    const float grain = 0.85f + 0.2f * ValueNoise(u * 30.0f, static_cast<float>(board) * 5.0f + in * 3.0f, seed + 1);
    const float gap = (in < 0.08f || in > 0.94f) ? 0.5f : 1.0f;
    return Shade(base, tone * grain * gap);
}

Colour Painted(const Colour& c, int x, int y, uint32_t seed)
{
    return Shade(c, 0.9f + 0.12f * ValueNoise(x * 0.4f, y * 0.4f, seed) +
                        0.05f * ValueNoise(x * 0.05f, y * 0.05f, seed + 1));
}

// The hole sign's face: a green panel with the number in a cream disc, the hole's plan (tee,
// fairway bending to the green, bunkers, a pond, the flag) and "PAR 4" with the yardage.
void PaintSignFace(Image& image)
{
    const int w = image.Width(), h = image.Height() * 3 / 4;
    const Colour panel{0.1f, 0.3f, 0.18f}, cream{0.93f, 0.9f, 0.8f};
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const bool border = x < 6 || y < 6 || x >= w - 6 || y >= h - 6;
            image.Set(x, y, border ? Colour{0.75f, 0.65f, 0.35f} : Painted(panel, x, y, 81));
        }
    // The plan on the right: rough, the fairway's bend, green, bunkers, pond, tee.
    auto inside = [&](float px, float py, float cx, float cy, float rx, float ry) {
        const float dx = (px - cx) / rx, dy = (py - cy) / ry;
        return dx * dx + dy * dy <= 1.0f;
    };
    // The fairway: a band from the tee (bottom) curving right to the green (top).
    auto centreAt = [&](float py) {
        const float t = 1.0f - (py - 14.0f) / static_cast<float>(h - 28);
        return static_cast<float>(w) * 0.72f + 22.0f * std::sin(t * kPi * 0.9f) - 10.0f * t;
    };
    for (int y = 14; y < h - 14; ++y)
        for (int x = w / 2 - 6; x < w - 14; ++x) {
            const float px = static_cast<float>(x), py = static_cast<float>(y);
            const float centre = centreAt(py), t = 1.0f - (py - 14.0f) / static_cast<float>(h - 28);
            Colour c = Painted({0.2f, 0.42f, 0.2f}, x, y, 82);
            if (std::fabs(px - centre) < 14.0f && t > 0.18f && t < 0.82f) c = Painted({0.4f, 0.66f, 0.3f}, x, y, 83);
            if (inside(px, py, centre - 6.0f, 36.0f, 17.0f, 13.0f)) c = {0.5f, 0.78f, 0.36f};
            if (inside(px, py, centre + 16.0f, 54.0f, 7.0f, 5.0f) || inside(px, py, centre - 20.0f, 100.0f, 6.0f, 9.0f))
                c = {0.93f, 0.86f, 0.62f};
            if (inside(px, py, centre - 30.0f, 128.0f, 14.0f, 10.0f)) c = {0.25f, 0.5f, 0.75f};
            if (inside(px, py, centre + 10.0f, static_cast<float>(h) - 30.0f, 8.0f, 5.0f)) c = {0.48f, 0.74f, 0.34f};
            image.Set(x, y, c);
        }
    // The flag on the green.
    const int flagX = static_cast<int>(centreAt(36.0f) - 4.0f);
    for (int y = 22; y < 38; ++y) image.Set(flagX, y, {0.95f, 0.95f, 0.95f});
    for (int y = 22; y < 28; ++y)
        for (int x = flagX + 1; x < flagX + 8; ++x) image.Set(x, y, {0.85f, 0.1f, 0.08f});
    // The number in its disc, then the par and length.
    const int discX = w / 4, discY = h / 3, radius = w / 6;
    for (int y = discY - radius; y <= discY + radius; ++y)
        for (int x = discX - radius; x <= discX + radius; ++x)
            if ((x - discX) * (x - discX) + (y - discY) * (y - discY) <= radius * radius) image.Set(x, y, cream);
    DrawText(image, "1", discX - TextWidth("1", 6) / 2, discY - 21, 6, panel);
    DrawText(image, "PAR 4", discX - TextWidth("PAR 4", 3) / 2, h - 70, 3, cream);
    DrawText(image, "385 YDS", discX - TextWidth("385 YDS", 2) / 2, h - 38, 2, cream);
}

}  // namespace

bool WriteFurnitureTextures(const std::string& folder)
{
    bool ok = true;
    auto save = [&](const Image& image, const char* name) { ok = image.SavePng(folder + "/" + name) && ok; };

    Image bench(256, 256);
    Paint(bench, 0, 0, 1, 0.5f, [](float u, float v, int, int) { return Plank(u, v, 4, {0.55f, 0.36f, 0.2f}, 91); });
    Paint(bench, 0, 0.5f, 1, 1, [](float, float, int x, int y) { return Painted({0.09f, 0.2f, 0.13f}, x, y, 92); });
    save(bench, "Bench.PNG");

    Image washer(256, 256);
    Paint(washer, 0, 0, 0.5f, 0.5f, [](float, float, int x, int y) {
        return Painted({0.1f, 0.32f, 0.18f}, x, y, 101);
    });
    Paint(washer, 0.5f, 0, 1, 0.5f, [](float u, float, int, int) {
        return Shade({0.78f, 0.79f, 0.8f}, 0.8f + 0.3f * std::sin(u * kPi));
    });
    Paint(washer, 0, 0.5f, 0.5f, 1, [](float u, float v, int x, int y) {
        const bool stripe = std::fabs(v - 0.8f) < 0.04f || std::fabs(v - 0.88f) < 0.02f;
        const float weave = 0.92f + 0.08f * ValueNoise(x * 1.3f, y * 1.3f, 102) + 0.04f * std::sin(u * 120.0f);
        return Shade(stripe ? Colour{0.1f, 0.3f, 0.55f} : Colour{0.95f, 0.95f, 0.93f}, weave);
    });
    Paint(washer, 0.5f, 0.5f, 1, 1, [](float, float, int x, int y) {
        return Shade({0.62f, 0.6f, 0.56f}, 0.85f + 0.2f * ValueNoise(x * 0.8f, y * 0.8f, 103));
    });
    save(washer, "BallWasher.PNG");

    // Red, white, yellow, blue: glossy paint darkening to the foot, a black rubber foot below.
    Image markers(128, 64);
    const Colour colours[4] = {{0.85f, 0.1f, 0.08f}, {0.95f, 0.95f, 0.93f}, {0.98f, 0.8f, 0.1f}, {0.1f, 0.25f, 0.75f}};
    for (int i = 0; i < 4; ++i) {
        const float u0 = 0.25f * static_cast<float>(i);
        Paint(markers, u0, 0, u0 + 0.25f, 0.85f, [&, i](float, float v, int x, int y) {
            return Painted(Shade(colours[i], 0.8f + 0.2f * v), x, y, 110 + static_cast<uint32_t>(i));
        });
        Paint(markers, u0, 0.85f, u0 + 0.25f, 1, [](float, float, int, int) { return Colour{0.06f, 0.06f, 0.06f}; });
    }
    save(markers, "TeeMarkers.PNG");

    Image sign(256, 256);
    PaintSignFace(sign);
    Paint(sign, 0, 0.75f, 1, 1, [](float u, float v, int, int) { return Plank(u, v, 2, {0.42f, 0.3f, 0.18f}, 121); });
    save(sign, "HoleSign.PNG");

    // Grey granite: speckled feldspar and mica, darker streaks, pale lichen in patches.
    Image rock(256, 256);
    Paint(rock, 0, 0, 1, 1, [](float u, float v, int x, int y) {
        const float speck = ValueNoise(x * 1.7f, y * 1.7f, 131);
        const float broad = TiledFbm(u, v, 4, 4, 132);
        Colour c = Shade({0.52f, 0.5f, 0.47f}, 0.7f + 0.5f * broad);
        if (speck > 0.78f) c = {0.78f, 0.76f, 0.72f};
        else if (speck < 0.18f) c = {0.2f, 0.2f, 0.21f};
        const float lichen = TiledFbm(u + 0.3f, v, 8, 3, 133);
        if (lichen > 0.64f) c = Mix(c, {0.6f, 0.62f, 0.5f}, std::fmin(0.7f, (lichen - 0.64f) * 6.0f));
        return c;
    });
    save(rock, "Rock.PNG");

    Image bridge(256, 256);
    Paint(bridge, 0, 0, 1, 0.5f, [](float u, float v, int, int) { return Plank(v, u, 1, {0.5f, 0.37f, 0.24f}, 141); });
    Paint(bridge, 0, 0.5f, 1, 1, [](float u, float v, int x, int y) {
        const float grain =
            0.8f + 0.25f * ValueNoise(u * 4.0f, v * 60.0f, 142) + 0.08f * ValueNoise(x * 0.9f, y * 0.9f, 143);
        return Shade({0.36f, 0.27f, 0.18f}, grain);
    });
    save(bridge, "Footbridge.PNG");
    return ok;
}

}  // namespace VZR::VZModel
