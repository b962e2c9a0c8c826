// Drawing of VZGLDevice: argument checks, then the state the draw needs goes to GL (only what
// changed since the last draw), then one GL draw call.
#include "platform/d3d9/VZGLDevice.h"
#include "platform/d3d9/VZGLEffectHooks.h"
#include "platform/d3d9/VZGLIndexBuffer.h"
#include "platform/d3d9/VZGLSurface.h"
#include "platform/d3d9/VZGLTexture.h"
#include "platform/d3d9/VZGLVertexBuffer.h"

namespace VZR::Platform {

namespace {

// GL mode and vertex (index) count of a primitive type; false for an unknown type.
bool Primitive(D3DPRIMITIVETYPE type, UINT count, GLenum& mode, uint64_t& vertices)
{
    // The counts are computed in 64 bits, because a UINT primitive count tripled can pass 32 bits.
    // Five triangles need 15 vertices as a list but 7 as a strip or fan. A count of zero still
    // gives 1 or 2 vertices for strips and fans, so PrepareDraw turns zero away itself. For an
    // unknown type neither output is written.
    switch (type) {
    case D3DPT_POINTLIST:
        mode = GL_POINTS;
        vertices = count;
        return true;
    case D3DPT_LINELIST:
        mode = GL_LINES;
        vertices = 2ull * count;
        return true;
    case D3DPT_LINESTRIP:
        mode = GL_LINE_STRIP;
        vertices = count + 1ull;
        return true;
    case D3DPT_TRIANGLELIST:
        mode = GL_TRIANGLES;
        vertices = 3ull * count;
        return true;
    case D3DPT_TRIANGLESTRIP:
        mode = GL_TRIANGLE_STRIP;
        vertices = count + 2ull;
        return true;
    case D3DPT_TRIANGLEFAN:
        mode = GL_TRIANGLE_FAN;
        vertices = count + 2ull;
        return true;
    default:
        return false;
    }
}

// For the UP draws, which call it after PrepareDraw has accepted the type, so the GL_POINTS start
// value never stands in for an unknown type there. The count of 1 is arbitrary, as only the mode
// is wanted.
GLenum ToGLMode(D3DPRIMITIVETYPE type)
{
    GLenum mode = GL_POINTS;
    uint64_t vertices = 0;
    Primitive(type, 1, mode, vertices);
    return mode;
}

}  // namespace

// The pointer is kept and dereferenced by each later draw, so the override must outlive its time
// here: set null or another one before it goes away.
void VZGLDevice::SetProgramOverride(VZGLProgramOverride* override)
{
    // Setting the same override again must not invalidate the key, or the next fixed-function draw
    // would look its program up for nothing.
    if (override == m_override) return;
    m_override = override;
    m_keyValid = false;  // the fixed-function program is bound again when the override goes
}

// Sends texture and sampler of the changed stages below stageCount. Higher stages keep their dirty
// bits until a draw uses them: with m_stageDirty 0x0F and a stageCount of 2, bits 0x0C remain for
// later.
void VZGLDevice::ApplyStages(UINT stageCount)
{
    for (UINT stage = 0; stage < stageCount; ++stage) {
        const uint32_t bit = 1u << stage;
        if ((m_stageDirty & bit) == 0) continue;
        const VZGLTexture* texture = m_textures[stage];
        m_stageDirty &= ~bit;
        if (texture == nullptr) {
            // With no texture the sampler is reported as unchanged and its bit in m_samplerDirty
            // stays set, so the pending sampler state goes out once a texture is bound to the
            // stage.
            m_pipeline->ApplyStage(stage, m_state.samplerStates[stage], 0, false, 1, false);
            continue;
        }
        // A new texture needs new sampler parameters only when its mip levels change the filter.
        const int mipmapped = texture->SampledLevelCount() > 1 ? 1 : 0;
        // m_samplerMipmapped starts at -1, which equals neither 0 nor 1, so the first texture on a
        // stage always sends its sampler.
        const bool samplerChanged = (m_samplerDirty & bit) != 0 || mipmapped != m_samplerMipmapped[stage];
        m_pipeline->ApplyStage(stage, m_state.samplerStates[stage], texture->Name(), texture->IsDepth(),
                               texture->SampledLevelCount(), samplerChanged);
        m_samplerDirty &= ~bit;
        m_samplerMipmapped[stage] = mipmapped;
    }
}

// The state a driver builds into its code for the draw (VZGLDrawPipelines.h), with the program,
// the texture units it samples, whether points are drawn and whether an occlusion query counts;
// a pipeline not drawn before is counted.
void VZGLDevice::NotePipeline(GLuint program, UINT sampledUnits, bool points)
{
    const DWORD* rs = m_state.renderStates;
    VZDrawPipelineKey key;
    auto& w = key.words;
    w[0] = program;
    w[1] = m_state.fvf;
    // Words 2 to 5 hold the target formats, hence the second limit of four: word 6 is already the
    // colour write mask.
    for (UINT i = 0; i < kMaxRenderTargets && i < 4; ++i)
        w[2 + i] = m_renderTargets[i] != nullptr ? static_cast<uint32_t>(m_renderTargets[i]->Format().format) : 0;
    w[6] = rs[D3DRS_COLORWRITEENABLE] & 0xF;
    if (m_depthStencil != nullptr) {
        w[7] = static_cast<uint32_t>(m_depthStencil->Format().format);
        if (rs[D3DRS_ZENABLE] != D3DZB_FALSE) {
            // 1 means depth test only, 2 test and write. The depth format above is noted even with
            // the test off, since the attachment is still there.
            w[8] = 1 + (rs[D3DRS_ZWRITEENABLE] != 0 ? 1 : 0);
            w[9] = rs[D3DRS_ZFUNC];
        }
    }
    // Stencil settings count only when the bound depth surface has stencil bits; otherwise they
    // have no effect on the draw.
    if (rs[D3DRS_STENCILENABLE] != 0 && HasStencil()) {
        w[10] = rs[D3DRS_STENCILFUNC];
        w[11] = rs[D3DRS_STENCILFAIL];
        w[12] = rs[D3DRS_STENCILZFAIL];
        w[13] = rs[D3DRS_STENCILPASS];
        w[14] = rs[D3DRS_STENCILMASK] & 0xFF;
        // The 0x100 bit lies above the 8-bit mask and marks stencil as enabled, so a write mask of
        // 0 still gives a non-zero word.
        w[15] = (rs[D3DRS_STENCILWRITEMASK] & 0xFF) | 0x100;
    }
    if (rs[D3DRS_ALPHABLENDENABLE] != 0) {
        w[16] = rs[D3DRS_SRCBLEND];
        w[17] = rs[D3DRS_DESTBLEND];
        w[18] = rs[D3DRS_BLENDOP] | 0x100;
    }
    // The unit count sits in the low bits with two flags above it: points drawn with two sampled
    // units during an occlusion query give 0x302.
    w[19] = sampledUnits | (points ? 0x100 : 0) | (m_activeQuery != nullptr ? 0x200 : 0);
    for (UINT unit = 0; unit < sampledUnits && unit < kMaxStages; ++unit) {
        const VZGLTexture* texture = m_textures[unit];
        if (texture == nullptr) continue;
        uint32_t* u = &w[VZDrawPipelineKey::kUnitsAt + unit * VZDrawPipelineKey::kUnitWords];
        const DWORD* ss = m_state.samplerStates[unit];
        const bool mipmapped = texture->SampledLevelCount() > 1;
        u[0] = static_cast<uint32_t>(texture->Format().format);
        // The 1 marks the unit as occupied and the rest are flags: a mipmapped power-of-two colour
        // texture gives 1 + 4 + 8 = 13.
        u[1] = 1 + (texture->IsDepth() ? 2 : 0) + (mipmapped ? 4 : 0) + (texture->IsPowerOfTwo() ? 8 : 0);
        u[2] = ss[D3DSAMP_ADDRESSU];
        u[3] = ss[D3DSAMP_ADDRESSV];
        u[4] = ss[D3DSAMP_ADDRESSW];
        u[5] = ss[D3DSAMP_MINFILTER];
        u[6] = ss[D3DSAMP_MAGFILTER];
        // The mip filter matters only with several levels, and the anisotropy below only with an
        // anisotropic minification filter; a change to either while it is idle must not look like
        // a new pipeline.
        u[7] = mipmapped ? ss[D3DSAMP_MIPFILTER] : 0;
        u[8] = ss[D3DSAMP_MINFILTER] == D3DTEXF_ANISOTROPIC ? ss[D3DSAMP_MAXANISOTROPY] : 0;
    }
    if (m_drawPipelines.Note(key)) m_pipeline->CountMade(0, 0, 1);
}

// Checks the draw's common arguments and sends the state; false with the result in vertexCount
// unused when nothing may be drawn.
HRESULT VZGLDevice::PrepareDraw(D3DPRIMITIVETYPE type, UINT primitiveCount, UINT& vertexCount)
{
    // Three outcomes: D3D_OK means state is sent and the caller draws, S_FALSE means the device is
    // lost and the caller skips the draw, and a failure code goes back to the application. S_FALSE
    // passes SUCCEEDED, so callers must compare with D3D_OK.
    GLenum mode;
    uint64_t vertices = 0;
    if (primitiveCount == 0 || !Primitive(type, primitiveCount, mode, vertices)) return D3DERR_INVALIDCALL;
    // The limit keeps the narrowing below exact: 0x00FFFFFF triangles in a list need 0x02FFFFFD
    // vertices, which fits both UINT and GLsizei.
    if (primitiveCount > 0x00FFFFFF || !m_layout.valid) return D3DERR_INVALIDCALL;
    vertexCount = static_cast<UINT>(vertices);
    // Tested after the argument checks, so a bad call fails on a lost device too, and before the
    // context is touched.
    if (m_lost) return S_FALSE;  // a lost device draws nothing and says nothing
    MakeCurrent();
    m_targets->BindDraw(m_renderTargets, m_depthStencil);
    if (m_pipeline->IsCacheBypassed()) {
        // Everything again, as if each draw were the first.
        m_dirty = kDirtyAll;
        m_stageDirty = m_samplerDirty = 0xFF;
        m_keyValid = false;
    }
    m_pipeline->CountDraw();
    // The dirty bits are not cleared here but on the successful exits, so a draw that fails for
    // want of a program leaves them set and the next draw sends this state again.
    if (m_dirty & kDirtyViewport) m_pipeline->ApplyViewport(m_state.viewport);
    if (m_dirty & kDirtyRaster) m_pipeline->ApplyRasterState(m_state, HasStencil());
    const bool points = type == D3DPT_POINTLIST;
    if (m_override != nullptr) {
        // An effect pass draws with its own program; every stage's texture may be read.
        m_pipeline->UseProgram(m_override->Program());
        NotePipeline(m_override->Program(), m_override->SampledUnits(), points);
        if (m_stageDirty != 0) ApplyStages(kMaxStages);
        // Viewport and raster state are sent; the fixed-function uniforms wait for its draws.
        m_dirty &= kDirtyKey | kDirtyMatrices | kDirtyParams;
        m_override->BeforeDraw(this);
        return D3D_OK;
    }
    // Whether points are drawn is part of the key but sets no dirty bit, so a switch between
    // points and other primitives is detected here.
    if ((m_dirty & kDirtyKey) || !m_keyValid || points != m_lastPoints) {
        VZTextureKind kinds[kMaxStages];
        for (UINT stage = 0; stage < kMaxStages; ++stage)
            kinds[stage] = m_textures[stage] == nullptr          ? VZTextureKind::None
                           : m_textures[stage]->IsDepth()        ? VZTextureKind::Depth
                           : m_textures[stage]->IsRenderTarget() ? VZTextureKind::Target
                                                                 : VZTextureKind::Colour;
        const VZFixedFunctionKey key = BuildFixedFunctionKey(m_state, m_layout, points, kinds);
        // A dirty key often rebuilds to the same value, and then the bound program stays. After an
        // override m_keyValid is false, which forces UseProgram even for an equal key.
        if (!m_keyValid || !(key == m_key)) {
            // Get may find the program in the cache or build it; the growth of the count tells
            // which, 0 or 1.
            const size_t made = m_programs->Count();
            const GLuint program = m_programs->Get(key);
            m_pipeline->CountMade(m_programs->Count() - made, 0, 0);
            // Nothing about the key has been stored yet, so the next draw tries again.
            if (program == 0) return D3DERR_DRIVERINTERNALERROR;
            m_pipeline->UseProgram(program);
            m_key = key;
            m_keyValid = true;
            m_program = program;
        }
        m_lastPoints = points;
    }
    NotePipeline(m_program, m_key.stageCount, points);
    // Only the stages the program uses are sent; the others stay dirty for a later program or
    // override.
    if (m_stageDirty != 0) ApplyStages(m_key.stageCount);
    if (m_dirty & (kDirtyMatrices | kDirtyParams))
        m_pipeline->ApplyUniforms(m_state, (m_dirty & kDirtyMatrices) != 0, (m_dirty & kDirtyParams) != 0);
    m_dirty = 0;
    return D3D_OK;
}

HRESULT VZGLDevice::DrawPrimitive(D3DPRIMITIVETYPE PrimitiveType, UINT StartVertex, UINT PrimitiveCount)
{
    // A zero stride needs its own test because it would pass the comparison with a layout stride
    // of zero.
    if (m_stream == nullptr || m_streamStride < m_layout.stride || m_streamStride == 0) return D3DERR_INVALIDCALL;
    GLenum mode;
    uint64_t vertices = 0;
    if (!Primitive(PrimitiveType, PrimitiveCount, mode, vertices)) return D3DERR_INVALIDCALL;
    // The last vertex needs only the layout's bytes, not a full stride. With stride 32, layout 24
    // and three vertices from offset 0, end is 96, and a buffer of 88 bytes is enough because 88 +
    // 8 = 96.
    const uint64_t end = m_streamOffset + (static_cast<uint64_t>(StartVertex) + vertices) * m_streamStride;
    if (end > m_stream->Storage().Size() + (m_streamStride - m_layout.stride)) return D3DERR_INVALIDCALL;
    UINT count = 0;
    const HRESULT prepared = PrepareDraw(PrimitiveType, PrimitiveCount, count);
    // A lost device's S_FALSE is reported as D3D_OK, so the application sees an ordinary
    // successful draw.
    if (prepared != D3D_OK) return SUCCEEDED(prepared) ? D3D_OK : prepared;
    m_pipeline->ApplyVertexSource(m_stream->Storage().Name(), m_streamOffset, m_streamStride, m_state.fvf, m_layout);
    glDrawArrays(mode, static_cast<GLint>(StartVertex), static_cast<GLsizei>(count));
    return D3D_OK;
}

HRESULT VZGLDevice::DrawIndexedPrimitive(D3DPRIMITIVETYPE PrimitiveType, INT BaseVertexIndex, UINT MinVertexIndex,
                                         UINT NumVertices, UINT startIndex, UINT primCount)
{
    if (m_stream == nullptr || m_indices == nullptr || m_streamStride < m_layout.stride || m_streamStride == 0)
        return D3DERR_INVALIDCALL;
    GLenum mode;
    uint64_t indices = 0;
    if (!Primitive(PrimitiveType, primCount, mode, indices) || NumVertices == 0) return D3DERR_INVALIDCALL;
    const UINT indexSize = m_indices->IndexSize();
    // startIndex counts indices, not bytes: two listed triangles from index 6 with 16-bit indices
    // need (6 + 6) * 2 = 24 bytes.
    if ((static_cast<uint64_t>(startIndex) + indices) * indexSize > m_indices->Storage().Size())
        return D3DERR_INVALIDCALL;
    // The vertices the indices may reach, base + [MinVertexIndex, MinVertexIndex + NumVertices),
    // must lie in the stream.
    const int64_t first = static_cast<int64_t>(BaseVertexIndex) + MinVertexIndex;
    // Whole vertices after the stream offset, with the same allowance for a short last one as in
    // DrawPrimitive: (88 + 8) / 32 = 3. An offset at or past the end gives 0 instead of wrapping
    // the unsigned subtraction.
    const uint64_t available =
        m_stream->Storage().Size() > m_streamOffset
            ? (m_stream->Storage().Size() - m_streamOffset + (m_streamStride - m_layout.stride)) / m_streamStride
            : 0;
    if (first < 0 || static_cast<uint64_t>(first) + NumVertices > available) return D3DERR_INVALIDCALL;
    UINT count = 0;
    const HRESULT prepared = PrepareDraw(PrimitiveType, primCount, count);
    if (prepared != D3D_OK) return SUCCEEDED(prepared) ? D3D_OK : prepared;
    m_pipeline->ApplyVertexSource(m_stream->Storage().Name(), m_streamOffset, m_streamStride, m_state.fvf, m_layout);
    // In GL the index buffer binding belongs to the vertex array object, so it follows the vertex
    // source.
    m_pipeline->BindIndexBuffer(m_indices->Storage().Name());
    // The pointer argument is a byte offset into the bound index buffer, and GL adds
    // BaseVertexIndex to every index it fetches.
    glDrawElementsBaseVertex(mode, static_cast<GLsizei>(count), indexSize == 4 ? GL_UNSIGNED_INT : GL_UNSIGNED_SHORT,
                             reinterpret_cast<const void*>(static_cast<uintptr_t>(startIndex) * indexSize),
                             BaseVertexIndex);
    return D3D_OK;
}

void VZGLDevice::UnbindStreamsAfterUserDraw()
{
    // The casts let the template deduce its type, which a bare nullptr does not allow.
    Rebind(m_stream, static_cast<VZGLVertexBuffer*>(nullptr));
    Rebind(m_indices, static_cast<VZGLIndexBuffer*>(nullptr));
    m_streamOffset = m_streamStride = 0;
}

HRESULT VZGLDevice::DrawPrimitiveUP(D3DPRIMITIVETYPE PrimitiveType, UINT PrimitiveCount,
                                    const void* pVertexStreamZeroData, UINT VertexStreamZeroStride)
{
    if (pVertexStreamZeroData == nullptr || VertexStreamZeroStride == 0 || VertexStreamZeroStride < m_layout.stride)
        return D3DERR_INVALIDCALL;
    UINT count = 0;
    const HRESULT prepared = PrepareDraw(PrimitiveType, PrimitiveCount, count);
    if (FAILED(prepared)) return prepared;
    // Done before the lost-device return, so the bindings end up the same whether or not anything
    // is drawn. A draw that PrepareDraw refuses leaves them alone.
    UnbindStreamsAfterUserDraw();
    if (prepared != D3D_OK) return D3D_OK;
    GLuint buffer = 0;
    const uint64_t bytes = static_cast<uint64_t>(count) * VertexStreamZeroStride;
    // Sizes stay within a signed 32-bit value; a large count with a wide stride can exceed that
    // although the count alone passed PrepareDraw.
    if (bytes > 0x7FFFFFFF) return D3DERR_INVALIDCALL;
    const UINT offset = m_pipeline->Stream(pVertexStreamZeroData, static_cast<UINT>(bytes), buffer);
    m_pipeline->ApplyVertexSource(buffer, offset, VertexStreamZeroStride, m_state.fvf, m_layout);
    // Starts at vertex 0 because the place of the copied data is already in the offset given to
    // ApplyVertexSource.
    glDrawArrays(ToGLMode(PrimitiveType), 0, static_cast<GLsizei>(count));
    return D3D_OK;
}

HRESULT VZGLDevice::DrawIndexedPrimitiveUP(D3DPRIMITIVETYPE PrimitiveType, UINT MinVertexIndex, UINT NumVertices,
                                           UINT PrimitiveCount, const void* pIndexData, D3DFORMAT IndexDataFormat,
                                           const void* pVertexStreamZeroData, UINT VertexStreamZeroStride)
{
    if (pIndexData == nullptr || pVertexStreamZeroData == nullptr || NumVertices == 0 || VertexStreamZeroStride == 0 ||
        VertexStreamZeroStride < m_layout.stride)
        return D3DERR_INVALIDCALL;
    if (IndexDataFormat != D3DFMT_INDEX16 && IndexDataFormat != D3DFMT_INDEX32) return D3DERR_INVALIDCALL;
    UINT count = 0;
    const HRESULT prepared = PrepareDraw(PrimitiveType, PrimitiveCount, count);
    if (FAILED(prepared)) return prepared;
    UnbindStreamsAfterUserDraw();
    if (prepared != D3D_OK) return D3D_OK;
    const UINT indexSize = IndexDataFormat == D3DFMT_INDEX32 ? 4 : 2;
    // Indices count from the start of the caller's array, so the vertices before MinVertexIndex
    // are copied as well and no base vertex is needed: MinVertexIndex 4, NumVertices 8 and stride
    // 20 copy 240 bytes.
    const uint64_t vertexBytes = (static_cast<uint64_t>(MinVertexIndex) + NumVertices) * VertexStreamZeroStride;
    const uint64_t indexBytes = static_cast<uint64_t>(count) * indexSize;
    if (vertexBytes > 0x7FFFFFFF || indexBytes > 0x7FFFFFFF) return D3DERR_INVALIDCALL;
    GLuint vertexBuffer = 0, indexBuffer = 0;
    // One reservation for both, so that the second copy cannot renew the storage under the first.
    const UINT vertexOffset = m_pipeline->Stream(pVertexStreamZeroData, static_cast<UINT>(vertexBytes), vertexBuffer,
                                                 static_cast<UINT>(indexBytes));
    const UINT indexOffset = m_pipeline->Stream(pIndexData, static_cast<UINT>(indexBytes), indexBuffer);
    m_pipeline->ApplyVertexSource(vertexBuffer, vertexOffset, VertexStreamZeroStride, m_state.fvf, m_layout);
    m_pipeline->BindIndexBuffer(indexBuffer);
    glDrawElements(ToGLMode(PrimitiveType), static_cast<GLsizei>(count),
                   indexSize == 4 ? GL_UNSIGNED_INT : GL_UNSIGNED_SHORT,
                   reinterpret_cast<const void*>(static_cast<uintptr_t>(indexOffset)));
    return D3D_OK;
}

}  // namespace VZR::Platform
