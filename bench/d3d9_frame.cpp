// The cost of a frame of a few thousand draw calls through the Direct3D 9 stand-in, beside the
// same draws issued straight to OpenGL, as a ratio.
//
// Each frame: clear, then 2000 textured quads, each with its own world matrix, one of eight
// textures, and blending on every fourth; the frame ends when the GPU has finished it. The
// stand-in runs headless (EGL surfaceless, Mesa llvmpipe here); the plain GL path runs on an
// EGL context of its own with one program, one vertex array and an FBO of the same size, so
// what the ratio shows is the stand-in's own work per draw.
#include <benchmark/benchmark.h>

#include <epoxy/egl.h>
#include <epoxy/gl.h>

#include <chrono>
#include <cstring>
#include <vector>

#include "bench/VZBenchPairing.h"
#include "bench/VZBenchSmoke.h"
#include "bench/VZBenchSupport.h"
#include "platform/VZDirectX.h"
#include "platform/d3d9/VZDeviceStateCache.h"

namespace {

// WorldOf lays these out as 50 columns by 40 rows.
constexpr int kDraws = 2000;
// Draw i uses texture i % 8, so the texture changes on every draw and no bind repeats the one
// before it.
constexpr int kTextures = 8;
constexpr UINT kWidth = 800;
constexpr UINT kHeight = 600;

// 24 bytes with the position at 0, the colour at 12 and the texture coordinates at 16. The FVF
// code and the attribute offsets in RawGL::Start both depend on this layout.
struct Vertex {
    float x, y, z;
    DWORD colour;
    float u, v;
};
constexpr DWORD kFvf = D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX1;
// Triangle strip order: top left, top right, bottom left, bottom right. White vertices leave the
// texture's colour unchanged when the two are multiplied.
const Vertex kQuad[4] = {{-1, 1, 0, 0xFFFFFFFF, 0, 0},
                         {1, 1, 0, 0xFFFFFFFF, 1, 0},
                         {-1, -1, 0, 0xFFFFFFFF, 0, 1},
                         {1, -1, 0, 0xFFFFFFFF, 1, 1}};

// Quad i's world matrix: small, spread over the screen.
void WorldOf(int i, D3DXMATRIX& world)
{
    // Scaling comes first, so the move is not shrunk by it. Draw 0 is centred at (-0.95, -0.95)
    // and draw 1999, column 49 of row 39, at (0.8875, 0.9025). Quads are 0.04 wide but 0.0375
    // apart, so neighbours in a row overlap slightly.
    D3DXMATRIX scale, move;
    D3DXMatrixScaling(&scale, 0.02f, 0.02f, 1.0f);
    D3DXMatrixTranslation(&move, -0.95f + 0.0375f * static_cast<float>(i % 50),
                          -0.95f + 0.0475f * static_cast<float>(i / 50), 0.5f);
    D3DXMatrixMultiply(&world, &scale, &move);
}

// --- Through the stand-in -------------------------------------------------------------------

class StandIn {
public:
    // Stops with false at the first failed creation. The destructor then releases whatever was
    // made, since pointers not yet filled are still null.
    bool Start()
    {
        if (!VZR::Bench::CreateHeadlessDevice(kWidth, kHeight, &m_d3d, &m_device)) return false;
        if (FAILED(m_device->CreateVertexBuffer(sizeof(kQuad), D3DUSAGE_WRITEONLY, kFvf, D3DPOOL_MANAGED, &m_vertices,
                                                nullptr)))
            return false;
        void* data = nullptr;
        m_vertices->Lock(0, 0, &data, 0);
        std::memcpy(data, kQuad, sizeof(kQuad));
        m_vertices->Unlock();
        for (int t = 0; t < kTextures; ++t) {
            if (FAILED(
                    m_device->CreateTexture(16, 16, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &m_textures[t], nullptr)))
                return false;
            D3DLOCKED_RECT locked;
            m_textures[t]->LockRect(0, &locked, nullptr, 0);
            // Alpha 0x80 makes the blended draws really mix with what lies beneath. The grey level
            // is t * 0x1F, at most 7 * 31 = 217, so no channel carries into the next.
            for (int p = 0; p < 16 * 16; ++p) static_cast<DWORD*>(locked.pBits)[p] = 0x80000000u | (t * 0x1F1F1Fu);
            m_textures[t]->UnlockRect(0);
        }
        // With view and projection at identity, the world matrix alone takes a quad to clip space,
        // as uWorld does in the GL shader.
        D3DXMATRIX identity;
        D3DXMatrixIdentity(&identity);
        m_device->SetTransform(D3DTS_VIEW, &identity);
        m_device->SetTransform(D3DTS_PROJECTION, &identity);
        // With lighting off the vertex colour is used directly, which matches the GL shader's
        // plain product of texture and colour.
        m_device->SetRenderState(D3DRS_LIGHTING, FALSE);
        m_device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
        // The factors are set once and match glBlendFunc in RawGL; frames only switch blending on
        // and off.
        m_device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
        m_device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
        m_device->SetFVF(kFvf);
        m_device->SetStreamSource(0, m_vertices, 0, sizeof(Vertex));
        // Worked out ahead, so the matrix arithmetic is not part of the frame time.
        for (int i = 0; i < kDraws; ++i) WorldOf(i, m_worlds[i]);
        return true;
    }

