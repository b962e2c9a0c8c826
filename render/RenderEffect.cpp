/*
 * Compiles D3DX effects and keeps them current as graphics options and the device change. Load and
 * Reload both go through CreateEffect, which builds the definitions, compiles from an archive
 * member or a file, and then fills the handle records. An archive creation remembers its
 * definitions and source bytes, and Reload compares these with the present ones to skip needless
 * compiling. The shader level, palette size and effect list are shared by all effects, so
 * SetShaderModel takes effect only when effects are created again, normally through ReloadAll.
 */
#include "render/RenderEffect.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "foundation/VZ_FileUtils.h"
#include "foundation/VZ_Log.h"
#include "foundation/VZ_PathUtils.h"
#include "foundation/VZ_PellweaveFile.h"
#include "platform/VZPlatformText.h"
#include "render/MyEffectIncludeHandler.h"
#include "render/VZ_Rendering.h"

namespace VZR {

using namespace Platform;

namespace {

constexpr size_t kMaxErrorText = 4096;

// Read by BuildDefinitions and changed together by SetShaderModel. The default of 26 is also the
// lower bound of ComputeHierMaxMatrices.
struct GlobalDefinitions {
    int iShaderModelLevel = 0;  // ShaderModelLevel
    int iHierMaxMatrices = 26;  // HierMaxMatrices
};

GlobalDefinitions& Globals()
{
    static GlobalDefinitions globals;
    return globals;
}

std::vector<RenderEffect*>& EffectList()
{
    // Built on the first call, so an effect that is a static object in another source file can use
    // the list whatever the order of static initialisation.
    static std::vector<RenderEffect*> list;
    return list;
}

// The compiler's messages, widened and cut at 4096 characters.
std::u16string ErrorText(ID3DXBuffer* errors)
{
    const char* text = static_cast<const char*>(errors->GetBufferPointer());
    // The length is bounded by the buffer's size, so the text need not end in a zero.
    const size_t length = strnlen(text, std::min<size_t>(errors->GetBufferSize(), kMaxErrorText));
    return ToUtf16(std::string_view(text, length));
}

}  // namespace

RenderEffect::RenderEffect() : m_szPath{}, m_szEntryName{}, m_dwFlags(0) {}

bool RenderEffect::Load(const WCHAR* path, const WCHAR* entryName, DWORD flags)
{
    WideCopy(m_szPath, MAX_PATH, path != nullptr ? path : u"");
    WideCopy(m_szEntryName, MAX_PATH, entryName != nullptr ? entryName : u"");
    m_dwFlags = flags;
    // A second load replaces the effect of the first; keeping it would leak it.
    m_pxEffect.Reset();
    // This calls the virtual AddDefines and GetHandles, so Load has to run on a fully constructed
    // object; from a base constructor the subclass's versions would not be reached.
    const bool created = CreateEffect();
    EffectList().push_back(this);  // listed also after a failure, so ReloadAll retries it
    return created;
}

bool RenderEffect::Reload()
{
    // Start-up applies the options, which reloads every effect already made with the same inputs.
    if (InputsUnchanged()) return true;
    m_pxEffect.Reset();
    return CreateEffect();
}

void RenderEffect::AddDefines() {}

void RenderEffect::GetHandles() {}

void RenderEffect::Release()
{
    std::vector<RenderEffect*>& list = EffectList();
    // Each Load adds an entry even if the effect is already listed, so all matches are removed;
    // one left behind would be a dangling pointer once the effect is destroyed.
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
    ClearHandles();
    m_pxEffect.Reset();
}

bool RenderEffect::GetParameterHandle(const char* name, RenderEffectParameter& out)
{
    if (m_pxEffect == nullptr || name == nullptr) return false;
    const D3DXHANDLE handle = m_pxEffect->GetParameterByName(nullptr, name);
    if (handle == nullptr) return false;
    out.pxEffect = m_pxEffect;
    out.hParameter = handle;
    // Remembered by address so ClearHandles can empty it later. A reload fills the same records
    // again, and the search keeps them from being listed twice. The record must therefore outlive
    // its place in this list.
    if (std::find(m_apxParameterRecords.begin(), m_apxParameterRecords.end(), &out) == m_apxParameterRecords.end())
        m_apxParameterRecords.push_back(&out);
    return true;
}

bool RenderEffect::GetTechnique(const char* name, RenderEffectTechnique& out)
{
    if (m_pxEffect == nullptr || name == nullptr) return false;
    const D3DXHANDLE handle = m_pxEffect->GetTechniqueByName(name);
    // A technique that the device cannot run counts as missing, so the record is not filled with
    // it.
    if (handle == nullptr || FAILED(m_pxEffect->ValidateTechnique(handle))) return false;
    out.pxEffect = m_pxEffect;
    out.hTechnique = handle;
    if (std::find(m_apxTechniqueRecords.begin(), m_apxTechniqueRecords.end(), &out) == m_apxTechniqueRecords.end())
        m_apxTechniqueRecords.push_back(&out);
    return true;
}

void RenderEffect::LookUpParameters(const char* const* names, RenderEffectParameter* records, int count)
{
    // Results are dropped on purpose of the loop: a name the effect lacks does not stop the later
    // ones. Both arrays need at least count elements.
    for (int i = 0; i < count; ++i) GetParameterHandle(names[i], records[i]);
}

void RenderEffect::LookUpTechniques(const char* const* names, RenderEffectTechnique* records, int count)
{
    for (int i = 0; i < count; ++i) GetTechnique(names[i], records[i]);
}

void RenderEffect::ClearHandles()
{
    for (RenderEffectParameter* record : m_apxParameterRecords) record->Clear();
    for (RenderEffectTechnique* record : m_apxTechniqueRecords) record->Clear();
    m_apxParameterRecords.clear();
    m_apxTechniqueRecords.clear();
}

void RenderEffect::CommitChanges()
{
    if (m_pxEffect != nullptr) m_pxEffect->CommitChanges();
}

void RenderEffect::AddDefine(const char* name, const char* value)
{
    DefineEntry entry{};
    // Only the pointer is kept, so the name must stay valid until the definitions are cleared. The
    // value is copied, and cut if it exceeds the entry's array.
    entry.pszName = name;
    std::snprintf(entry.szValue, sizeof(entry.szValue), "%s", value != nullptr ? value : "");
    m_axDefinitions.push_back(entry);
}

void RenderEffect::BuildDefinitions()
{
    // Starts from nothing so that repeated calls give the same list. The order matters as well,
    // because DefinitionsKey compares the entries in sequence.
    m_axDefinitions.clear();
    AddDefines();
    const int level = Globals().iShaderModelLevel;
    // Any level other than 1 or 2 compiles as "SM1".
    AddDefine(level == 2 ? "SM3" : (level == 1 ? "SM2" : "SM1"), "");
    if ((VZ_Rendering::GetCaps().TextureAddressCaps & D3DPTADDRESSCAPS_BORDER) == 0)
        AddDefine("NO_TEXADDRESSBORDER", "");
    char matrices[16];
    std::snprintf(matrices, sizeof(matrices), "%d", Globals().iHierMaxMatrices);
    AddDefine("HIER_MAX_MATRICES", matrices);
}

bool RenderEffect::CreateEffect()
{
    // A missing file is only logged here; the creation below still runs, and its failure is what
    // the caller gets.
    if (!FileExists(m_szPath)) LogMessage(u"Effect File not found: %s\n", NativePathText(m_szPath).c_str());
    BuildDefinitions();
    std::vector<D3DXMACRO> macros;
    // The macros point into the entries of m_axDefinitions, so that vector must not change until
    // the compile is over; it is cleared only at the end.
    for (const DefineEntry& entry : m_axDefinitions) macros.push_back(D3DXMACRO{entry.pszName, entry.szValue});
    // D3DX takes no count and stops at this pair of nulls.
    macros.push_back(D3DXMACRO{nullptr, nullptr});

    BufferRef errors;
    const bool created = m_szEntryName[0] != 0 ? CreateFromArchive(macros.data(), errors.Out())
                                               : CreateFromFile(macros.data(), errors.Out());
    if (created) {
        // An effect without fog parameters is no error: its records are simply not filled, and
        // SetFogAll passes over empty ones.
        GetParameterHandle("g_FogDensity", m_xFogDensity);
        GetParameterHandle("g_FogColour", m_xFogColour);
        GetHandles();
    } else {
        // The records may still name an effect object released by a reload.
        ClearHandles();
    }
    m_axDefinitions.clear();
    return created;
}

std::string RenderEffect::DefinitionsKey() const
{
    // "SM2" with an empty value becomes the three letters and two zeros. The separators keep a
    // name and its value from running into the next entry.
    std::string key;
    for (const DefineEntry& entry : m_axDefinitions) {
        key.append(entry.pszName).push_back('\0');
        key.append(entry.szValue).push_back('\0');
    }
    return key;
}

bool RenderEffect::InputsUnchanged()
{
    // Effects from a file, and those whose last creation failed, have nothing to compare and are
    // always created again.
    if (m_pxEffect == nullptr || m_szEntryName[0] == 0 || m_strCreatedSources.empty()) return false;
    BuildDefinitions();
    const bool sameDefinitions = DefinitionsKey() == m_strCreatedDefinitions;
    m_axDefinitions.clear();
    if (!sameDefinitions) return false;

    std::string sources = ReadSource();
    // The record begins with the source's bytes, so a source that is longer, or differs from that
    // beginning, settles the answer before any include is read.
    if (sources.size() > m_strCreatedSources.size() || m_strCreatedSources.compare(0, sources.size(), sources) != 0)
        return false;

    // Hands out the recorded includes again in their order; the same bytes, the same effect.
    MyEffectIncludeHandler include(&sources);
    size_t at = sources.size();
    while (at < m_strCreatedSources.size()) {
        // Reads up to the zero after the name. With a source of 100 bytes and an include "a.fxh"
        // of 40, the name is at 100, its size at 106, its bytes at 110 and the next record at 150.
        const std::string name(m_strCreatedSources.c_str() + at);
        at += name.size() + 1;
        DWORD length = 0;
        if (at + sizeof length > m_strCreatedSources.size()) return false;
        // Copied because the size follows a name of any length and may not be aligned.
        std::memcpy(&length, m_strCreatedSources.data() + at, sizeof length);
        at += sizeof length + length;
        LPCVOID bytes = nullptr;
        UINT count = 0;
        // Wanted for its side effect: Open appends the include's present name, size and bytes to
        // sources. The block itself is handed straight back.
        if (FAILED(include.Open(D3DXINC_LOCAL, name.c_str(), nullptr, &bytes, &count))) return false;
        include.Close(bytes);
    }
    // An include whose size or bytes have changed shows up here, since both were appended in the
    // recorded form.
    return sources == m_strCreatedSources;
}

std::string RenderEffect::ReadSource() const
{
    VZ_PellweaveFile archive;
    if (!archive.Open(m_szPath) || !archive.LoadDirectory()) {
        archive.Close();
        return {};
    }
    BYTE* data = nullptr;
    DWORD size = 0;
    archive.ReadEntryByName(ToUtf8(m_szEntryName).c_str(), &data, &size);
    archive.Close();
    // Without data the count is zero and the string empty, which CreateFromArchive treats as a
    // failure.
    std::string source(reinterpret_cast<const char*>(data), data != nullptr ? size : 0);
    delete[] data;
    return source;
}

bool RenderEffect::CreateFromArchive(const D3DXMACRO* macros, ID3DXBuffer** errors)
{
    // Forgotten first, so a creation that fails leaves no record for InputsUnchanged to match.
    m_strCreatedSources.clear();
    const std::string source = ReadSource();
    if (source.empty()) return false;
    // A separate copy is needed: the compiler reads source while the handler appends to this
    // string, and growing it may move its storage.
    std::string sources = source;  // the include handler appends what it hands out
    MyEffectIncludeHandler include(&sources);
    const bool created =
        SUCCEEDED(D3DXCreateEffect(VZ_Rendering::GetDevice(), source.data(), static_cast<UINT>(source.size()), macros,
                                   &include, m_dwFlags, nullptr, m_pxEffect.Out(), errors));
    if (created) {
        m_strCreatedSources = std::move(sources);
        // Taken while the definitions still exist; CreateEffect clears them after this returns.
        m_strCreatedDefinitions = DefinitionsKey();
    } else {
        m_pxEffect.Reset();
        LogMessage(u"Failed to create effect from Pellweave file: %s::%s\n", NativePathText(m_szPath).c_str(),
                   m_szEntryName);
        // The error buffer can be null when the failure did not come from compiling.
        if (*errors != nullptr) LogMessage(u"D3DXCreateEffect failed: %s\n", ErrorText(*errors).c_str());
    }
    return created;
}

bool RenderEffect::CreateFromFile(const D3DXMACRO* macros, ID3DXBuffer** errors)
{
    // With no include handler, D3DX resolves includes as files by itself.
    const bool created = SUCCEEDED(D3DXCreateEffectFromFileW(VZ_Rendering::GetDevice(), m_szPath, macros, nullptr,
                                                             m_dwFlags, nullptr, m_pxEffect.Out(), errors));
    if (!created) {
        m_pxEffect.Reset();
        LogMessage(u"Failed to create effect from file: %s\n", NativePathText(m_szPath).c_str());
        if (*errors != nullptr) LogMessage(u"D3DXCreateEffectFromFile failed: %s\n", ErrorText(*errors).c_str());
    }
    return created;
}

// --- Program-wide --------------------------------------------------------------------------

int RenderEffect::ComputeHierMaxMatrices(DWORD constants)
{
    // Unsigned, as the device reports it: fewer than 10 constants wrap round to the maximum.
    const DWORD matrices = (constants - 10u) / 3u;
    // 96 constants give 86 / 3 = 28, which stands; 80 give 23, raised to 26; 256 give 82, lowered
    // to 50.
    if (matrices < 26) return 26;
    if (matrices > 50) return 50;
    return static_cast<int>(matrices);
}

void RenderEffect::SetShaderModel(int level)
{
    Globals().iShaderModelLevel = level;
    Globals().iHierMaxMatrices = ComputeHierMaxMatrices(VZ_Rendering::GetCaps().MaxVertexShaderConst);
}

int RenderEffect::GetShaderModelLevel()
{
    return Globals().iShaderModelLevel;
}

int RenderEffect::GetHierMaxMatrices()
{
    return Globals().iHierMaxMatrices;
}

void RenderEffect::ReloadAll()
{
    // A copy: a reload never changes the list, but an effect's own Reload may be overridden.
    const std::vector<RenderEffect*> list = EffectList();
    // Results are ignored: an effect that fails stays listed and is tried again by the next call.
    for (RenderEffect* effect : list) effect->Reload();
}

void RenderEffect::SetFogAll(float density, const float colour[3])
{
    for (RenderEffect* effect : EffectList()) {
        // The values are not stored here, so an effect created again later needs another call to
        // receive them.
        if (!effect->m_xFogDensity.IsEmpty()) effect->m_xFogDensity.SetFloat(density);
        if (!effect->m_xFogColour.IsEmpty() && colour != nullptr) effect->m_xFogColour.SetFloatArray(colour, 3);
    }
}

void RenderEffect::OnLostDeviceAll()
{
    // D3DX requires this before the device is reset and OnResetDevice after it. Effects whose
    // creation failed are listed without an object and are skipped.
    for (RenderEffect* effect : EffectList())
        if (effect->m_pxEffect != nullptr) effect->m_pxEffect->OnLostDevice();
}

void RenderEffect::OnResetDeviceAll()
{
    for (RenderEffect* effect : EffectList())
        if (effect->m_pxEffect != nullptr) effect->m_pxEffect->OnResetDevice();
}

const std::vector<RenderEffect*>& RenderEffect::GetEffectList()
{
    // This is the live list, so a caller that loads or releases effects while walking it must walk
    // a copy.
    return EffectList();
}

}  // namespace VZR
