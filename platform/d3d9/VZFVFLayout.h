// Platform-internal: the vertex layout a flexible vertex format (FVF) describes.
//
// Fields follow each other in Direct3D's order: position (XYZ, XYZRHW, XYZW, or XYZ with one
// to five blend values, the last of which holds four byte indices with LASTBETA_UBYTE4 or
// LASTBETA_D3DCOLOR), normal, point size, diffuse, specular, then the texture coordinate sets
// with 1 to 4 floats each. Plain value; any thread.
#pragma once

#include "VZTypes.h"

namespace VZR::Platform {

enum class VZPositionKind : BYTE { Xyz, XyzRhw, Xyzw };

struct VZFVFLayout {
    bool valid = false;  // false for an FVF without a known position
    VZPositionKind position = VZPositionKind::Xyz;
    BYTE blendWeights = 0;    // weight floats after the position (0..5)
    BYTE blendIndexKind = 0;  // 0 none, 1 UBYTE4 indices, 2 D3DCOLOR indices (in the last beta)
    UINT blendWeightOffset = 0;
    UINT blendIndexOffset = 0;
    bool hasNormal = false;
    UINT normalOffset = 0;
    bool hasPointSize = false;
    UINT pointSizeOffset = 0;
    bool hasDiffuse = false;
    UINT diffuseOffset = 0;
    bool hasSpecular = false;
    UINT specularOffset = 0;
    BYTE texCoordCount = 0;
    BYTE texCoordSize[8] = {};  // floats per set
    UINT texCoordOffset[8] = {};
    UINT stride = 0;  // bytes of one vertex
};

VZFVFLayout DecodeFVF(DWORD fvf);

}  // namespace VZR::Platform
