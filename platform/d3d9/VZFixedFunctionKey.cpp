/*
 * Reduces the render states, stage states, vertex layout and bound texture kinds of a draw to a
 * byte record that can be hashed and compared as raw memory. BuildFixedFunctionKey zeroes the
 * record, fills the vertex and raster fields, lets BuildFog choose the fog source, then has
 * BuildStage normalise each stage up to the first disabled one. Settings that cannot affect the
 * result are folded to one value, so that draws needing the same program get equal keys.
 */
#include "platform/d3d9/VZFixedFunctionKey.h"

#include <cstring>

namespace VZR::Platform {

namespace {

// Compares without the complement and alpha-replicate bits, and skips an argument the operation
// ignores: SELECTARG1 with a texture only in argument 2 returns false. Argument 0 counts only for
// MULTIPLYADD and LERP.
bool ReadsTexture(DWORD op, const BYTE (&args)[3])
{
    if (op == D3DTOP_DISABLE) return false;
    if ((args[1] & D3DTA_SELECTMASK) == D3DTA_TEXTURE && op != D3DTOP_SELECTARG2) return true;
    if ((args[2] & D3DTA_SELECTMASK) == D3DTA_TEXTURE && op != D3DTOP_SELECTARG1) return true;
    return (args[0] & D3DTA_SELECTMASK) == D3DTA_TEXTURE && (op == D3DTOP_MULTIPLYADD || op == D3DTOP_LERP);
}

// Arguments an operation does not read are cleared so that they do not split the cache.
void ClearUnusedArgs(BYTE op, BYTE (&args)[3])
{
    const bool usesArg0 = op == D3DTOP_MULTIPLYADD || op == D3DTOP_LERP;
    const bool usesArg2 = op != D3DTOP_SELECTARG1;
    const bool usesArg1 = op != D3DTOP_SELECTARG2;
    if (!usesArg0) args[0] = 0;
    if (!usesArg1) args[1] = 0;
    if (!usesArg2) args[2] = 0;
}

VZFixedFunctionStage BuildStage(const DWORD* tss, VZTextureKind kind)
{
    VZFixedFunctionStage stage{};
    stage.colorOp = static_cast<BYTE>(tss[D3DTSS_COLOROP]);
    stage.colorArg[0] = static_cast<BYTE>(tss[D3DTSS_COLORARG0]);
    stage.colorArg[1] = static_cast<BYTE>(tss[D3DTSS_COLORARG1]);
    stage.colorArg[2] = static_cast<BYTE>(tss[D3DTSS_COLORARG2]);
    stage.alphaOp = static_cast<BYTE>(tss[D3DTSS_ALPHAOP]);
    stage.alphaArg[0] = static_cast<BYTE>(tss[D3DTSS_ALPHAARG0]);
    stage.alphaArg[1] = static_cast<BYTE>(tss[D3DTSS_ALPHAARG1]);
    stage.alphaArg[2] = static_cast<BYTE>(tss[D3DTSS_ALPHAARG2]);
    // MODULATE of TEXTURE and DIFFUSE with nothing bound becomes SELECTARG1 of CURRENT. Colour and
    // alpha are judged separately, so one may be replaced while the other keeps its operation.
    if (kind == VZTextureKind::None) {
        if (ReadsTexture(stage.colorOp, stage.colorArg)) {
            stage.colorOp = D3DTOP_SELECTARG1;
            stage.colorArg[1] = D3DTA_CURRENT;
        }
        if (ReadsTexture(stage.alphaOp, stage.alphaArg)) {
            stage.alphaOp = D3DTOP_SELECTARG1;
            stage.alphaArg[1] = D3DTA_CURRENT;
        }
    }
    // A disabled alpha operation under an enabled colour one keeps the current alpha.
    if (stage.alphaOp == D3DTOP_DISABLE) {
        stage.alphaOp = D3DTOP_SELECTARG1;
        stage.alphaArg[1] = D3DTA_CURRENT;
    }
    // Has to follow the rewrites above: they change the operation, and with it which arguments are
    // left over and must be cleared.
    ClearUnusedArgs(stage.colorOp, stage.colorArg);
    ClearUnusedArgs(stage.alphaOp, stage.alphaArg);
    stage.resultTemp = (tss[D3DTSS_RESULTARG] & D3DTA_SELECTMASK) == D3DTA_TEMP ? 1 : 0;
    stage.textureKind = static_cast<BYTE>(kind);
    stage.texCoordIndex = static_cast<BYTE>(tss[D3DTSS_TEXCOORDINDEX] & 7);
    return stage;
}

void BuildFog(const DWORD* rs, bool rhw, VZFixedFunctionKey& key)
{
    if (!rs[D3DRS_FOGENABLE]) return;
    const DWORD table = rs[D3DRS_FOGTABLEMODE];
    const DWORD vertex = rs[D3DRS_FOGVERTEXMODE];
    // Table fog wins when both modes are set. Vertex fog needs untransformed vertices, so XYZRHW
    // without a table mode takes its factor from the specular alpha, as does a draw with neither
    // mode.
    if (table >= D3DFOG_EXP && table <= D3DFOG_LINEAR) {
        key.fog = static_cast<BYTE>(VZFogKind::Table);
        key.fogFormula = static_cast<BYTE>(table);
    } else if (!rhw && vertex >= D3DFOG_EXP && vertex <= D3DFOG_LINEAR) {
        key.fog = static_cast<BYTE>(VZFogKind::Vertex);
        key.fogFormula = static_cast<BYTE>(vertex);
        key.rangeFog = rs[D3DRS_RANGEFOGENABLE] ? 1 : 0;
    } else {
        key.fog = static_cast<BYTE>(VZFogKind::SpecularAlpha);
    }
}

}  // namespace

bool VZFixedFunctionKey::operator==(const VZFixedFunctionKey& other) const
{
    // Comparing raw bytes works because the record consists of BYTE fields and the builder zeroes
    // it whole, the pad bytes included. A new field must keep to this or equal states may compare
    // unequal.
    return std::memcmp(this, &other, sizeof(*this)) == 0;
}

size_t VZFixedFunctionKey::Hash() const
{
    const BYTE* bytes = reinterpret_cast<const BYTE*>(this);
    // Covers the same bytes as operator==, so equal keys hash alike. Multiplying after each xor
    // makes the position of a byte count as well as its value.
    uint64_t hash = 1469598103934665603ull;
    for (size_t i = 0; i < sizeof(*this); ++i) {
        hash ^= bytes[i];
        hash *= 1099511628211ull;
    }
    return static_cast<size_t>(hash);
}

VZFixedFunctionKey BuildFixedFunctionKey(const VZDeviceState& state, const VZFVFLayout& layout, bool points,
                                         const VZTextureKind (&textureKinds)[kMaxStages])
{
    VZFixedFunctionKey key;
    std::memset(&key, 0, sizeof(key));
    const DWORD* rs = state.renderStates;
    const bool rhw = layout.position == VZPositionKind::XyzRhw;
    key.position = static_cast<BYTE>(layout.position);
    const DWORD blend = rs[D3DRS_VERTEXBLEND];
    // The state may not ask for more weights than the vertex carries: 2 weights requested with 1
    // in the layout leaves blendWeights at 0, which means no blending.
    if (!rhw && blend >= D3DVBF_1WEIGHTS && blend <= D3DVBF_3WEIGHTS && layout.blendWeights >= blend)
        key.blendWeights = static_cast<BYTE>(blend);
    key.hasDiffuse = layout.hasDiffuse;
    key.hasSpecular = layout.hasSpecular;
    key.hasPointSize = layout.hasPointSize;
    key.texCoordCount = layout.texCoordCount;
    for (UINT set = 0; set < layout.texCoordCount; ++set) key.texCoordSize[set] = layout.texCoordSize[set];
    key.lighting = (!rhw && rs[D3DRS_LIGHTING]) ? 1 : 0;
    key.colorVertex = rs[D3DRS_COLORVERTEX] ? 1 : 0;
    BuildFog(rs, rhw, key);
    key.points = points ? 1 : 0;
    key.pointScale = (points && !rhw && rs[D3DRS_POINTSCALEENABLE]) ? 1 : 0;
    key.pointSprite = (points && rs[D3DRS_POINTSPRITEENABLE]) ? 1 : 0;
    key.flatShade = rs[D3DRS_SHADEMODE] == D3DSHADE_FLAT ? 1 : 0;
    // ALWAYS, and values that name no comparison, test nothing.
    if (rs[D3DRS_ALPHATESTENABLE] && rs[D3DRS_ALPHAFUNC] >= D3DCMP_NEVER && rs[D3DRS_ALPHAFUNC] < D3DCMP_ALWAYS)
        key.alphaFunc = static_cast<BYTE>(rs[D3DRS_ALPHAFUNC]);
    key.specularAdd = rs[D3DRS_SPECULARENABLE] ? 1 : 0;
    for (UINT stage = 0; stage < kMaxStages; ++stage) {
        // Stages behind the first disabled one stay zero, so stale settings there cannot produce a
        // different key.
        if (state.stageStates[stage][D3DTSS_COLOROP] == D3DTOP_DISABLE) break;
        key.stages[stage] = BuildStage(state.stageStates[stage], textureKinds[stage]);
        key.stageCount = static_cast<BYTE>(stage + 1);
    }
    return key;
}

}  // namespace VZR::Platform
