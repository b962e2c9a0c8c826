// VZ_GrassBladeInstance: one sample near the camera drawn as 3D blades: its position, density,
// mirror flags, height scale and sway, and the ground height and colour at its four corners in
// the order (row, column), (row + 1, column), (row + 1, column + 1), (row, column + 1). Rebuilt
// every frame by VZ_Grass::Update. Main thread.
#pragma once

namespace VZR {

struct VZ_GrassBladeInstance {
    float m_afPosition[3];
    float m_fDensity;
    int m_iMirrorX;
    int m_iMirrorZ;
    float m_fHeightScale;
    float m_fSway;
    float m_afCornerHeights[4];
    float m_afCornerColours[4][3];
};

}  // namespace VZR
