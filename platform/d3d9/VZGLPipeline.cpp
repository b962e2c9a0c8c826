/*
 * Translates Direct3D render, sampler and vertex state into GL calls and skips those whose value
 * is already in place. Most setters follow one pattern: translate the value, ask Send whether it
 * must go out, make the GL call, then store the value in the matching member. That record is only
 * right while GL changes go through this class or are followed by Invalidate or a Forget call.
 * Initialise must run first, because the attribute, uniform and sampler calls use the objects it
 * creates and leaves bound. UP draws put their data in with Stream and then point the attributes
 * at the returned buffer and offset with ApplyVertexSource.
 */
#include "platform/d3d9/VZGLPipeline.h"

#include <cstddef>
#include <cstring>
#include <limits>

#include "platform/d3d9/VZFixedFunctionShader.h"
#include "platform/d3d9/VZGLEffectHooks.h"

namespace VZR::Platform {

namespace {

constexpr UINT kStreamBufferSize = 4u << 20;
// Splits the uniform block into two uploads: the bytes before viewport are the matrices, the rest
// the parameters. A matrix placed after viewport in the struct would not be sent when only the
// transforms change.
constexpr UINT kMatrixBytes = offsetof(VZFixedFunctionUniforms, viewport);

GLenum BlendFactor(DWORD blend)
{
    switch (blend) {
    case D3DBLEND_ZERO:
        return GL_ZERO;
    case D3DBLEND_ONE:
        return GL_ONE;
    case D3DBLEND_SRCCOLOR:
        return GL_SRC_COLOR;
    case D3DBLEND_INVSRCCOLOR:
        return GL_ONE_MINUS_SRC_COLOR;
    case D3DBLEND_SRCALPHA:
        return GL_SRC_ALPHA;
    case D3DBLEND_INVSRCALPHA:
        return GL_ONE_MINUS_SRC_ALPHA;
    case D3DBLEND_DESTALPHA:
        return GL_DST_ALPHA;
    case D3DBLEND_INVDESTALPHA:
        return GL_ONE_MINUS_DST_ALPHA;
    case D3DBLEND_DESTCOLOR:
        return GL_DST_COLOR;
    case D3DBLEND_INVDESTCOLOR:
        return GL_ONE_MINUS_DST_COLOR;
    case D3DBLEND_SRCALPHASAT:
        return GL_SRC_ALPHA_SATURATE;
    // D3DBLEND_BOTHSRCALPHA and D3DBLEND_BOTHINVSRCALPHA also land here, since they set both
    // factors at once; ApplyBlend replaces the result for them.
    default:
        return GL_ONE;
    }
}

GLenum BlendEquation(DWORD op)
{
    switch (op) {
    case D3DBLENDOP_SUBTRACT:
        return GL_FUNC_SUBTRACT;
    case D3DBLENDOP_REVSUBTRACT:
        return GL_FUNC_REVERSE_SUBTRACT;
    case D3DBLENDOP_MIN:
        return GL_MIN;
    case D3DBLENDOP_MAX:
        return GL_MAX;
    default:
        return GL_FUNC_ADD;
    }
}

GLenum CompareFunc(DWORD func)
{
    switch (func) {
    case D3DCMP_NEVER:
        return GL_NEVER;
    case D3DCMP_LESS:
        return GL_LESS;
    case D3DCMP_EQUAL:
        return GL_EQUAL;
    case D3DCMP_LESSEQUAL:
        return GL_LEQUAL;
    case D3DCMP_GREATER:
        return GL_GREATER;
    case D3DCMP_NOTEQUAL:
        return GL_NOTEQUAL;
    case D3DCMP_GREATEREQUAL:
        return GL_GEQUAL;
    // Covers D3DCMP_ALWAYS as well as values outside the enumeration, so an unset function lets
    // everything pass.
    default:
        return GL_ALWAYS;
    }
}

// The names cross over: Direct3D's saturating INCRSAT is GL's plain GL_INCR, which stops at the
// maximum, while Direct3D's plain INCR wraps and needs GL_INCR_WRAP. The DECR pair works the same
// way.
GLenum StencilOp(DWORD op)
{
    switch (op) {
    case D3DSTENCILOP_ZERO:
        return GL_ZERO;
    case D3DSTENCILOP_REPLACE:
        return GL_REPLACE;
    case D3DSTENCILOP_INCRSAT:
        return GL_INCR;
    case D3DSTENCILOP_DECRSAT:
        return GL_DECR;
    case D3DSTENCILOP_INVERT:
        return GL_INVERT;
    case D3DSTENCILOP_INCR:
        return GL_INCR_WRAP;
    case D3DSTENCILOP_DECR:
        return GL_DECR_WRAP;
    default:
        return GL_KEEP;
    }
}

GLint AddressMode(DWORD mode)
{
    switch (mode) {
    case D3DTADDRESS_MIRROR:
        return GL_MIRRORED_REPEAT;
    case D3DTADDRESS_CLAMP:
        return GL_CLAMP_TO_EDGE;
    case D3DTADDRESS_BORDER:
        return GL_CLAMP_TO_BORDER;
    case D3DTADDRESS_MIRRORONCE:
        // GL_MIRROR_CLAMP_TO_EDGE is core from GL 4.4 on; older contexts clamp without the
        // mirrored copy.
        return epoxy_gl_version() >= 44 ? GL_MIRROR_CLAMP_TO_EDGE : GL_CLAMP_TO_EDGE;
    default:
        return GL_REPEAT;
    }
}

// GL folds the minification and mipmap filters into one enum, so each pair is combined here:
// LINEAR with mip POINT gives GL_LINEAR_MIPMAP_NEAREST. Without a mip filter the result uses the
// base level only, which a texture with a single level needs to be complete in GL.
GLint MinFilter(DWORD min, DWORD mip)
{
    const bool linear = min == D3DTEXF_LINEAR || min == D3DTEXF_ANISOTROPIC;
    if (mip == D3DTEXF_POINT) return linear ? GL_LINEAR_MIPMAP_NEAREST : GL_NEAREST_MIPMAP_NEAREST;
    if (mip == D3DTEXF_LINEAR || mip == D3DTEXF_ANISOTROPIC)
        return linear ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_LINEAR;
    return linear ? GL_LINEAR : GL_NEAREST;
}

// Takes the channels out of a packed ARGB value and stores them in R, G, B, A order: 0x80FF0000
// becomes (1, 0, 0, 0.502).
void ColourToFloats(D3DCOLOR colour, float* out)
{
    out[0] = static_cast<float>((colour >> 16) & 0xFF) / 255.0f;
    out[1] = static_cast<float>((colour >> 8) & 0xFF) / 255.0f;
    out[2] = static_cast<float>(colour & 0xFF) / 255.0f;
    out[3] = static_cast<float>((colour >> 24) & 0xFF) / 255.0f;
}

// Float render states are stored as their bit pattern in a DWORD, so a cast would convert the
// number instead: 0x3F800000 must give 1.0, not 1065353216. The memcpy does this without breaking
// the aliasing rules.
float BitsToFloat(DWORD bits)
{
    float value;
    std::memcpy(&value, &bits, 4);
    return value;
}

// Direct3D's row-major product a * b.
void MultiplyRowMajor(const D3DMATRIX& a, const D3DMATRIX& b, float* out)
{
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            out[i * 4 + j] =
                a.m[i][0] * b.m[0][j] + a.m[i][1] * b.m[1][j] + a.m[i][2] * b.m[2][j] + a.m[i][3] * b.m[3][j];
}

}  // namespace

// Needs the GL context current. Names still 0 were never generated, so an object whose Initialise
// never ran makes no GL call here.
VZGLPipeline::~VZGLPipeline()
{
    if (m_vertexArray != 0) glDeleteVertexArrays(1, &m_vertexArray);
    if (m_uniformBuffer != 0) glDeleteBuffers(1, &m_uniformBuffer);
    if (m_streamBuffer != 0) glDeleteBuffers(1, &m_streamBuffer);
    for (GLuint sampler : m_samplers)
        if (sampler != 0) glDeleteSamplers(1, &sampler);
}

// The vertex array stays bound from here on, and the attribute pointers and index buffer binding
// are recorded in it. The GL error flag must be clear on entry, because an older error also makes
// this return false.
bool VZGLPipeline::Initialise(bool anisotropy)
{
    m_anisotropy = anisotropy;
    glGenVertexArrays(1, &m_vertexArray);
    glBindVertexArray(m_vertexArray);
    glGenBuffers(1, &m_uniformBuffer);
    glBindBuffer(GL_UNIFORM_BUFFER, m_uniformBuffer);
    glBufferData(GL_UNIFORM_BUFFER, sizeof(VZFixedFunctionUniforms), &m_uniforms, GL_DYNAMIC_DRAW);
    // Attaches the buffer to uniform binding point 0. Later glBindBuffer calls on
    // GL_UNIFORM_BUFFER move only the general binding and leave this one alone.
    glBindBufferBase(GL_UNIFORM_BUFFER, 0, m_uniformBuffer);
    glGenBuffers(1, &m_streamBuffer);
    m_streamSize = kStreamBufferSize;
    glBindBuffer(GL_ARRAY_BUFFER, m_streamBuffer);
    glBufferData(GL_ARRAY_BUFFER, m_streamSize, nullptr, GL_STREAM_DRAW);
    glGenSamplers(kMaxStages, m_samplers);
    // A sampler object bound to a unit overrides the texture's own filter and wrap parameters, so
    // the same texture can be sampled differently on two stages.
    for (UINT stage = 0; stage < kMaxStages; ++stage) glBindSampler(stage, m_samplers[stage]);
    return glGetError() == GL_NO_ERROR;
}

// Resets the raster, scissor and viewport records. Program, texture, sampler and buffer records
// keep their values, so bindings changed elsewhere are not covered by this call.
void VZGLPipeline::Invalidate()
{
    m_blend = m_depthTest = m_stencilTest = m_cull = m_scissorTest = m_polygonOffset = m_multisample = -1;
    m_blendSrc = m_blendDst = m_blendEquation = 0;
    m_depthMask = -1;
    m_depthFunc = m_stencilFunc = 0;
    m_stencilRef = -1;
    m_stencilMask = m_stencilWriteMask = 0;
    m_stencilOps[0] = m_stencilOps[1] = m_stencilOps[2] = 0;
    m_cullFace = m_frontFace = m_polygonMode = 0;
    m_colourMask = -1;
    m_scissor = {-1, -1, -1, -1};
    // NaN compares unequal even to itself, so the next enabled depth bias is sent whatever its
    // value.
    m_offsetFactor = m_offsetUnits = std::numeric_limits<float>::quiet_NaN();  // differs from any value
    m_viewport = {~0u, ~0u, ~0u, ~0u, -1.0f, -1.0f};
}

// tracked is 0, 1 or -1 for unknown; -1 matches neither state, so the first call after Invalidate
// reaches GL.
void VZGLPipeline::SetEnabled(GLenum cap, bool enabled, int& tracked)
{
    if (!Send(tracked != static_cast<int>(enabled))) return;
    if (enabled) glEnable(cap);
    else glDisable(cap);
    tracked = enabled;
}

void VZGLPipeline::ApplyRasterState(const VZDeviceState& state, bool hasStencil)
{
    const DWORD* rs = state.renderStates;
    ApplyBlend(rs);
    ApplyDepthStencil(rs, hasStencil);
    ApplyRasterisation(state);
}

void VZGLPipeline::ApplyBlend(const DWORD* rs)
{
    SetEnabled(GL_BLEND, rs[D3DRS_ALPHABLENDENABLE] != 0, m_blend);
    // Factors and equation are left alone while blending is off, as GL ignores them then. Their
    // records still describe GL, so they are compared correctly when blending comes back.
    if (rs[D3DRS_ALPHABLENDENABLE] != 0) {
        GLenum src = BlendFactor(rs[D3DRS_SRCBLEND]);
        GLenum dst = BlendFactor(rs[D3DRS_DESTBLEND]);
        // These two modes set the destination factor too and ignore D3DRS_DESTBLEND.
        if (rs[D3DRS_SRCBLEND] == D3DBLEND_BOTHSRCALPHA) {
            src = GL_SRC_ALPHA;
            dst = GL_ONE_MINUS_SRC_ALPHA;
        } else if (rs[D3DRS_SRCBLEND] == D3DBLEND_BOTHINVSRCALPHA) {
            src = GL_ONE_MINUS_SRC_ALPHA;
            dst = GL_SRC_ALPHA;
        }
        if (Send(src != m_blendSrc || dst != m_blendDst)) {
            glBlendFunc(src, dst);
            m_blendSrc = src;
            m_blendDst = dst;
        }
        const GLenum equation = BlendEquation(rs[D3DRS_BLENDOP]);
        if (Send(equation != m_blendEquation)) {
            glBlendEquation(equation);
            m_blendEquation = equation;
        }
    }
    // Bits 1, 2, 4 and 8 are red, green, blue and alpha: a mask of 7 writes colour and keeps the
    // target's alpha. It is applied with blending off too, as it limits plain writes as well.
    const DWORD mask = rs[D3DRS_COLORWRITEENABLE] & 0xF;
    if (Send(static_cast<int>(mask) != m_colourMask)) {
        glColorMask((mask & 1) != 0, (mask & 2) != 0, (mask & 4) != 0, (mask & 8) != 0);
        m_colourMask = static_cast<int>(mask);
    }
}

void VZGLPipeline::ApplyDepthStencil(const DWORD* rs, bool hasStencil)
{
    SetEnabled(GL_DEPTH_TEST, rs[D3DRS_ZENABLE] != D3DZB_FALSE, m_depthTest);
    const int depthMask = rs[D3DRS_ZWRITEENABLE] != 0;
    if (Send(depthMask != m_depthMask)) {
        glDepthMask(depthMask ? GL_TRUE : GL_FALSE);
        m_depthMask = depthMask;
    }
    const GLenum depthFunc = CompareFunc(rs[D3DRS_ZFUNC]);
    if (Send(depthFunc != m_depthFunc)) {
        glDepthFunc(depthFunc);
        m_depthFunc = depthFunc;
    }
    // Without stencil bits in the target the test is forced off, whatever the render state asks
    // for.
    const bool stencil = rs[D3DRS_STENCILENABLE] != 0 && hasStencil;
    SetEnabled(GL_STENCIL_TEST, stencil, m_stencilTest);
    // The remaining stencil values, the write mask among them, are not updated while the test is
    // off.
    if (!stencil) return;
    const GLenum func = CompareFunc(rs[D3DRS_STENCILFUNC]);
    // The reference is cut to 8 bits, so 0x1FF is compared as 0xFF.
    const GLint ref = static_cast<GLint>(rs[D3DRS_STENCILREF] & 0xFF);
    const GLuint mask = rs[D3DRS_STENCILMASK];
    // glStencilFunc takes all three values together, so a change in one of them sends them all.
    if (Send(func != m_stencilFunc || ref != m_stencilRef || mask != m_stencilMask)) {
        glStencilFunc(func, ref, mask);
        m_stencilFunc = func;
        m_stencilRef = ref;
        m_stencilMask = mask;
    }
    const GLenum ops[3] = {StencilOp(rs[D3DRS_STENCILFAIL]), StencilOp(rs[D3DRS_STENCILZFAIL]),
                           StencilOp(rs[D3DRS_STENCILPASS])};
    if (Send(ops[0] != m_stencilOps[0] || ops[1] != m_stencilOps[1] || ops[2] != m_stencilOps[2])) {
        glStencilOp(ops[0], ops[1], ops[2]);
        std::memcpy(m_stencilOps, ops, sizeof(ops));
    }
    if (Send(rs[D3DRS_STENCILWRITEMASK] != m_stencilWriteMask)) {
        glStencilMask(rs[D3DRS_STENCILWRITEMASK]);
        m_stencilWriteMask = rs[D3DRS_STENCILWRITEMASK];
    }
}

void VZGLPipeline::ApplyRasterisation(const VZDeviceState& state)
{
    const DWORD* rs = state.renderStates;
    const DWORD cull = rs[D3DRS_CULLMODE];
    // Only the two winding modes enable culling; D3DCULL_NONE turns it off and leaves the recorded
    // face as it was.
    SetEnabled(GL_CULL_FACE, cull == D3DCULL_CW || cull == D3DCULL_CCW, m_cull);
    if (cull == D3DCULL_CW || cull == D3DCULL_CCW) {
        // The shaders turn clip space over (rows top first), which makes Direct3D's clockwise
        // front faces GL's counter-clockwise ones; CCW culls the back faces.
        const GLenum front = GL_CCW;
        if (Send(front != m_frontFace)) {
            glFrontFace(front);
            m_frontFace = front;
        }
        const GLenum face = cull == D3DCULL_CCW ? GL_BACK : GL_FRONT;
        if (Send(face != m_cullFace)) {
            glCullFace(face);
            m_cullFace = face;
        }
    }
    const GLenum mode = rs[D3DRS_FILLMODE] == D3DFILL_POINT       ? GL_POINT
                        : rs[D3DRS_FILLMODE] == D3DFILL_WIREFRAME ? GL_LINE
                                                                  : GL_FILL;
    if (Send(mode != m_polygonMode)) {
        glPolygonMode(GL_FRONT_AND_BACK, mode);
        m_polygonMode = mode;
    }
    const bool scissor = rs[D3DRS_SCISSORTESTENABLE] != 0;
    SetScissor(scissor, state.scissor);
    // Direct3D's bias is in depth-buffer units of [0, 1]; GL's in steps of the 24-bit buffer.
    const float units = state.RenderStateFloat(D3DRS_DEPTHBIAS) * 16777216.0f;
    const float factor = state.RenderStateFloat(D3DRS_SLOPESCALEDEPTHBIAS);
    // Offset is needed when either term is nonzero. A bias of 0.0001 gives about 1678 units.
    const bool offset = units != 0.0f || factor != 0.0f;
    // One record stands for three GL switches, one per polygon mode, so they must change together;
    // that way the bias also holds in wireframe and point fill. A record of -1 counts as different
    // from both states.
    if (Send(m_polygonOffset < 0 || offset != (m_polygonOffset == 1))) {
        if (offset) {
            glEnable(GL_POLYGON_OFFSET_FILL);
            glEnable(GL_POLYGON_OFFSET_LINE);
            glEnable(GL_POLYGON_OFFSET_POINT);
        } else {
            glDisable(GL_POLYGON_OFFSET_FILL);
            glDisable(GL_POLYGON_OFFSET_LINE);
            glDisable(GL_POLYGON_OFFSET_POINT);
        }
        m_polygonOffset = offset;
    }
    // offset is tested first, so values that have no effect are neither sent nor counted.
    if (offset && Send(units != m_offsetUnits || factor != m_offsetFactor)) {
        glPolygonOffset(factor, units);
        m_offsetUnits = units;
        m_offsetFactor = factor;
    }
    SetEnabled(GL_MULTISAMPLE, rs[D3DRS_MULTISAMPLEANTIALIAS] != 0, m_multisample);
}

// Also called directly for clears, which GL limits to the scissor box. While disabled, the
// rectangle and its record stay unchanged.
void VZGLPipeline::SetScissor(bool enabled, const RECT& rect)
{
    SetEnabled(GL_SCISSOR_TEST, enabled, m_scissorTest);
    if (!enabled) return;
    if (!Send(std::memcmp(&rect, &m_scissor, sizeof(RECT)) != 0)) return;
    // Turns edges into a size: left 10, top 20, right 110, bottom 70 becomes origin (10, 20), size
    // 100 x 50. An inverted rectangle becomes size 0, which lets no pixel through, where a
    // negative size would be a GL error.
    const LONG width = rect.right > rect.left ? rect.right - rect.left : 0;
    const LONG height = rect.bottom > rect.top ? rect.bottom - rect.top : 0;
    glScissor(rect.left, rect.top, width, height);
    m_scissor = rect;
}

// Sends without asking Send and without counting, because a clear obeys these masks and must not
// rely on the record. The records are updated, so a later Apply call sees the difference and puts
// the draw's own masks back.
void VZGLPipeline::SetWriteMasks(bool colour, bool depth, GLuint stencil)
{
    glColorMask(colour, colour, colour, colour);
    m_colourMask = colour ? 0xF : 0;
    glDepthMask(depth ? GL_TRUE : GL_FALSE);
    m_depthMask = depth;
    glStencilMask(stencil);
    m_stencilWriteMask = stencil;
}

// The whole structure is compared bytewise, so a change in MinZ or MaxZ alone also resends the
// rectangle.
void VZGLPipeline::ApplyViewport(const D3DVIEWPORT9& viewport)
{
    if (!Send(std::memcmp(&viewport, &m_viewport, sizeof(viewport)) != 0)) return;
    glViewport(static_cast<GLint>(viewport.X), static_cast<GLint>(viewport.Y), static_cast<GLsizei>(viewport.Width),
               static_cast<GLsizei>(viewport.Height));
    glDepthRange(viewport.MinZ, viewport.MaxZ);
    m_viewport = viewport;
}

// Fills the CPU copy of the uniform block and uploads only the part that changed: matrices in the
// first half, parameters in the second. The viewport belongs to the parameters, so a viewport
// change must arrive with paramsChanged set.
void VZGLPipeline::ApplyUniforms(const VZDeviceState& state, bool matricesChanged, bool paramsChanged)
{
    glBindBuffer(GL_UNIFORM_BUFFER, m_uniformBuffer);
    VZFixedFunctionUniforms& u = m_uniforms;
    if (matricesChanged) {
        // World comes first, as Direct3D multiplies row vectors from the left: position * world *
        // view. Only world[0] goes into this product; the four world matrices are also sent
        // separately.
        MultiplyRowMajor(state.world[0], state.view, u.worldView);
        std::memcpy(u.projection, &state.projection, 64);
        for (int i = 0; i < 4; ++i) std::memcpy(u.world[i], &state.world[i], 64);
        std::memcpy(u.view, &state.view, 64);
        glBufferSubData(GL_UNIFORM_BUFFER, 0, kMatrixBytes, &u);
    }
    if (!paramsChanged) return;
    const DWORD* rs = state.renderStates;
    const D3DVIEWPORT9& vp = state.viewport;
    // An empty viewport counts as 1 x 1, so the divisions below never divide by zero.
    const float width = vp.Width > 0 ? static_cast<float>(vp.Width) : 1.0f;
    const float height = vp.Height > 0 ? static_cast<float>(vp.Height) : 1.0f;
    u.viewport[0] = static_cast<float>(vp.X);
    u.viewport[1] = static_cast<float>(vp.Y);
    u.viewport[2] = width;
    u.viewport[3] = height;
    // Clip space is 2 units wide, so 1 / width is half a pixel: at width 800 a pixel is 0.0025 and
    // the offset 0.00125. The signs move right in x and towards negative y.
    u.pixelOffset[0] = 1.0f / width;
    u.pixelOffset[1] = -1.0f / height;
    ColourToFloats(rs[D3DRS_TEXTUREFACTOR], u.textureFactor);
    ColourToFloats(rs[D3DRS_FOGCOLOR], u.fogColour);
    const float start = BitsToFloat(rs[D3DRS_FOGSTART]), end = BitsToFloat(rs[D3DRS_FOGEND]);
    u.fogParams[0] = start;
    u.fogParams[1] = end;
    u.fogParams[2] = BitsToFloat(rs[D3DRS_FOGDENSITY]);
    // Holds the reciprocal of the fog range: start 10 and end 60 give 0.02. Equal start and end
    // would divide by zero, so a huge factor stands in and makes the fog switch almost at once.
    u.fogParams[3] = end != start ? 1.0f / (end - start) : 1e30f;
    ColourToFloats(rs[D3DRS_AMBIENT], u.ambient);
    // Kept on the 0 to 255 scale, unlike the colours, which are divided by 255.
    u.alphaRef[0] = static_cast<float>(rs[D3DRS_ALPHAREF] & 0xFF);
    u.pointSize[0] = BitsToFloat(rs[D3DRS_POINTSIZE]);
    u.pointSize[1] = BitsToFloat(rs[D3DRS_POINTSIZE_MIN]);
    u.pointSize[2] = BitsToFloat(rs[D3DRS_POINTSIZE_MAX]);
    u.pointScale[0] = BitsToFloat(rs[D3DRS_POINTSCALE_A]);
    u.pointScale[1] = BitsToFloat(rs[D3DRS_POINTSCALE_B]);
    u.pointScale[2] = BitsToFloat(rs[D3DRS_POINTSCALE_C]);
    // Direct3D's point scaling multiplies the size by the viewport height, so it travels with the
    // three scale factors.
    u.pointScale[3] = height;
    for (UINT stage = 0; stage < kMaxStages; ++stage)
        ColourToFloats(state.stageStates[stage][D3DTSS_CONSTANT], u.stageConstant[stage]);
    glBufferSubData(GL_UNIFORM_BUFFER, kMatrixBytes, sizeof(u) - kMatrixBytes,
                    reinterpret_cast<const BYTE*>(&u) + kMatrixBytes);
}

void VZGLPipeline::ApplyStage(UINT stage, const DWORD* samp, GLuint texture, bool depthTexture, UINT levels,
                              bool samplerChanged)
{
    // The active unit is switched only when a bind follows, so code that binds elsewhere has to
    // choose its own unit first.
    if (Send(m_textures[stage] != texture)) {
        glActiveTexture(GL_TEXTURE0 + stage);
        glBindTexture(GL_TEXTURE_2D, texture);
        ++m_counters.textureBinds;
        m_textures[stage] = texture;
    }
    // Sampler changes that come with no texture are not sent, so samplerChanged must be set again
    // once a texture is bound.
    if (texture == 0) return;
    const GLuint sampler = m_samplers[stage];
    if (samplerChanged) {
        // With one level the mip filter is dropped. The result therefore depends on levels, and
        // samplerChanged must also be true when the level count changes.
        glSamplerParameteri(sampler, GL_TEXTURE_MIN_FILTER,
                            MinFilter(samp[D3DSAMP_MINFILTER], levels > 1 ? samp[D3DSAMP_MIPFILTER] : D3DTEXF_NONE));
        const bool magLinear =
            samp[D3DSAMP_MAGFILTER] == D3DTEXF_LINEAR || samp[D3DSAMP_MAGFILTER] == D3DTEXF_ANISOTROPIC;
        glSamplerParameteri(sampler, GL_TEXTURE_MAG_FILTER, magLinear ? GL_LINEAR : GL_NEAREST);
        glSamplerParameteri(sampler, GL_TEXTURE_WRAP_S, AddressMode(samp[D3DSAMP_ADDRESSU]));
        glSamplerParameteri(sampler, GL_TEXTURE_WRAP_T, AddressMode(samp[D3DSAMP_ADDRESSV]));
        float border[4];
        ColourToFloats(samp[D3DSAMP_BORDERCOLOR], border);
        glSamplerParameterfv(sampler, GL_TEXTURE_BORDER_COLOR, border);
        // Direct3D's MAXMIPLEVEL is the largest level allowed, which is GL's smallest LOD: a value
        // of 2 skips levels 0 and 1.
        glSamplerParameterf(sampler, GL_TEXTURE_MIN_LOD, static_cast<float>(samp[D3DSAMP_MAXMIPLEVEL]));
        glSamplerParameterf(sampler, GL_TEXTURE_LOD_BIAS, BitsToFloat(samp[D3DSAMP_MIPMAPLODBIAS]));
        if (m_anisotropy) {
            // GL rejects an anisotropy below 1, so a stored 0 is raised to 1, and the other
            // filters reset the sampler to 1.
            const float aniso =
                samp[D3DSAMP_MINFILTER] == D3DTEXF_ANISOTROPIC
                    ? static_cast<float>(samp[D3DSAMP_MAXANISOTROPY] > 0 ? samp[D3DSAMP_MAXANISOTROPY] : 1)
                    : 1.0f;
            glSamplerParameterf(sampler, GL_TEXTURE_MAX_ANISOTROPY_EXT, aniso);
        }
    }
    // In comparison mode a lookup returns whether the reference is less than or equal to the
    // stored depth, not the depth itself. The mode is kept per sampler, so it has to be switched
    // back when a colour texture follows a depth texture.
    if (Send(m_samplerDepth[stage] != static_cast<int>(depthTexture))) {
        glSamplerParameteri(sampler, GL_TEXTURE_COMPARE_MODE, depthTexture ? GL_COMPARE_REF_TO_TEXTURE : GL_NONE);
        glSamplerParameteri(sampler, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
        m_samplerDepth[stage] = depthTexture;
    }
}

// Uses ~0u rather than 0, since 0 is a real value meaning no texture. Without this a new texture
// given the same name would look already bound, and ApplyStage would skip it.
void VZGLPipeline::ForgetTexture(GLuint texture)
{
    for (GLuint& bound : m_textures)
        if (bound == texture) bound = ~0u;
}

// Resetting the source buffer also makes the next ApplyVertexSource set all its pointers again, as
// they refer to the deleted buffer.
void VZGLPipeline::ForgetBuffer(GLuint buffer)
{
    if (m_sourceBuffer == buffer) m_sourceBuffer = ~0u;
    if (m_indexBuffer == buffer) m_indexBuffer = ~0u;
}

void VZGLPipeline::UseProgram(GLuint program)
{
    if (!Send(program != m_program)) return;
    glUseProgram(program);
    m_program = program;
}

// The index binding belongs to the vertex array, so the record holds only while that one array
// stays bound.
void VZGLPipeline::BindIndexBuffer(GLuint buffer)
{
    if (!Send(buffer != m_indexBuffer)) return;
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffer);
    m_indexBuffer = buffer;
}

// layout itself is not compared, so a given fvf must always come with the same layout.
void VZGLPipeline::ApplyVertexSource(GLuint buffer, UINT offset, UINT stride, DWORD fvf, const VZFVFLayout& layout)
{
    if (!Send(buffer != m_sourceBuffer || offset != m_sourceOffset || stride != m_sourceStride || fvf != m_sourceFvf))
        return;
    // Must come before the pointer calls, as each glVertexAttribPointer captures the buffer bound
    // at that moment.
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    UINT enabled = 0;
    auto pointer = [&](GLuint location, GLint size, GLenum type, GLboolean normalised, UINT fieldOffset) {
        glVertexAttribPointer(location, size, type, normalised, static_cast<GLsizei>(stride),
                              reinterpret_cast<const void*>(static_cast<uintptr_t>(offset + fieldOffset)));
        enabled |= 1u << location;
    };
    pointer(kAttribPosition, layout.position == VZPositionKind::Xyz ? 3 : 4, GL_FLOAT, GL_FALSE, 0);
    if (layout.blendWeights > 0)
        pointer(kAttribBlendWeight, layout.blendWeights > 4 ? 4 : layout.blendWeights, GL_FLOAT, GL_FALSE,
                layout.blendWeightOffset);
    // Effect programs also read the indices of the last blend value and the normal.
    if (layout.blendIndexKind == 1)
        pointer(kAttribBlendIndices, 4, GL_UNSIGNED_BYTE, GL_FALSE, layout.blendIndexOffset);
    else if (layout.blendIndexKind == 2)
        pointer(kAttribBlendIndices, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, layout.blendIndexOffset);
    if (layout.hasNormal) pointer(kAttribNormal, 3, GL_FLOAT, GL_FALSE, layout.normalOffset);
    if (layout.hasPointSize) pointer(kAttribPointSize, 1, GL_FLOAT, GL_FALSE, layout.pointSizeOffset);
    // D3DCOLOR is the bytes B, G, R, A: GL reads them in that order with the BGRA size.
    if (layout.hasDiffuse) pointer(kAttribDiffuse, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, layout.diffuseOffset);
    if (layout.hasSpecular) pointer(kAttribSpecular, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, layout.specularOffset);
    for (UINT set = 0; set < layout.texCoordCount; ++set)
        pointer(kAttribTexCoord0 + set, layout.texCoordSize[set], GL_FLOAT, GL_FALSE, layout.texCoordOffset[set]);
    // Only attributes whose use differs are switched: with 0111 enabled before and 0101 now, the
    // XOR is 0010 and only location 1 is turned off. Left on, it would go on reading through its
    // old pointer.
    const UINT changed = enabled ^ m_enabledAttributes;
    for (GLuint location = 0; location < 16; ++location) {
        if ((changed & (1u << location)) == 0) continue;
        if (enabled & (1u << location)) glEnableVertexAttribArray(location);
        else glDisableVertexAttribArray(location);
    }
    m_enabledAttributes = enabled;
    m_sourceBuffer = buffer;
    m_sourceOffset = offset;
    m_sourceStride = stride;
    m_sourceFvf = fvf;
}

// Appends data to a ring buffer. The returned offset is a multiple of 16, and the contents last
// until the buffer wraps or grows, so the draw must be issued before later copies can replace
// them.
UINT VZGLPipeline::Stream(const void* data, UINT size, GLuint& buffer, UINT reserve)
{
    glBindBuffer(GL_ARRAY_BUFFER, m_streamBuffer);
    const uint64_t needed = static_cast<uint64_t>(size) + reserve + 16;
    // Past the end the buffer starts again at 0 with its whole contents invalidated: draws
    // already queued keep theirs without a wait, and the store is not allocated anew.
    GLbitfield access = GL_MAP_WRITE_BIT | GL_MAP_INVALIDATE_RANGE_BIT | GL_MAP_UNSYNCHRONIZED_BIT;
    // Too big even for an empty buffer: a new store of twice the need replaces the old one, and as
    // no draw uses it yet, the unsynchronised mapping stays valid.
    if (needed > m_streamSize) {
        m_streamSize = static_cast<UINT>(needed * 2);
        glBufferData(GL_ARRAY_BUFFER, m_streamSize, nullptr, GL_STREAM_DRAW);
        m_streamOffset = 0;
    } else if (m_streamOffset + needed > m_streamSize) {
        access = GL_MAP_WRITE_BIT | GL_MAP_INVALIDATE_BUFFER_BIT;
        m_streamOffset = 0;
    }
    const UINT offset = m_streamOffset;
    // The unsynchronised mapping never waits for the GPU, which works because each copy goes
    // behind the ranges handed out since the last restart.
    void* target = glMapBufferRange(GL_ARRAY_BUFFER, offset, size, access);
    if (target != nullptr) {
        std::memcpy(target, data, size);
        glUnmapBuffer(GL_ARRAY_BUFFER);
    } else {
        glBufferSubData(GL_ARRAY_BUFFER, offset, size, data);
    }
    // Rounds up to the next multiple of 16: 100 bytes at offset 0 put the next copy at 112. The
    // extra 16 in needed keeps this rounded offset inside the buffer.
    m_streamOffset = (offset + size + 15u) & ~15u;
    m_sourceBuffer = ~0u;  // the array binding moved
    buffer = m_streamBuffer;
    return offset;
}

}  // namespace VZR::Platform