    void Frame()
    {
        m_device->BeginScene();
        // 0x20 is 32 of 255, about 0.125, the grey that the GL path clears to.
        m_device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF202020, 1.0f, 0);
        for (int i = 0; i < kDraws; ++i) {
            m_device->SetTransform(D3DTS_WORLD, &m_worlds[i]);
            m_device->SetTexture(0, m_textures[i % kTextures]);
            // Sent on every draw even when the value is unchanged: of each four draws one passes
            // TRUE and three FALSE, so two of the four calls repeat the current state.
            // RawGL::Frame skips such repeats itself.
            m_device->SetRenderState(D3DRS_ALPHABLENDENABLE, i % 4 == 0);
            m_device->DrawPrimitive(D3DPT_TRIANGLESTRIP, 0, 2);
        }
        m_device->EndScene();
        glFinish();  // the device's context is current
    }

    // Lends the pointer without adding a reference; it is valid only while this object lives.
    IDirect3DDevice9* Device() const { return m_device; }

    ~StandIn()
    {
        // The stream is unbound before the buffer is released, and the device goes before the
        // IDirect3D9 object that made it.
        if (m_device != nullptr) m_device->SetStreamSource(0, nullptr, 0, 0);
        for (IDirect3DTexture9* texture : m_textures)
            if (texture != nullptr) texture->Release();
        if (m_vertices != nullptr) m_vertices->Release();
        if (m_device != nullptr) m_device->Release();
        if (m_d3d != nullptr) m_d3d->Release();
    }

private:
    IDirect3D9* m_d3d = nullptr;
    IDirect3DDevice9* m_device = nullptr;
    IDirect3DVertexBuffer9* m_vertices = nullptr;
    IDirect3DTexture9* m_textures[kTextures] = {};
    D3DXMATRIX m_worlds[kDraws];
};

// --- Straight to OpenGL ---------------------------------------------------------------------

const char* kVertexShader = R"(#version 330 core
uniform mat4 uWorld;
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aColour;
layout(location = 2) in vec2 aTexCoord;
out vec4 vColour;
out vec2 vTexCoord;
void main() {
    gl_Position = uWorld * vec4(aPosition, 1.0);
    vColour = aColour;
    vTexCoord = aTexCoord;
}
)";

const char* kFragmentShader = R"(#version 330 core
uniform sampler2D uTexture;
in vec4 vColour;
in vec2 vTexCoord;
out vec4 oColour;
void main() { oColour = texture(uTexture, vTexCoord) * vColour; }
)";

