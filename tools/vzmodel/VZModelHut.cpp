// The greenkeeper's hut placed on courses: plank walls on a stone footing, a pitched shingle
// roof with gables, a door, windows and a chimney, with its painted texture.
#include <algorithm>
#include <cmath>

#include "tools/vzmodel/VZModelContent.h"
#include "tools/vzmodel/VZModelImage.h"
#include "tools/vzmodel/VZModelMesh.h"

namespace VZR::VZModel {

namespace {

// Regions of the hut's texture.
const UVRect kPlanks{0.0f, 0.0f, 0.5f, 0.5f}, kShingles{0.5f, 0.0f, 1.0f, 0.5f};
const UVRect kDoor{0.0f, 0.5f, 0.25f, 1.0f}, kWindow{0.25f, 0.5f, 0.5f, 1.0f}, kStone{0.5f, 0.5f, 1.0f, 1.0f};

VZ_MeshSource HutAt(VZ_MeshSource part, float x, float y, float z, float pitch = 0.0f)
{
    VZ_Matrix rotation, move;
    VZ_Matrix::RotationX(rotation, pitch);
    VZ_Matrix::Translation(move, x, y, z);
    Transform(part, rotation * move);
    return part;
}

}  // namespace

VZ_MeshSource MakeHut()
{
    constexpr float kWidth = 4.0f, kDepth = 3.0f, kWall = 2.4f, kRidge = 3.4f, kOverhang = 0.35f;
    VZ_MeshSource mesh;
    Append(mesh, HutAt(Box(kWidth + 0.3f, 0.3f, kDepth + 0.3f), 0, 0.1f, 0), 0, kStone);
    Append(mesh, HutAt(Box(kWidth, kWall, kDepth), 0, kWall * 0.5f + 0.2f, 0), 0, kPlanks);

    // Gables: plank triangles under the ridge at both ends.
    const float top = kWall + 0.2f;
    for (float side : {-1.0f, 1.0f}) {
        const float x = side * kWidth * 0.5f;
        const VZ_Vector3 corners[3] = {{x, top, -kDepth * 0.5f}, {x, top, kDepth * 0.5f}, {x, kRidge + 0.2f, 0.0f}};
        const float uv[3][2] = {{0.0f, 1.0f}, {1.0f, 1.0f}, {0.5f, 0.55f}};
        Append(mesh, Triangle(corners, {side, 0.0f, 0.0f}, uv), 0, kPlanks);
    }

    // The roof: two shingle slabs meeting at the ridge.
    const float run = kDepth * 0.5f + kOverhang, rise = (kRidge - kWall) * (run / (kDepth * 0.5f));
    const float slope = std::sqrt(run * run + rise * rise), angle = std::atan2(rise, run);
    for (float side : {-1.0f, 1.0f}) {
        VZ_MeshSource slab = Box(kWidth + 2.0f * kOverhang, 0.12f, slope);
        Append(mesh, HutAt(std::move(slab), 0.0f, kRidge + 0.2f - rise * 0.5f + 0.06f, side * run * 0.5f, side * angle),
               0, kShingles);
    }

    // Door and windows on the front (-z), a window on each end, the chimney.
    const float front = -kDepth * 0.5f - 0.03f;
    Append(mesh, HutAt(Box(0.9f, 1.9f, 0.06f), 0.9f, 1.15f, front), 0, kDoor);
    Append(mesh, HutAt(Box(0.8f, 0.7f, 0.06f), -0.9f, 1.55f, front), 0, kWindow);
    Append(mesh, HutAt(Box(0.06f, 0.7f, 0.8f), -kWidth * 0.5f - 0.03f, 1.55f, 0.2f), 0, kWindow);
    Append(mesh, HutAt(Box(0.06f, 0.7f, 0.8f), kWidth * 0.5f + 0.03f, 1.55f, -0.2f), 0, kWindow);
    Append(mesh, HutAt(Box(0.45f, 1.3f, 0.45f), 1.2f, kRidge - 0.1f, 0.7f), 0, kStone);

    mesh.diffuse = {"Hut.PNG"};
    // Friction, restitution, rolling, power range and spin purchase, then how a ball meets the
    // planks: a little spin grab, a dead bounce that deadens more head-on, most spin lost.
    mesh.physics = {0.4f, 0.5f, 0.05f, 1.0f, 1.0f, 1.0f, 0.2f, 0.7f, 0.5f, 0.4f};
    ComputeTangents(mesh);
    return mesh;
}

void PaintHut(Image& image)
{
    const int w = image.Width(), h = image.Height();
    auto region = [&](const UVRect& r, auto f) {
        const int x0 = static_cast<int>(r.u0 * w), x1 = static_cast<int>(r.u1 * w);
        const int y0 = static_cast<int>(r.v0 * h), y1 = static_cast<int>(r.v1 * h);
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                image.Set(x, y, f((x - x0 + 0.5f) / (x1 - x0), (y - y0 + 0.5f) / (y1 - y0), x, y));
    };
    auto shade = [](Colour c, float k) { return Colour{c.r * k, c.g * k, c.b * k}; };

    // Weathered horizontal boards: each its own tone, grain along it, dark gaps between.
    region(kPlanks, [&](float u, float v, int x, int y) {
        const int board = static_cast<int>(v * 11.0f);
        const float inBoard = v * 11.0f - board;
        const float tone = 0.85f + 0.25f * ValueNoise(static_cast<float>(board) * 3.1f, 0.5f, 31);
        const float grain = 0.85f + 0.2f * ValueNoise(u * 40.0f, board * 7.0f + inBoard * 2.0f, 32) +
                            0.06f * ValueNoise(x * 0.7f, y * 0.1f, 33);
        const float gap = inBoard < 0.07f ? 0.45f : 1.0f;
        const float nail =
            (std::fabs(u - 0.05f) < 0.006f || std::fabs(u - 0.95f) < 0.006f) && std::fabs(inBoard - 0.5f) < 0.05f
                ? 0.5f
                : 1.0f;
        return shade(Colour{0.47f, 0.33f, 0.2f}, tone * grain * gap * nail);
    });
    // Shingles in staggered rows, each slightly different, shadowed at its lower edge.
    region(kShingles, [&](float u, float v, int x, int y) {
        const int row = static_cast<int>(v * 12.0f);
        const float inRow = v * 12.0f - row;
        const float su = u * 9.0f + (row % 2) * 0.5f;
        const int column = static_cast<int>(su);
        const float tone = 0.75f + 0.35f * ValueNoise(column * 2.3f, row * 1.7f, 41);
        const float edge = std::min(su - column, 1.0f - (su - column)) < 0.04f ? 0.55f : 1.0f;
        const float lip = 0.6f + 0.4f * std::min(1.0f, (1.0f - inRow) * 4.0f);
        const float moss = ValueNoise(x * 0.05f, y * 0.05f, 42);
        const Colour base = moss > 0.7f ? Colour{0.3f, 0.34f, 0.2f} : Colour{0.36f, 0.2f, 0.15f};
        return shade(base, tone * edge * lip * (0.9f + 0.1f * ValueNoise(x * 0.9f, y * 0.9f, 43)));
    });
    // A painted door: vertical boards in a frame, a handle.
    region(kDoor, [&](float u, float v, int x, int y) {
        const bool frame = u < 0.08f || u > 0.92f || v < 0.05f;
        const float board = std::fmod(u * 5.0f, 1.0f) < 0.06f ? 0.6f : 1.0f;
        const bool handle = std::fabs(u - 0.8f) < 0.04f && std::fabs(v - 0.52f) < 0.025f;
        if (handle) return Colour{0.75f, 0.65f, 0.3f};
        const float n = 0.9f + 0.15f * ValueNoise(x * 0.3f, y * 0.05f, 51);
        return frame ? shade(Colour{0.85f, 0.85f, 0.8f}, n) : shade(Colour{0.18f, 0.3f, 0.22f}, n * board);
    });
    // A window: white frame and bars, dark glass catching the sky towards its top.
    region(kWindow, [&](float u, float v, int, int) {
        const bool frame =
            u < 0.1f || u > 0.9f || v < 0.1f || v > 0.9f || std::fabs(u - 0.5f) < 0.03f || std::fabs(v - 0.5f) < 0.03f;
        if (frame) return Colour{0.9f, 0.9f, 0.86f};
        const float sky = 1.0f - v;
        return Colour{0.12f + 0.35f * sky * sky, 0.16f + 0.4f * sky * sky, 0.22f + 0.45f * sky * sky};
    });
    // Field stones in mortar.
    region(kStone, [&](float u, float v, int x, int y) {
        const float cu = u * 7.0f + ValueNoise(u * 5.0f, v * 5.0f, 61) * 0.6f;
        const float cv = v * 6.0f + ValueNoise(u * 5.0f, v * 5.0f, 62) * 0.6f;
        const float fu = cu - std::floor(cu), fv = cv - std::floor(cv);
        const float mortar = std::min(std::min(fu, 1.0f - fu), std::min(fv, 1.0f - fv)) < 0.08f ? 1.0f : 0.0f;
        const float tone = 0.7f + 0.35f * ValueNoise(std::floor(cu) * 1.9f, std::floor(cv) * 2.7f, 63);
        const float n = 0.9f + 0.12f * ValueNoise(x * 0.5f, y * 0.5f, 64);
        return mortar > 0.0f ? shade(Colour{0.62f, 0.6f, 0.55f}, n) : shade(Colour{0.5f, 0.48f, 0.45f}, tone * n);
    });
}

}  // namespace VZR::VZModel
