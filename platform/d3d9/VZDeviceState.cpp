/*
 * Fills a device state with Direct3D 9's starting values and reads float render states back.
 * SetDefaults overwrites every member, so nothing set earlier survives it. Render states are
 * stored as DWORDs, so float ones go in and come out as raw bit patterns.
 */
#include "platform/d3d9/VZDeviceState.h"

#include <cstring>

namespace VZR::Platform {

namespace {

// Copies the bits instead of converting the number: 1.0f becomes 0x3F800000, where a cast would
// give 1.
DWORD FloatBits(float value)
{
    DWORD bits;
    std::memcpy(&bits, &value, 4);
    return bits;
}

void SetRenderStateDefaults(DWORD* rs, bool autoDepthStencil)
{
    // Clearing comes first, so each state not named below, such as alpha blending, starts at 0;
    // the array must hold kRenderStateCount entries.
    std::memset(rs, 0, sizeof(DWORD) * kRenderStateCount);
    rs[D3DRS_ZENABLE] = autoDepthStencil ? D3DZB_TRUE : D3DZB_FALSE;
    rs[D3DRS_FILLMODE] = D3DFILL_SOLID;
    rs[D3DRS_SHADEMODE] = D3DSHADE_GOURAUD;
    rs[D3DRS_ZWRITEENABLE] = TRUE;
    rs[D3DRS_LASTPIXEL] = TRUE;
    rs[D3DRS_SRCBLEND] = D3DBLEND_ONE;
    rs[D3DRS_DESTBLEND] = D3DBLEND_ZERO;
    rs[D3DRS_CULLMODE] = D3DCULL_CCW;
    rs[D3DRS_ZFUNC] = D3DCMP_LESSEQUAL;
    rs[D3DRS_ALPHAFUNC] = D3DCMP_ALWAYS;
    rs[D3DRS_FOGEND] = FloatBits(1.0f);
    rs[D3DRS_FOGDENSITY] = FloatBits(1.0f);
    rs[D3DRS_STENCILFAIL] = D3DSTENCILOP_KEEP;
    rs[D3DRS_STENCILZFAIL] = D3DSTENCILOP_KEEP;
    rs[D3DRS_STENCILPASS] = D3DSTENCILOP_KEEP;
    rs[D3DRS_STENCILFUNC] = D3DCMP_ALWAYS;
    rs[D3DRS_STENCILMASK] = 0xFFFFFFFF;
    rs[D3DRS_STENCILWRITEMASK] = 0xFFFFFFFF;
    rs[D3DRS_TEXTUREFACTOR] = 0xFFFFFFFF;
    rs[D3DRS_CLIPPING] = TRUE;
    rs[D3DRS_LIGHTING] = TRUE;
    rs[D3DRS_COLORVERTEX] = TRUE;
    rs[D3DRS_POINTSIZE] = FloatBits(1.0f);
    rs[D3DRS_POINTSIZE_MIN] = FloatBits(1.0f);
    rs[D3DRS_POINTSCALE_A] = FloatBits(1.0f);
    rs[D3DRS_MULTISAMPLEANTIALIAS] = TRUE;
    rs[D3DRS_POINTSIZE_MAX] = FloatBits(64.0f);
    // One bit for each of red, green, blue and alpha, so all four channels are written.
    rs[D3DRS_COLORWRITEENABLE] = 0xF;
    rs[D3DRS_BLENDOP] = D3DBLENDOP_ADD;
}

void SetStageDefaults(DWORD* tss, DWORD* samp, UINT stage)
{
    std::memset(tss, 0, sizeof(DWORD) * kStageStateCount);
    // Only stage 0 starts active. D3DTA_CURRENT there means the diffuse colour, so the default
    // output is texture times diffuse.
    tss[D3DTSS_COLOROP] = stage == 0 ? D3DTOP_MODULATE : D3DTOP_DISABLE;
    tss[D3DTSS_COLORARG1] = D3DTA_TEXTURE;
    tss[D3DTSS_COLORARG2] = D3DTA_CURRENT;
    tss[D3DTSS_ALPHAOP] = stage == 0 ? D3DTOP_SELECTARG1 : D3DTOP_DISABLE;
    tss[D3DTSS_ALPHAARG1] = D3DTA_TEXTURE;
    tss[D3DTSS_ALPHAARG2] = D3DTA_CURRENT;
    // Each stage starts with the texture coordinate set of its own number, so stage 2 reads set 2.
    tss[D3DTSS_TEXCOORDINDEX] = stage;
    tss[D3DTSS_COLORARG0] = D3DTA_CURRENT;
    tss[D3DTSS_ALPHAARG0] = D3DTA_CURRENT;
    tss[D3DTSS_RESULTARG] = D3DTA_CURRENT;

    std::memset(samp, 0, sizeof(DWORD) * kSamplerStateCount);
    samp[D3DSAMP_ADDRESSU] = D3DTADDRESS_WRAP;
    samp[D3DSAMP_ADDRESSV] = D3DTADDRESS_WRAP;
    samp[D3DSAMP_ADDRESSW] = D3DTADDRESS_WRAP;
    samp[D3DSAMP_MAGFILTER] = D3DTEXF_POINT;
    samp[D3DSAMP_MINFILTER] = D3DTEXF_POINT;
    samp[D3DSAMP_MIPFILTER] = D3DTEXF_NONE;
    samp[D3DSAMP_MAXANISOTROPY] = 1;
}

}  // namespace

void SetIdentity(D3DMATRIX& matrix)
{
    std::memset(&matrix, 0, sizeof(matrix));
    matrix._11 = matrix._22 = matrix._33 = matrix._44 = 1.0f;
}

void VZDeviceState::SetDefaults(bool autoDepthStencil, UINT width, UINT height)
{
    SetRenderStateDefaults(renderStates, autoDepthStencil);
    for (UINT stage = 0; stage < kMaxStages; ++stage) {
        SetStageDefaults(stageStates[stage], samplerStates[stage], stage);
        SetIdentity(textureMatrix[stage]);
    }
    for (D3DMATRIX& m : world) SetIdentity(m);
    SetIdentity(view);
    SetIdentity(projection);
    viewport = {0, 0, width, height, 0.0f, 1.0f};
    // A RECT holds right and bottom edges, not a size; with the origin at 0 they coincide, so 640
    // x 480 gives {0, 0, 640, 480}. The casts are needed because braces reject narrowing from UINT
    // to LONG.
    scissor = {0, 0, static_cast<LONG>(width), static_cast<LONG>(height)};
    fvf = 0;
}

// The inverse of FloatBits, meaningful only for states that hold a float; state must be below
// kRenderStateCount.
float VZDeviceState::RenderStateFloat(D3DRENDERSTATETYPE state) const
{
    float value;
    std::memcpy(&value, &renderStates[state], 4);
    return value;
}

}  // namespace VZR::Platform
