// VZ_GrassBlade: one modelled blade of "3DBlades.bin", a 232-byte little-endian record. The
// blade stands in a local square of about -0.25..0.25 units in x and z with its root at height
// 0: five spine points from root to tip, two vertex normals per spine point (left, right), and
// the per-point and per-blade values the grass effect reads (see Grass.fx):
//   A0..A4  how far the spine point bends with the wind (0 at the root)
//   B0..B4  the light the point receives under its neighbours (darker near the ground)
//   C       the blade's rank: it is drawn where the sample's density is above C
//   D       the blade's tint: dry (-1) to lush (+1)
// The file: u32 record count, 8 bytes unused, then the records. Any thread (plain data).
#pragma once

#include <cstddef>

namespace VZR {

struct VZ_GrassBlade {
    float m_afSpine[5][3];
    float m_afNormals[10][3];
    float m_afA[5];
    float m_afB[5];
    float m_fC;
    float m_fWidth;  // the two vertices of a spine point lie half of it to either side
    float m_fD;

    static constexpr size_t kFileHeaderBytes = 12;
};
static_assert(sizeof(VZ_GrassBlade) == 232, "a stored blade is 232 bytes");
static_assert(offsetof(VZ_GrassBlade, m_afNormals) == 60 && offsetof(VZ_GrassBlade, m_afA) == 180 &&
                  offsetof(VZ_GrassBlade, m_afB) == 200 && offsetof(VZ_GrassBlade, m_fC) == 220 &&
                  offsetof(VZ_GrassBlade, m_fWidth) == 224 && offsetof(VZ_GrassBlade, m_fD) == 228,
              "blade record layout");

}  // namespace VZR
