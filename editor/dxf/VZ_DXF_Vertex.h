// One VERTEX record of a POLYLINE. A plain value; owner: its polyline.
#pragma once

namespace VZR {

struct VZ_DXF_Vertex {
    float x = 0.0f, y = 0.0f, z = 0.0f;     // 10/20/30
    float m_fStartWidth = 0.0f;             // 40
    float m_fEndWidth = 0.0f;               // 41
    float m_fBulge = 0.0f;                  // 42
    float m_fTangent = 0.0f;                // 50, curve-fit tangent direction
    int m_iFlags = 0;                       // 70
    int m_aiMeshIndices[4] = {0, 0, 0, 0};  // 71 to 74
};

}  // namespace VZR
