/*
 * Turns an FVF bit mask into byte offsets and a stride. A running offset starts past the position
 * and grows with each optional field present, so the order of the tests is the order of the fields
 * in memory. The result counts only when valid is set, which happens last, once the position and
 * the texture set count have been accepted.
 */
#include "platform/d3d9/VZFVFLayout.h"

#include "platform/d3d9/VZD3D9Constants.h"

namespace VZR::Platform {

VZFVFLayout DecodeFVF(DWORD fvf)
{
    VZFVFLayout layout;
    UINT offset = 0;
    const DWORD position = fvf & D3DFVF_POSITION_MASK;
    switch (position) {
    case D3DFVF_XYZ:
        offset = 12;
        break;
    case D3DFVF_XYZRHW:
        layout.position = VZPositionKind::XyzRhw;
        offset = 16;
        break;
    case D3DFVF_XYZW:
        layout.position = VZPositionKind::Xyzw;
        offset = 16;
        break;
    case D3DFVF_XYZB1:
    case D3DFVF_XYZB2:
    case D3DFVF_XYZB3:
    case D3DFVF_XYZB4:
    case D3DFVF_XYZB5: {
        // The codes lie 2 apart above XYZRHW, which is 4: XYZB1 gives (6 - 4) / 2 = 1 and XYZB5
        // gives (14 - 4) / 2 = 5.
        const BYTE betas = static_cast<BYTE>((position - D3DFVF_XYZRHW) / 2);  // XYZB1 is 6
        offset = 12;
        layout.blendWeightOffset = offset;
        layout.blendWeights = betas;
        if ((fvf & (D3DFVF_LASTBETA_UBYTE4 | D3DFVF_LASTBETA_D3DCOLOR)) != 0) {
            // XYZB4 with LASTBETA_UBYTE4 keeps 3 weights at offset 12 and puts the indices at 12 +
            // 4 * 3 = 24; the next field starts at 28.
            layout.blendWeights = static_cast<BYTE>(betas - 1);
            layout.blendIndexKind = (fvf & D3DFVF_LASTBETA_UBYTE4) != 0 ? 1 : 2;
            layout.blendIndexOffset = offset + 4u * layout.blendWeights;
        }
        offset += 4u * betas;
        break;
    }
    default:
        return layout;
    }
    if ((fvf & D3DFVF_NORMAL) != 0) {
        layout.hasNormal = true;
        layout.normalOffset = offset;
        offset += 12;
    }
    if ((fvf & D3DFVF_PSIZE) != 0) {
        layout.hasPointSize = true;
        layout.pointSizeOffset = offset;
        offset += 4;
    }
    if ((fvf & D3DFVF_DIFFUSE) != 0) {
        layout.hasDiffuse = true;
        layout.diffuseOffset = offset;
        offset += 4;
    }
    if ((fvf & D3DFVF_SPECULAR) != 0) {
        layout.hasSpecular = true;
        layout.specularOffset = offset;
        offset += 4;
    }
    const UINT count = (fvf & D3DFVF_TEXCOUNT_MASK) >> D3DFVF_TEXCOUNT_SHIFT;
    // Returns with valid still false, before the loop could write past the 8-element arrays.
    if (count > 8) return layout;
    layout.texCoordCount = static_cast<BYTE>(count);
    for (UINT set = 0; set < count; ++set) {
        static const BYTE kSizes[4] = {2, 3, 4, 1};  // by the two size bits of the set
        // Set 0 has bits 16 and 17, set 1 bits 18 and 19; both bits clear mean two floats.
        const BYTE size = kSizes[(fvf >> (16 + 2 * set)) & 3];
        layout.texCoordSize[set] = size;
        layout.texCoordOffset[set] = offset;
        offset += 4u * size;
    }
    layout.stride = offset;
    layout.valid = true;
    return layout;
}

}  // namespace VZR::Platform