// The same scene on a context of its own. Start builds all the GL objects and leaves them bound,
// so Frame only has to change what differs between draws.
class RawGL {
public:
    bool Start()
    {
        m_display = eglGetPlatformDisplayEXT(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
        if (m_display == EGL_NO_DISPLAY || !eglInitialize(m_display, nullptr, nullptr)) return false;
        // EGL creates OpenGL ES contexts unless told otherwise, so this must come before
        // eglCreateContext.
        eglBindAPI(EGL_OPENGL_API);
        const EGLint attributes[] = {
            EGL_CONTEXT_MAJOR_VERSION,           3,       EGL_CONTEXT_MINOR_VERSION, 3, EGL_CONTEXT_OPENGL_PROFILE_MASK,
            EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT, EGL_NONE};
        m_context = eglCreateContext(m_display, EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, attributes);
        // Every GL call below needs a current context, so it is made current before the program is
        // linked.
        if (m_context == EGL_NO_CONTEXT || !MakeCurrent()) return false;
        m_program = Link();
        if (m_program == 0) return false;
        m_worldLocation = glGetUniformLocation(m_program, "uWorld");
        glUseProgram(m_program);
        // glUniform1i writes to the program in use, so it has to follow glUseProgram.
        glUniform1i(glGetUniformLocation(m_program, "uTexture"), 0);
        glGenVertexArrays(1, &m_vertexArray);
        // The core profile needs a bound vertex array, which also records the attribute pointers
        // set below.
        glBindVertexArray(m_vertexArray);
        glGenBuffers(1, &m_buffer);
        glBindBuffer(GL_ARRAY_BUFFER, m_buffer);
        glBufferData(GL_ARRAY_BUFFER, sizeof(kQuad), kQuad, GL_STATIC_DRAW);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), nullptr);
        // A colour DWORD 0xAARRGGBB lies in memory as B, G, R, A on a little-endian machine.
        // GL_BGRA puts the channels back in order, and it requires the normalised flag.
        glVertexAttribPointer(1, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex), reinterpret_cast<void*>(12));
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(16));
        for (GLuint a = 0; a < 3; ++a) glEnableVertexAttribArray(a);
        glGenTextures(kTextures, m_textures);
        std::vector<DWORD> pixels(16 * 16);
        for (int t = 0; t < kTextures; ++t) {
            for (DWORD& p : pixels) p = 0x80000000u | (t * 0x1F1F1Fu);
            glBindTexture(GL_TEXTURE_2D, m_textures[t]);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 16, 16, 0, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, pixels.data());
            // The default minifying filter expects mipmaps, and a texture with only level 0 would
            // count as incomplete under it.
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        }
        glGenRenderbuffers(2, m_renderbuffers);
        glBindRenderbuffer(GL_RENDERBUFFER, m_renderbuffers[0]);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGB8, kWidth, kHeight);
        glBindRenderbuffer(GL_RENDERBUFFER, m_renderbuffers[1]);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, kWidth, kHeight);
        glGenFramebuffers(1, &m_framebuffer);
        // The context has no surface, so this framebuffer is the only drawing target; it stays
        // bound for every frame.
        glBindFramebuffer(GL_FRAMEBUFFER, m_framebuffer);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, m_renderbuffers[0]);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, m_renderbuffers[1]);
        glViewport(0, 0, kWidth, kHeight);
        glEnable(GL_DEPTH_TEST);
        // All quads lie at the same depth, so less-or-equal is needed for a later quad to draw
        // over the edge it shares with its neighbour.
        glDepthFunc(GL_LEQUAL);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        for (int i = 0; i < kDraws; ++i) WorldOf(i, m_worlds[i]);
        return glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    }

    bool MakeCurrent() { return eglMakeCurrent(m_display, EGL_NO_SURFACE, EGL_NO_SURFACE, m_context) == EGL_TRUE; }

    void Frame()
    {
        MakeCurrent();
        glClearColor(0.125f, 0.125f, 0.125f, 1.0f);
        glClearDepth(1.0);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        // Starting at false is right for every frame: the last draw, 1999, has remainder 3 and
        // leaves blending off. Each group of four switches it on and off once, 1000 changes a
        // frame.
        bool blending = false;
        for (int i = 0; i < kDraws; ++i) {
            // Row-major matrices read as column-major: M * v is Direct3D's v * M.
            glUniformMatrix4fv(m_worldLocation, 1, GL_FALSE, &m_worlds[i].m[0][0]);
            glBindTexture(GL_TEXTURE_2D, m_textures[i % kTextures]);
            const bool blend = i % 4 == 0;
            if (blend != blending) {
                if (blend) glEnable(GL_BLEND);
                else glDisable(GL_BLEND);
                blending = blend;
            }
            glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
        }
        glFinish();
    }

    ~RawGL()
    {
        // Without a context no GL object was made, so there is nothing to delete.
        if (m_context == EGL_NO_CONTEXT) return;
        MakeCurrent();
        glDeleteFramebuffers(1, &m_framebuffer);
        glDeleteRenderbuffers(2, m_renderbuffers);
        glDeleteTextures(kTextures, m_textures);
        glDeleteBuffers(1, &m_buffer);
        glDeleteVertexArrays(1, &m_vertexArray);
        glDeleteProgram(m_program);
        // The context is let go first, because EGL puts off destroying one that is still current.
        eglMakeCurrent(m_display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        eglDestroyContext(m_display, m_context);
    }

private:
    // The compile status is not read here; a shader that failed to compile makes the link fail,
    // and Link reports that.
    static GLuint Compile(GLenum type, const char* source)
    {
        GLuint shader = glCreateShader(type);
        glShaderSource(shader, 1, &source, nullptr);
        glCompileShader(shader);
        return shader;
    }

    static GLuint Link()
    {
        GLuint program = glCreateProgram();
        GLuint vertex = Compile(GL_VERTEX_SHADER, kVertexShader),
               fragment = Compile(GL_FRAGMENT_SHADER, kFragmentShader);
        glAttachShader(program, vertex);
        glAttachShader(program, fragment);
        glLinkProgram(program);
        // The shaders are still attached, so GL only marks them and frees them along with the
        // program.
        glDeleteShader(vertex);
        glDeleteShader(fragment);
        GLint ok = GL_FALSE;
        glGetProgramiv(program, GL_LINK_STATUS, &ok);
        return ok == GL_TRUE ? program : 0;
    }

    EGLDisplay m_display = EGL_NO_DISPLAY;
    EGLContext m_context = EGL_NO_CONTEXT;
    GLuint m_program = 0, m_vertexArray = 0, m_buffer = 0, m_framebuffer = 0;
    GLuint m_textures[kTextures] = {};
    GLuint m_renderbuffers[2] = {};
    GLint m_worldLocation = -1;
    D3DXMATRIX m_worlds[kDraws];
};

