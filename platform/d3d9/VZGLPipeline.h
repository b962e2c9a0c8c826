// Platform-internal: the GL side of the device's draw state, and the translation of Direct3D's
// raster state into it.
//
// It owns the vertex array, the fixed-function uniform buffer, one sampler object per stage
// and the streaming buffer of the UP draws, and remembers every GL state it set so that a
// value already in place is never sent again. ApplyRasterState turns the Direct3D render
// states into GL blend, depth, stencil, cull, fill, colour-mask, scissor and depth-bias state;
// anything else that touches GL state (clears, copies) calls Invalidate so the next draw sets
// everything again. Owned by the device; main thread with the device's context current.
#pragma once

#include <epoxy/gl.h>

#include <limits>

#include "platform/d3d9/VZDeviceState.h"
#include "platform/d3d9/VZDeviceStateCache.h"
#include "platform/d3d9/VZFVFLayout.h"
#include "platform/d3d9/VZFixedFunctionUniforms.h"

namespace VZR::Platform {

class VZGLPipeline {
public:
    VZGLPipeline() = default;
    ~VZGLPipeline();
    VZGLPipeline(const VZGLPipeline&) = delete;
    VZGLPipeline& operator=(const VZGLPipeline&) = delete;

    bool Initialise(bool anisotropy);

    // Forget what GL holds, so that the next Apply* sets everything.
    void Invalidate();

    // Bypassed, every Apply* sends its state whatever GL holds (the device then applies every
    // state on every draw). The counters count sets sent and sets left out.
    void SetCacheBypass(bool bypass) { m_bypass = bypass; }
    bool IsCacheBypassed() const { return m_bypass; }
    void CountDraw() { ++m_counters.draws; }
    void CountMade(uint64_t programs, uint64_t textures, uint64_t pipelines)
    {
        m_counters.programsMade += programs;
        m_counters.texturesMade += textures;
        m_counters.pipelinesMade += pipelines;
    }
    const VZDeviceStateCounters& Counters() const { return m_counters; }
    void ResetCounters() { m_counters = VZDeviceStateCounters(); }

    // Direct3D render states to GL. Every target holds its rows top first in GL too (the
    // shaders turn clip space over), so Direct3D's rectangles are GL's.
    void ApplyRasterState(const VZDeviceState& state, bool hasStencil);
    // Viewport and depth range.
    void ApplyViewport(const D3DVIEWPORT9& viewport);
    // Uniform values of the state; matricesChanged says whether the transforms moved.
    void ApplyUniforms(const VZDeviceState& state, bool matricesChanged, bool paramsChanged);
    // A stage's sampler state and texture (0 for none); depth textures sample with comparison.
    void ApplyStage(UINT stage, const DWORD* samplerStates, GLuint texture, bool depthTexture, UINT levels,
                    bool samplerChanged);
    void UseProgram(GLuint program);

    // Vertex attributes of an FVF's layout read from a GL buffer at a byte offset with a stride.
    void ApplyVertexSource(GLuint buffer, UINT offset, UINT stride, DWORD fvf, const VZFVFLayout& layout);
    void BindIndexBuffer(GLuint buffer);
    // Copies data into the streaming buffer and returns its offset there (for the UP draws);
    // reserve more bytes stay free behind it for the next copy of the same draw.
    UINT Stream(const void* data, UINT size, GLuint& buffer, UINT reserve = 0);

    // GL names being deleted: forget any binding of them (GL reuses names).
    void ForgetTexture(GLuint texture);
    void ForgetBuffer(GLuint buffer);

    // Direct state for clears and copies (they call Invalidate afterwards).
    void SetScissor(bool enabled, const RECT& rect);
    void SetWriteMasks(bool colour, bool depth, GLuint stencil);

private:
    // Whether a set goes to GL: when the value differs from what GL holds, or always when
    // bypassed; counted either way.
    bool Send(bool differs)
    {
        if (differs || m_bypass) {
            ++m_counters.stateChanges;
            return true;
        }
        ++m_counters.redundantFiltered;
        return false;
    }
    void SetEnabled(GLenum cap, bool enabled, int& tracked);
    void ApplyBlend(const DWORD* rs);
    void ApplyDepthStencil(const DWORD* rs, bool hasStencil);
    void ApplyRasterisation(const VZDeviceState& state);

    GLuint m_vertexArray = 0;
    GLuint m_uniformBuffer = 0;
    GLuint m_streamBuffer = 0;
    UINT m_streamSize = 0;
    UINT m_streamOffset = 0;
    GLuint m_samplers[kMaxStages] = {};
    bool m_anisotropy = false;
    VZFixedFunctionUniforms m_uniforms{};

    // What GL holds; -1 (or a value that cannot occur) means unknown.
    int m_blend = -1, m_depthTest = -1, m_stencilTest = -1, m_cull = -1, m_scissorTest = -1;
    int m_polygonOffset = -1, m_multisample = -1;
    GLenum m_blendSrc = 0, m_blendDst = 0, m_blendEquation = 0;
    int m_depthMask = -1;
    GLenum m_depthFunc = 0;
    GLenum m_stencilFunc = 0;
    GLint m_stencilRef = -1;
    GLuint m_stencilMask = 0, m_stencilWriteMask = 0;
    GLenum m_stencilOps[3] = {};
    GLenum m_cullFace = 0, m_frontFace = 0, m_polygonMode = 0;
    int m_colourMask = -1;
    RECT m_scissor{-1, -1, -1, -1};
    float m_offsetFactor = std::numeric_limits<float>::quiet_NaN();
    float m_offsetUnits = std::numeric_limits<float>::quiet_NaN();
    D3DVIEWPORT9 m_viewport{~0u, ~0u, ~0u, ~0u, -1.0f, -1.0f};
    GLuint m_program = ~0u;
    GLuint m_textures[kMaxStages] = {};
    int m_samplerDepth[kMaxStages] = {-1, -1, -1, -1, -1, -1, -1, -1};
    GLuint m_indexBuffer = ~0u;
    GLuint m_sourceBuffer = ~0u;
    UINT m_sourceOffset = ~0u, m_sourceStride = ~0u;
    DWORD m_sourceFvf = ~0u;
    UINT m_enabledAttributes = 0;  // bit per attribute location
    bool m_bypass = false;
    VZDeviceStateCounters m_counters;
};

}  // namespace VZR::Platform
