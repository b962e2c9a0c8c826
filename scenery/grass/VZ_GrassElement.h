// VZ_GrassElement: 2 x 2 units of grass (4 x 4 samples) decoded from a cell's samples when the
// cell comes near the camera; 16 x 16 per cell, element (row, column) at x = cell minimum x +
// 2 column, z = cell minimum z + 2 row. The 4 x 4 arrays are row-major with rows along z; the
// 5 x 5 corner grids add the next row and column. Main thread (the grass's slice pool).
#pragma once

namespace VZR {

struct VZ_GrassElement {
    float m_afPosition[3];  // x, 0, z of the minimum corner
    int m_iBoundary;
    float m_afDensity[16];
    int m_aiMirrorX[16];
    int m_aiMirrorZ[16];
    float m_afHeightScale[16];  // sample length x 2
    float m_afSway[16];         // -0.25..0.25, drawn anew at each decode
    float m_afCornerHeights[25];
    float m_afCornerColours[25][3];
    float m_fMeanDensity;
    float m_fMeanHeightScale;
};

}  // namespace VZR