void BM_FrameThroughStandIn(benchmark::State& state)
{
    StandIn standIn;
    if (!standIn.Start()) {
        state.SkipWithError("no headless device");
        return;
    }
    standIn.Frame();  // programs are made on the first frame
    for (auto _ : state) standIn.Frame();
    state.counters["draws"] = kDraws;
}
BENCHMARK(BM_FrameThroughStandIn)->Unit(benchmark::kMillisecond);

void BM_FrameStraightToGL(benchmark::State& state)
{
    RawGL raw;
    if (!raw.Start()) {
        state.SkipWithError("no EGL context");
        return;
    }
    raw.Frame();
    for (auto _ : state) raw.Frame();
    state.counters["draws"] = kDraws;
}
BENCHMARK(BM_FrameStraightToGL)->Unit(benchmark::kMillisecond);

// Both paths frame by frame in turn, 300 pairs; "ratio" is the median of the stand-in's frame
// time over plain GL's. The argument 1 bypasses the stand-in's state cache.
void BM_FrameRatio(benchmark::State& state)
{
    StandIn standIn;
    RawGL raw;
    if (!standIn.Start() || !raw.Start()) {
        state.SkipWithError("no headless contexts");
        return;
    }
    const bool bypass = state.range(0) != 0;
    // Set before the warm-up frame, so that frame already runs in the mode being measured.
    VZR::Platform::SetDeviceStateCacheBypass(standIn.Device(), bypass);
    standIn.Frame();
    raw.Frame();
    // Clears what the warm-up frame counted, so the per-frame figures below cover only the timed
    // loop.
    VZR::Platform::ResetDeviceStateCounters(standIn.Device());
    VZR::Bench::Pairing pairing(1.0);
    for (auto _ : state) pairing.Run([&] { standIn.Frame(); }, [&] { raw.Frame(); });
    VZR::Platform::VZDeviceStateCounters counters;
    VZR::Platform::GetDeviceStateCounters(standIn.Device(), counters);
    // The counters add up over the whole run; dividing by the iterations turns them into averages
    // per frame pair.
    const double frames = static_cast<double>(state.iterations());
    state.counters["cache_draws"] = static_cast<double>(counters.draws) / frames;
    state.counters["cache_sets"] = static_cast<double>(counters.stateChanges) / frames;
    state.counters["cache_filtered"] = static_cast<double>(counters.redundantFiltered) / frames;
    state.counters["cache_texture_binds"] = static_cast<double>(counters.textureBinds) / frames;
    pairing.Report(state, "standin", "raw_gl");
}
// Two runs, first with the state cache and then bypassing it, so their ratios show what the cache
// changes.
BENCHMARK(BM_FrameRatio)
    ->ArgName("bypass")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(VZR::Bench::Iterations(300))
    ->Unit(benchmark::kMillisecond);

}  // namespace
