// RenderEffect: one D3DX effect and where its source comes from. It builds the preprocessor
// definitions every effect is compiled with (the subclass's own first, then the shader-model
// level, the device's border-addressing lack and the bone-palette size), creates the effect
// from a member of a packed archive (or from a file), looks up the handles its subclass needs,
// and joins the program-wide effect list on Load. The list lets the program reload every
// effect when the graphics options change, push the fog values into all of them, and forward
// device loss and reset.
//
// Handle records (RenderEffectParameter, RenderEffectTechnique) are filled only through
// GetParameterHandle and GetTechnique, and must be members of the effect that fills them:
// whenever the effect object goes away (a reload whose compilation fails, a release) every
// record the effect filled is emptied, so nothing is set or begun through a stale handle.
//
// Effects are static objects or members of their owners and are released explicitly; there is
// no virtual destructor, so the destructors of this base and of the effect bases above it are
// protected: only a concrete effect class is ever destroyed. Main thread only; the list and the
// global definitions take no locks.
#pragma once

#include <string>
#include <vector>

#include "platform/VZDirectX.h"
#include "platform/d3dxeffect/ID3DXEffect.h"
#include "render/DefineEntry.h"
#include "render/RenderEffectParameter.h"
#include "render/RenderEffectTechnique.h"
#include "render/VZ_DeviceRef.h"

namespace VZR {

class RenderEffect {
public:
    RenderEffect();
    RenderEffect(const RenderEffect&) = delete;
    RenderEffect& operator=(const RenderEffect&) = delete;

    // Copies the names and flags, creates the effect and lists it (also when the creation
    // failed). Returns the creation's result.
    virtual bool Load(const WCHAR* path, const WCHAR* entryName, DWORD flags);
    // Releases the effect object and creates it again from the stored names; the effect keeps
    // its place in the list. An effect from the archive whose definitions, source and includes
    // are those it was created from is kept as it is: compiling it again gives the same effect.
    virtual bool Reload();
    // The subclass appends its own definitions with AddDefine.
    virtual void AddDefines();
    // The subclass looks up its parameter and technique handles.
    virtual void GetHandles();
    // Leaves the list (every occurrence) and releases the effect object.
    virtual void Release();

    // True and the record filled when the effect has a top-level parameter of that name.
    bool GetParameterHandle(const char* name, RenderEffectParameter& out);
    // True and the record filled when the effect has the technique and the device validates it.
    bool GetTechnique(const char* name, RenderEffectTechnique& out);
    // Commits the parameter changes made since the last begin or commit.
    void CommitChanges();
    void AddDefine(const char* name, const char* value);

    ID3DXEffect* GetEffect() const { return m_pxEffect; }
    const WCHAR* GetPath() const { return m_szPath; }
    const WCHAR* GetEntryName() const { return m_szEntryName; }

    // The definitions of the next creation, built in their order (cleared after a creation).
    void BuildDefinitions();
    const std::vector<DefineEntry>& GetDefinitions() const { return m_axDefinitions; }

    // --- The program-wide list and definitions ------------------------------------------------
    // Stores the level (0, 1, 2 for "SM1", "SM2", "SM3") and recomputes the bone-palette size
    // from the device's vertex-shader constants. Reloads nothing by itself.
    static void SetShaderModel(int level);
    static int GetShaderModelLevel();
    static int GetHierMaxMatrices();
    // (c - 10) / 3 unsigned, raised to 26 and lowered to 50.
    static int ComputeHierMaxMatrices(DWORD vertexShaderConstants);
    static void ReloadAll();
    static void SetFogAll(float density, const float colour[3]);
    static void OnLostDeviceAll();
    static void OnResetDeviceAll();
    static const std::vector<RenderEffect*>& GetEffectList();

protected:
    ~RenderEffect() = default;

    // GetParameterHandle or GetTechnique of each name into the record of the same index.
    void LookUpParameters(const char* const* names, RenderEffectParameter* records, int count);
    void LookUpTechniques(const char* const* names, RenderEffectTechnique* records, int count);
    bool CreateEffect();
    // Empties every record this effect filled.
    void ClearHandles();

private:
    bool CreateFromArchive(const D3DXMACRO* macros, ID3DXBuffer** errors);
    bool CreateFromFile(const D3DXMACRO* macros, ID3DXBuffer** errors);
    // The definitions as one string, the names and values each ended by a zero.
    std::string DefinitionsKey() const;
    // The source member's bytes; empty when the archive or the member cannot be read.
    std::string ReadSource() const;
    // True when the archive effect exists and would be created again from the same inputs.
    bool InputsUnchanged();

    std::vector<DefineEntry> m_axDefinitions;
    RenderEffectParameter m_xFogDensity;  // "g_FogDensity"
    RenderEffectParameter m_xFogColour;   // "g_FogColour"
    EffectRef m_pxEffect;
    WCHAR m_szPath[MAX_PATH];       // the archive that holds the source, or the source file
    WCHAR m_szEntryName[MAX_PATH];  // the source's member name; empty for a file
    DWORD m_dwFlags;
    std::string m_strCreatedDefinitions;                        // DefinitionsKey of the last archive creation
    std::string m_strCreatedSources;                            // the source's bytes, then the includes as handed out
    std::vector<RenderEffectParameter*> m_apxParameterRecords;  // filled by this effect
    std::vector<RenderEffectTechnique*> m_apxTechniqueRecords;
};

}  // namespace VZR
