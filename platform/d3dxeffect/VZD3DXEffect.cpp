/*
 * Runs a parsed effect on a device, with one GL program for each pass. Setters write parameter
 * values into m_values; BeginPass and CommitChanges copy them to m_committed, and BeforeDraw
 * uploads that copy as uniforms when it is marked as new. Calls go Begin, BeginPass, draws,
 * EndPass, End, with m_begun and m_pass refusing steps out of order; Begin can save the device
 * state that End restores. Plain indices tie the data together: m_offsets and m_textures follow
 * the parameters, and m_programs follows the techniques and their passes.
 */
#include "platform/d3dxeffect/VZD3DXEffect.h"

#include <algorithm>
#include <cstring>

#include "platform/d3d9/IDirect3DTexture9.h"
#include "platform/d3d9/VZFixedFunctionShader.h"

namespace VZR::Platform {

namespace {

// Tells how a parameter's words in m_values are to be read: as integers for these types, as float
// bits for the other numeric ones. The value methods and UploadParameters must agree on this
// split.
bool IsIntegerType(VZEffectParameterType type)
{
    return type == VZEffectParameterType::Int || type == VZEffectParameterType::Bool;
}

// Product for row vectors: a acts first, then b. The result is built in its own matrix, so an
// argument may be an earlier result.
D3DMATRIX Multiply(const D3DMATRIX& a, const D3DMATRIX& b)
{
    D3DMATRIX r;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            r.m[i][j] = a.m[i][0] * b.m[0][j] + a.m[i][1] * b.m[1][j] + a.m[i][2] * b.m[2][j] + a.m[i][3] * b.m[3][j];
    return r;
}

}  // namespace

HRESULT VZD3DXEffect::Create(IDirect3DDevice9* device, VZEffectDescription&& description, ID3DXEffect** effect,
                             std::string& errors)
{
    // Comes first because building the programs below needs the device's GL context to be current.
    if (!MakeEffectContextCurrent(device)) {
        errors += "effects draw only on this platform's device\n";
        return D3DERR_INVALIDCALL;
    }
    const bool clipControl = DeviceUsesClipControl(device);
    VZD3DXEffect* created = new VZD3DXEffect(device, std::move(description));
    bool ok = true;
    UINT made = 0;
    for (const VZEffectTechniqueDesc& technique : created->m_description.techniques) {
        created->m_programs.emplace_back();
        for (const VZEffectPassDesc& pass : technique.passes) {
            VZEffectPassProgram program;
            // A failed pass does not stop the loop, so the messages cover the remaining passes
            // too. Its program is stored all the same, which keeps m_programs index for index with
            // the passes and leaves the destructor to clean up whatever was made.
            if (!BuildEffectPassProgram(created->m_description, pass, clipControl, program, errors)) {
                errors += "technique " + technique.name + " failed\n";
                ok = false;
            }
            if (program.program != 0) ++made;
            created->m_programs.back().push_back(program);
        }
    }
    CountEffectPrograms(device, made);
    if (!ok) {
        // Going through Release lets the destructor delete the programs already built and give
        // back the device reference.
        created->Release();
        return E_FAIL;
    }
    *effect = created;
    return D3D_OK;
}

// Lays the initial values of all parameters end to end in m_values, one DWORD per component. A
// float, a mat4 and a vec4 with 1, 16 and 4 words get the offsets 0, 1 and 17. The offsets stay
// fixed from here on, so a parameter can never grow past the size of its initial value.
VZD3DXEffect::VZD3DXEffect(IDirect3DDevice9* device, VZEffectDescription&& description)
    : m_device(device), m_description(std::move(description))
{
    // The effect keeps its device alive; the destructor gives this reference back as its last
    // step, after everything that still uses the device.
    m_device->AddRef();
    for (const VZEffectParameterDesc& p : m_description.parameters) {
        m_offsets.push_back(m_values.size());
        m_values.insert(m_values.end(), p.initial.begin(), p.initial.end());
    }
    m_committed = m_values;
    m_textures.assign(m_description.parameters.size(), nullptr);
    if (!m_description.techniques.empty()) m_technique = 0;
}

VZD3DXEffect::~VZD3DXEffect()
{
    // An effect destroyed between Begin and End must still finish: the device would otherwise keep
    // this object as its program override, and the saved states and texture references would be
    // lost.
    if (m_begun) End();
    ReleaseTextures(false);
    MakeEffectContextCurrent(m_device);
    for (auto& technique : m_programs)
        for (VZEffectPassProgram& program : technique) {
            // The device hears of it before the deletion, since GL may give the same name to a
            // program created later.
            ForgetEffectProgram(m_device, program.program);
            DeleteEffectPassProgram(program);
        }
    m_device->Release();
}

ULONG VZD3DXEffect::Release()
{
    // The count is kept in a local because the member is gone once the object has deleted itself.
    const ULONG left = --m_refs;
    if (left == 0) delete this;
    return left;
}

HRESULT VZD3DXEffect::GetDevice(IDirect3DDevice9** ppDevice)
{
    if (ppDevice == nullptr) return D3DERR_INVALIDCALL;
    // The caller receives a reference of its own and has to release it.
    m_device->AddRef();
    *ppDevice = m_device;
    return D3D_OK;
}

// --- Lookup --------------------------------------------------------------------------------

// Handles are the addresses of the names this effect keeps, so a handle of another effect (or
// of a released one) is never taken for one of ours.
int VZD3DXEffect::ParameterIndex(D3DXHANDLE handle) const
{
    // Compares addresses, not text: a string that merely spells the parameter's name is refused.
    // The names in m_description must therefore not be moved or changed while the effect lives.
    if (handle == nullptr) return -1;
    for (size_t i = 0; i < m_description.parameters.size(); ++i)
        if (m_description.parameters[i].name.c_str() == handle) return static_cast<int>(i);
    return -1;
}

int VZD3DXEffect::TechniqueIndex(D3DXHANDLE handle) const
{
    if (handle == nullptr) return -1;
    for (size_t i = 0; i < m_description.techniques.size(); ++i)
        if (m_description.techniques[i].name.c_str() == handle) return static_cast<int>(i);
    return -1;
}

D3DXHANDLE VZD3DXEffect::GetParameterByName(D3DXHANDLE hParent, LPCSTR pName)
{
    if (hParent != nullptr || pName == nullptr) return nullptr;
    // Compares by text, unlike the handle lookups, and returns the address of the stored name,
    // which ParameterIndex later recognises.
    for (const VZEffectParameterDesc& p : m_description.parameters)
        if (p.name == pName) return p.name.c_str();
    return nullptr;
}

D3DXHANDLE VZD3DXEffect::GetTechniqueByName(LPCSTR pName)
{
    if (pName == nullptr) return nullptr;
    for (const VZEffectTechniqueDesc& t : m_description.techniques)
        if (t.name == pName) return t.name.c_str();
    return nullptr;
}

HRESULT VZD3DXEffect::ValidateTechnique(D3DXHANDLE hTechnique)
{
    const int index = TechniqueIndex(hTechnique);
    if (index < 0) return D3DERR_INVALIDCALL;
    D3DCAPS9 caps{};
    if (FAILED(m_device->GetDeviceCaps(&caps))) return D3DERR_INVALIDCALL;
    // Units count from 0, so with 8 simultaneous textures unit 7 passes and unit 8 fails. A
    // negative unit marks a sampler the pass does not use.
    for (const VZEffectPassProgram& program : m_programs[static_cast<size_t>(index)]) {
        if (program.program == 0) return D3DERR_INVALIDCALL;
        for (int unit : program.samplerUnits)
            if (unit >= 0 && static_cast<DWORD>(unit) >= caps.MaxSimultaneousTextures) return D3DERR_INVALIDCALL;
    }
    return D3D_OK;
}

HRESULT VZD3DXEffect::SetTechnique(D3DXHANDLE hTechnique)
{
    const int index = TechniqueIndex(hTechnique);
    // Refused between Begin and End, because the saved state and the current pass index both
    // belong to the technique that was begun.
    if (index < 0 || m_begun) return D3DERR_INVALIDCALL;
    m_technique = index;
    return D3D_OK;
}

D3DXHANDLE VZD3DXEffect::GetCurrentTechnique()
{
    return m_technique < 0 ? nullptr : m_description.techniques[static_cast<size_t>(m_technique)].name.c_str();
}

// --- Values --------------------------------------------------------------------------------

HRESULT VZD3DXEffect::WriteFloats(D3DXHANDLE handle, const float* values, UINT count)
{
    const int index = ParameterIndex(handle);
    if (index < 0 || values == nullptr) return D3DERR_INVALIDCALL;
    const VZEffectParameterDesc& p = m_description.parameters[static_cast<size_t>(index)];
    if (p.type == VZEffectParameterType::Texture) return D3DERR_INVALIDCALL;
    const UINT size = static_cast<UINT>(p.initial.size());
    DWORD* target = m_values.data() + m_offsets[static_cast<size_t>(index)];
    // A count beyond the parameter's size is cut without an error, and a smaller one leaves the
    // remaining words as they were: 16 floats into a vec4 write 4, 2 floats change only x and y.
    const UINT n = std::min(count, size);
    for (UINT i = 0; i < n; ++i) {
        // Integers are stored converted, cutting towards zero (2.9 becomes 2, -2.9 becomes -2);
        // floats are copied bit for bit into their DWORD.
        if (IsIntegerType(p.type)) target[i] = static_cast<DWORD>(static_cast<INT>(values[i]));
        else std::memcpy(&target[i], &values[i], sizeof(float));
    }
    return D3D_OK;
}

HRESULT VZD3DXEffect::WriteInteger(D3DXHANDLE handle, INT value)
{
    const int index = ParameterIndex(handle);
    if (index < 0) return D3DERR_INVALIDCALL;
    const VZEffectParameterDesc& p = m_description.parameters[static_cast<size_t>(index)];
    // An integer given to a float parameter is converted and takes the float path, which also
    // refuses textures. Only the first component is written, so setting 3 on a vec4 changes x
    // alone.
    if (!IsIntegerType(p.type)) {
        const float f = static_cast<float>(value);
        return WriteFloats(handle, &f, 1);
    }
    // A Bool is stored as 0 or 1, so 5 becomes 1; an Int keeps its bits, negative values included.
    m_values[m_offsets[static_cast<size_t>(index)]] =
        p.type == VZEffectParameterType::Bool ? (value != 0 ? 1u : 0u) : static_cast<DWORD>(value);
    return D3D_OK;
}

HRESULT VZD3DXEffect::SetFloat(D3DXHANDLE hParameter, FLOAT f)
{
    return WriteFloats(hParameter, &f, 1);
}

HRESULT VZD3DXEffect::SetFloatArray(D3DXHANDLE hParameter, const FLOAT* pf, UINT Count)
{
    return WriteFloats(hParameter, pf, Count);
}

HRESULT VZD3DXEffect::GetFloatArray(D3DXHANDLE hParameter, FLOAT* pf, UINT Count)
{
    const int index = ParameterIndex(hParameter);
    if (index < 0 || pf == nullptr) return D3DERR_INVALIDCALL;
    const VZEffectParameterDesc& p = m_description.parameters[static_cast<size_t>(index)];
    if (p.type == VZEffectParameterType::Texture) return D3DERR_INVALIDCALL;
    // Reads m_values rather than m_committed, so a caller gets back what it set last even if no
    // pass has picked it up yet.
    const DWORD* source = m_values.data() + m_offsets[static_cast<size_t>(index)];
    const UINT n = std::min(Count, static_cast<UINT>(p.initial.size()));
    for (UINT i = 0; i < n; ++i) {
        if (IsIntegerType(p.type)) pf[i] = static_cast<float>(static_cast<INT>(source[i]));
        else std::memcpy(&pf[i], &source[i], sizeof(float));
    }
    return D3D_OK;
}

HRESULT VZD3DXEffect::SetVector(D3DXHANDLE hParameter, const D3DXVECTOR4* pVector)
{
    if (pVector == nullptr) return D3DERR_INVALIDCALL;
    const float values[4] = {pVector->x, pVector->y, pVector->z, pVector->w};
    return WriteFloats(hParameter, values, 4);
}

HRESULT VZD3DXEffect::SetMatrix(D3DXHANDLE hParameter, const D3DMATRIX* pMatrix)
{
    if (pMatrix == nullptr) return D3DERR_INVALIDCALL;
    return WriteFloats(hParameter, &pMatrix->m[0][0], 16);
}

HRESULT VZD3DXEffect::SetMatrixArray(D3DXHANDLE hParameter, const D3DMATRIX* pMatrix, UINT Count)
{
    // The limit keeps Count * 16 within 32 bits: 0x0FFFFFFF * 16 is 0xFFFFFFF0, while one matrix
    // more would wrap to 0 and write nothing.
    if (pMatrix == nullptr || Count > 0x0FFFFFFF) return D3DERR_INVALIDCALL;
    return WriteFloats(hParameter, &pMatrix->m[0][0], Count * 16);
}

HRESULT VZD3DXEffect::SetInt(D3DXHANDLE hParameter, INT n)
{
    return WriteInteger(hParameter, n);
}

HRESULT VZD3DXEffect::SetBool(D3DXHANDLE hParameter, BOOL b)
{
    return WriteInteger(hParameter, b != 0 ? 1 : 0);
}

HRESULT VZD3DXEffect::SetTexture(D3DXHANDLE hParameter, IDirect3DBaseTexture9* pTexture)
{
    const int index = ParameterIndex(hParameter);
    if (index < 0 || m_description.parameters[static_cast<size_t>(index)].type != VZEffectParameterType::Texture)
        return D3DERR_INVALIDCALL;
    IDirect3DBaseTexture9*& slot = m_textures[static_cast<size_t>(index)];
    // The new reference is taken before the old one is dropped, so setting the same texture again
    // cannot destroy it in between. The device sees the change at the next BeginPass or
    // CommitChanges.
    if (pTexture != nullptr) pTexture->AddRef();
    if (slot != nullptr) slot->Release();
    slot = pTexture;
    return D3D_OK;
}

// Drops the references SetTexture took. With defaultPoolOnly it lets go only of 2D textures whose
// level 0 reports the default pool; other textures stay set for use after the reset.
void VZD3DXEffect::ReleaseTextures(bool defaultPoolOnly)
{
    for (IDirect3DBaseTexture9*& texture : m_textures) {
        if (texture == nullptr) continue;
        if (defaultPoolOnly) {
            IDirect3DTexture9* texture2D = dynamic_cast<IDirect3DTexture9*>(texture);
            D3DSURFACE_DESC desc{};
            if (texture2D == nullptr || FAILED(texture2D->GetLevelDesc(0, &desc)) || desc.Pool != D3DPOOL_DEFAULT)
                continue;
        }
        texture->Release();
        texture = nullptr;
    }
}

// --- Drawing -------------------------------------------------------------------------------

HRESULT VZD3DXEffect::Begin(UINT* pPasses, DWORD Flags)
{
    if (m_begun || m_technique < 0) return D3DERR_INVALIDCALL;
    m_begun = true;
    // Remembered for End, which must restore only what was saved here.
    m_saving = (Flags & D3DXFX_DONOTSAVESTATE) == 0;
    // Has to run before the first BeginPass, while the device still holds the caller's values.
    if (m_saving) SaveState(m_technique);
    if (pPasses != nullptr)
        *pPasses = static_cast<UINT>(m_description.techniques[static_cast<size_t>(m_technique)].passes.size());
    return D3D_OK;
}

HRESULT VZD3DXEffect::BeginPass(UINT Pass)
{
    // Passes do not nest: EndPass has to come before the next BeginPass.
    if (!m_begun || m_pass >= 0) return D3DERR_INVALIDCALL;
    const VZEffectTechniqueDesc& technique = m_description.techniques[static_cast<size_t>(m_technique)];
    if (Pass >= technique.passes.size()) return D3DERR_INVALIDCALL;
    m_pass = static_cast<int>(Pass);
    ApplyPassStates(technique.passes[Pass]);
    BindSamplers(m_programs[static_cast<size_t>(m_technique)][Pass], true);
    // Freezes the values for this pass. A setter called from now on changes m_values only, and
    // draws keep the old value until CommitChanges.
    m_committed = m_values;
    m_uploadNeeded = true;
    // Registers this object with the device, so that Program, SampledUnits and BeforeDraw speak
    // for the current pass. EndPass must take it back before the effect goes away.
    SetDeviceProgramOverride(m_device, this);
    return D3D_OK;
}

HRESULT VZD3DXEffect::CommitChanges()
{
    if (m_pass < 0) return D3DERR_INVALIDCALL;
    // Textures go to the device at once, whereas uniforms wait for BeforeDraw. Sampler states are
    // left out, since they come from the effect's description and BeginPass has already set them.
    BindSamplers(m_programs[static_cast<size_t>(m_technique)][static_cast<size_t>(m_pass)], false);
    m_committed = m_values;
    m_uploadNeeded = true;
    return D3D_OK;
}

HRESULT VZD3DXEffect::EndPass()
{
    if (!m_begun) return D3DERR_INVALIDCALL;
    if (m_pass < 0) return D3D_OK;  // a technique begun without a pass has none to end
    SetDeviceProgramOverride(m_device, nullptr);
    m_pass = -1;
    return D3D_OK;
}

HRESULT VZD3DXEffect::End()
{
    if (!m_begun) return D3DERR_INVALIDCALL;
    // An open pass is closed first, so the program override is gone before the caller's states
    // return.
    if (m_pass >= 0) EndPass();
    if (m_saving) RestoreState();
    m_begun = false;
    return D3D_OK;
}

void VZD3DXEffect::ApplyPassStates(const VZEffectPassDesc& pass)
{
    for (const auto& [state, value] : pass.renderStates)
        m_device->SetRenderState(static_cast<D3DRENDERSTATETYPE>(state), value);
}

// samplerUnits runs parallel to the description's samplers, and sampler.texture is an index into
// the parameters and so into m_textures. A sampler without a texture parameter binds null, which
// clears whatever the caller had on that unit.
void VZD3DXEffect::BindSamplers(const VZEffectPassProgram& program, bool withStates)
{
    for (size_t i = 0; i < program.samplerUnits.size(); ++i) {
        const int unit = program.samplerUnits[i];
        if (unit < 0) continue;
        const VZEffectSamplerDesc& sampler = m_description.samplers[i];
        IDirect3DBaseTexture9* texture =
            sampler.texture >= 0 ? m_textures[static_cast<size_t>(sampler.texture)] : nullptr;
        m_device->SetTexture(static_cast<DWORD>(unit), texture);
        if (!withStates) continue;
        for (const auto& [state, value] : sampler.states)
            m_device->SetSamplerState(static_cast<DWORD>(unit), static_cast<D3DSAMPLERSTATETYPE>(state), value);
    }
}

// Everything the technique's passes will change, as the device has it now.
void VZD3DXEffect::SaveState(int technique)
{
    m_saved.clear();
    auto remember = [this](SavedState::Kind kind, DWORD stage, DWORD type) {
        // Passes often set the same state; one entry for each kind, stage and type is enough,
        // because every value is read before any pass has changed it.
        for (const SavedState& s : m_saved)
            if (s.kind == kind && s.stage == stage && s.type == type) return;
        SavedState s{kind, stage, type, 0};
        if (kind == SavedState::Render) m_device->GetRenderState(static_cast<D3DRENDERSTATETYPE>(type), &s.value);
        else m_device->GetSamplerState(stage, static_cast<D3DSAMPLERSTATETYPE>(type), &s.value);
        m_saved.push_back(s);
    };
    const VZEffectTechniqueDesc& t = m_description.techniques[static_cast<size_t>(technique)];
    for (size_t p = 0; p < t.passes.size(); ++p) {
        for (const auto& [state, value] : t.passes[p].renderStates) remember(SavedState::Render, 0, state);
        const VZEffectPassProgram& program = m_programs[static_cast<size_t>(technique)][p];
        for (size_t i = 0; i < program.samplerUnits.size(); ++i) {
            const int unit = program.samplerUnits[i];
            if (unit < 0) continue;
            for (const auto& [state, value] : m_description.samplers[i].states)
                remember(SavedState::Sampler, static_cast<DWORD>(unit), state);
            // The flag allows one GetTexture per unit. That call adds a reference which
            // RestoreState releases once, so a second call would leak one. The flag also tells a
            // unit saved with no texture from a unit never saved.
            if (!m_savedTextureUsed[unit]) {
                m_savedTextureUsed[unit] = true;
                m_device->GetTexture(static_cast<DWORD>(unit), &m_savedTextures[unit]);
            }
        }
    }
}

// Puts back what SaveState recorded and empties the record, so the next Begin starts afresh.
void VZD3DXEffect::RestoreState()
{
    for (const SavedState& s : m_saved) {
        if (s.kind == SavedState::Render) m_device->SetRenderState(static_cast<D3DRENDERSTATETYPE>(s.type), s.value);
        else m_device->SetSamplerState(s.stage, static_cast<D3DSAMPLERSTATETYPE>(s.type), s.value);
    }
    m_saved.clear();
    for (UINT unit = 0; unit < kMaxEffectSamplerUnits; ++unit) {
        if (!m_savedTextureUsed[unit]) continue;
        // The texture is bound before the saved reference is dropped, so the device holds it by
        // the time ours goes. A null entry unbinds the effect's texture.
        m_device->SetTexture(unit, m_savedTextures[unit]);
        if (m_savedTextures[unit] != nullptr) m_savedTextures[unit]->Release();
        m_savedTextures[unit] = nullptr;
        m_savedTextureUsed[unit] = false;
    }
}

// --- Device --------------------------------------------------------------------------------

HRESULT VZD3DXEffect::OnLostDevice()
{
    // Default-pool textures must be released before a Direct3D device can be reset; the caller has
    // to set them again afterwards.
    ReleaseTextures(true);
    return D3D_OK;
}

HRESULT VZD3DXEffect::OnResetDevice()
{
    // The programs belong to the GL context, which a reset keeps.
    return D3D_OK;
}

// --- Program override ----------------------------------------------------------------------

GLuint VZD3DXEffect::Program() const
{
    if (m_pass < 0) return 0;
    return m_programs[static_cast<size_t>(m_technique)][static_cast<size_t>(m_pass)].program;
}

UINT VZD3DXEffect::SampledUnits() const
{
    if (m_pass < 0) return 0;
    // Highest used unit plus one, not the number of samplers: units 0 and 3 give 4, and a pass
    // without samplers gives 0.
    int units = 0;
    for (int unit : m_programs[static_cast<size_t>(m_technique)][static_cast<size_t>(m_pass)].samplerUnits)
        units = std::max(units, unit + 1);
    return static_cast<UINT>(units);
}

// Brings the pass's uniforms up to date for a draw. glUniform calls write to the program in use,
// so the one Program returns has to be current here. Viewport, alpha test and transforms are read
// from the device each time, because they may change between draws without CommitChanges.
void VZD3DXEffect::BeforeDraw(IDirect3DDevice9* device)
{
    if (m_pass < 0) return;
    const VZEffectPassProgram& program = m_programs[static_cast<size_t>(m_technique)][static_cast<size_t>(m_pass)];
    if (m_uploadNeeded) {
        UploadParameters(program);
        m_uploadNeeded = false;
    }
    D3DVIEWPORT9 viewport{};
    device->GetViewport(&viewport);
    // An empty viewport counts as 1 by 1, which avoids a division by zero below.
    const float width = viewport.Width > 0 ? static_cast<float>(viewport.Width) : 1.0f;
    const float height = viewport.Height > 0 ? static_cast<float>(viewport.Height) : 1.0f;
    // Half a pixel in clip space, which is 2 units wide: for 800 x 600 the offset is 0.00125 and
    // about -0.00167.
    if (program.pixelOffset >= 0) glUniform4f(program.pixelOffset, 1.0f / width, -1.0f / height, 0.0f, 0.0f);
    if (program.alphaTest >= 0) {
        DWORD enabled = 0, func = D3DCMP_ALWAYS, ref = 0;
        device->GetRenderState(D3DRS_ALPHATESTENABLE, &enabled);
        device->GetRenderState(D3DRS_ALPHAFUNC, &func);
        device->GetRenderState(D3DRS_ALPHAREF, &ref);
        // x carries the compare function, or 0 when the test is off; Direct3D's functions start at
        // 1, so the two cannot be confused. GREATER (5) with reference 0x80 gives (5, 128, 0, 0).
        glUniform4f(program.alphaTest, enabled != 0 ? static_cast<float>(func) : 0.0f, static_cast<float>(ref & 0xFF),
                    0.0f, 0.0f);
    }
    // These uniforms stand in for the fixed-function vertex stage, so they are set only when the
    // pass has no vertex shader of its own.
    if (program.generatedVertexShader) {
        DWORD fvf = 0;
        device->GetFVF(&fvf);
        if (program.pretransformed >= 0)
            glUniform1i(program.pretransformed, (fvf & D3DFVF_POSITION_MASK) == D3DFVF_XYZRHW);
        if (program.viewport >= 0)
            glUniform4f(program.viewport, static_cast<float>(viewport.X), static_cast<float>(viewport.Y), width,
                        height);
        if (program.worldViewProjection >= 0) {
            D3DMATRIX world, view, projection;
            device->GetTransform(D3DTS_WORLD, &world);
            device->GetTransform(D3DTS_VIEW, &view);
            device->GetTransform(D3DTS_PROJECTION, &projection);
            const D3DMATRIX m = Multiply(Multiply(world, view), projection);
            // No transpose is needed: a row-major matrix for row vectors has the same memory order
            // as GL's column-major one for column vectors. The translation in m[3][0] to m[3][2]
            // lands in elements 12 to 14, GL's fourth column.
            glUniformMatrix4fv(program.worldViewProjection, 1, GL_FALSE, &m.m[0][0]);
        }
    }
    // Direct3D reads a missing vertex colour as white.
    glVertexAttrib4f(kAttribDiffuse, 1.0f, 1.0f, 1.0f, 1.0f);
}

void VZD3DXEffect::UploadParameters(const VZEffectPassProgram& program)
{
    for (size_t i = 0; i < m_description.parameters.size(); ++i) {
        const GLint location = program.parameterLocations[i];
        // GL gives -1 for a uniform the linked program does not use.
        if (location < 0) continue;
        const VZEffectParameterDesc& p = m_description.parameters[i];
        const DWORD* words = m_committed.data() + m_offsets[i];
        // A parameter that is not an array may have size 0 but still uploads one element. A vec4
        // array of 3 uploads 3 elements, or 12 words.
        const GLsizei count = static_cast<GLsizei>(std::max<UINT>(1, p.arraySize));
        const float* f = reinterpret_cast<const float*>(words);
        const GLint* n = reinterpret_cast<const GLint*>(words);
        switch (p.type) {
        case VZEffectParameterType::Float:
            glUniform1fv(location, count, f);
            break;
        case VZEffectParameterType::Vec2:
            glUniform2fv(location, count, f);
            break;
        case VZEffectParameterType::Vec3:
            glUniform3fv(location, count, f);
            break;
        case VZEffectParameterType::Vec4:
            glUniform4fv(location, count, f);
            break;
        case VZEffectParameterType::Mat4:
            glUniformMatrix4fv(location, count, GL_FALSE, f);
            break;
        case VZEffectParameterType::Int:
        // GL accepts integers for bool uniforms, so both types share the call and the stored words
        // need no conversion.
        case VZEffectParameterType::Bool:
            glUniform1iv(location, count, n);
            break;
        // Nothing to upload: textures reach their units through BindSamplers.
        case VZEffectParameterType::Texture:
            break;
        }
    }
}

}  // namespace VZR::Platform
