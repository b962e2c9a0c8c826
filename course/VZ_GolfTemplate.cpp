/*
 * Holds a golf surface template: its texture and sound paths, optional edge blending, hazard
 * markers and cladding, and three sets of surface properties for soft, normal and dry courses.
 * SelectCondition points m_pActive at one of the three sets inside the same object, so copying a
 * template has to redirect that pointer. FillRecord and TakeRecord translate between the fields
 * and a TMPL record, and WriteChunk and ReadChunk move that record to and from a stream. A new
 * field has to be added to the defaults, the copy, the comparison and both translations together.
 */
#include "course/VZ_GolfTemplate.h"

#include "course/VZ_GolfTemplateLibrary.h"
#include "course/VZ_GolfTemplate_SaveData.h"
#include "foundation/VZ_Log.h"
#include "foundation/VZ_ResourceList.h"
#include "foundation/VZ_SoundWrapper.h"
#include "platform/VZPlatformText.h"
#include "render/VZ_Texture.h"

namespace VZR {

VZ_GolfTemplate::VZ_GolfTemplate()
{
    // The qualified name binds the call to this class's own version, the one that can run while
    // the object is under construction.
    VZ_GolfTemplate::SetDefaults();
}

VZ_GolfTemplate::~VZ_GolfTemplate() = default;

void VZ_GolfTemplate::SetDefaults()
{
    // No variant is chosen until SelectCondition runs or Assign copies a choice.
    m_pActive = nullptr;
    SetName(u"Default");
    SetTexturePath(u"Default Grass.tga");
    // The optional effects start switched off but with usable measurements, so turning one on
    // needs no further setup.
    m_iBlendEdges = 0;
    m_fBlendDistance = 0.2f;
    m_fBlendVariance = 0.5f;
    m_iHazardMarkers = 0;
    m_fHazardHeight = 0.3f;
    m_fHazardWidth = 0.05f;
    m_fHazardSpacing = 8.0f;
    m_iCladding = 0;
    m_fCladdingWidth = 0.1f;
    m_fCladdingAngle = 75.0f;
    m_iFeature = SurfaceFeatureOther;
    m_iHoleSplineType = -1;
    m_szBlendTexturePath[0] = 0;
    m_szLieText[0] = 0;
    m_szHazardTexturePath[0] = 0;
    m_szCladdingTexturePath[0] = 0;
}

void VZ_GolfTemplate::Release()
{
    // Surplus calls are ignored, so the count cannot go negative and the resources are released
    // just once, on the step from 1 to 0.
    if (m_iRefCount <= 0) return;
    if (--m_iRefCount == 0) ReleaseResources();
}

void VZ_GolfTemplate::CopyFrom(const VZ_GolfTemplate& other)
{
    if (&other == this) return;
    // The base part comes first, then this class's own fields. m_pActive is not assigned here
    // because the source's pointer leads into the source; Assign translates it.
    CopyBase(other);
    m_iBlendEdges = other.m_iBlendEdges;
    m_fBlendDistance = other.m_fBlendDistance;
    m_fBlendVariance = other.m_fBlendVariance;
    CopyField(m_szBlendTexturePath, kPathLength, other.m_szBlendTexturePath);
    m_xSoft = other.m_xSoft;
    m_xNormal = other.m_xNormal;
    m_xDry = other.m_xDry;
    CopyField(m_szLieText, kLieTextLength, other.m_szLieText);
    m_iHoleSplineType = other.m_iHoleSplineType;
    m_iHazardMarkers = other.m_iHazardMarkers;
    m_fHazardHeight = other.m_fHazardHeight;
    m_fHazardWidth = other.m_fHazardWidth;
    m_fHazardSpacing = other.m_fHazardSpacing;
    CopyField(m_szHazardTexturePath, kPathLength, other.m_szHazardTexturePath);
    m_iCladding = other.m_iCladding;
    m_fCladdingWidth = other.m_fCladdingWidth;
    m_fCladdingAngle = other.m_fCladdingAngle;
    CopyField(m_szCladdingTexturePath, kPathLength, other.m_szCladdingTexturePath);
    m_iFeature = other.m_iFeature;
}

float VZ_GolfTemplate::GetKineticFriction() const
{
    return GetActiveProperties().KineticFriction;
}

void VZ_GolfTemplate::SelectCondition(int courseCondition)
{
    // 0 selects soft and 2 dry; every other value, 1 included, falls back to normal. The pointer
    // leads into this object, so later changes to the chosen set show through it.
    m_pActive = courseCondition == 0 ? &m_xSoft : (courseCondition == 2 ? &m_xDry : &m_xNormal);
}

bool VZ_GolfTemplate::TemplatesEqual(const VZ_GolfTemplate& a, const VZ_GolfTemplate& b)
{
    // The ID, reference count, load state and active variant are not among the fields compared
    // below, so templates differing just in those can count as equal.
    if (!BaseEqual(a, b)) return false;
    if (a.m_iBlendEdges != b.m_iBlendEdges) return false;
    // The details of an effect matter only while it is on. The switches are already known to be
    // equal here, so testing one side is enough.
    if (a.m_iBlendEdges == 1 && (a.m_fBlendDistance != b.m_fBlendDistance || a.m_fBlendVariance != b.m_fBlendVariance ||
                                 !EqualNoCaseAZ(a.m_szBlendTexturePath, b.m_szBlendTexturePath))) {
        return false;
    }
    if (!SurfacePropertiesEqual(a.m_xSoft, b.m_xSoft) || !SurfacePropertiesEqual(a.m_xNormal, b.m_xNormal) ||
        !SurfacePropertiesEqual(a.m_xDry, b.m_xDry)) {
        return false;
    }
    if (!EqualNoCaseAZ(a.m_szLieText, b.m_szLieText) || a.m_iHoleSplineType != b.m_iHoleSplineType) return false;
    if (a.m_iHazardMarkers != b.m_iHazardMarkers) return false;
    // Same rule as for blending: with markers off on both sides, spacings of 8 and 12 do not make
    // the templates differ. Measurements are compared exactly, without a tolerance, and paths
    // without regard to the case of A to Z.
    if (a.m_iHazardMarkers == 1 && (a.m_fHazardHeight != b.m_fHazardHeight || a.m_fHazardWidth != b.m_fHazardWidth ||
                                    a.m_fHazardSpacing != b.m_fHazardSpacing ||
                                    !EqualNoCaseAZ(a.m_szHazardTexturePath, b.m_szHazardTexturePath))) {
        return false;
    }
    if (a.m_iCladding != b.m_iCladding) return false;
    if (a.m_iCladding == 1 && (a.m_fCladdingWidth != b.m_fCladdingWidth || a.m_fCladdingAngle != b.m_fCladdingAngle ||
                               !EqualNoCaseAZ(a.m_szCladdingTexturePath, b.m_szCladdingTexturePath))) {
        return false;
    }
    return a.m_iFeature == b.m_iFeature;
}

void VZ_GolfTemplate::Assign(VZ_GolfTemplate& target, const VZ_GolfTemplate& source)
{
    if (&target == &source) return;
    // Paths with the source's references, name, Translucency, Colour and the own fields, then
    // the rest. The references are counted like any other copy's: each holder gives its own
    // count back, so a source that still holds them cannot leave the copy dangling.
    target.CopyFrom(source);
    // These identity and bookkeeping fields follow CopyFrom, which has no assignment of its own
    // for them. They make the target stand in for the source rather than be a separate template
    // with the same look.
    target.m_xID = source.m_xID;
    target.m_iLoaded = source.m_iLoaded;
    target.m_iRefCount = source.m_iRefCount;
    // The active variant must point into the target, not into the source.
    target.m_pActive = source.m_pActive == &source.m_xSoft  ? &target.m_xSoft
                       : source.m_pActive == &source.m_xDry ? &target.m_xDry
                       : source.m_pActive                   ? &target.m_xNormal
                                                            : nullptr;
}

bool VZ_GolfTemplate::ToTemplateFileName(WCHAR* output, int capacity, const WCHAR* name)
{
    if (!output || capacity <= 0) return false;
    // The output is emptied before the name is examined, so a caller that ignores a false result
    // finds an empty string rather than old text.
    output[0] = 0;
    if (!name) return false;
    // start ends up behind the last separator or colon: both "a\b/Rough.x" and "C:Rough.x" yield
    // "Rough.x", while "a/" leaves nothing and is refused below.
    const WCHAR* start = name;
    for (const WCHAR* p = name; *p; ++p) {
        if (*p == u'\\' || *p == u'/' || *p == u':') start = p + 1;
    }
    // The names "." and ".." mean directories, so they cannot serve as file names. The comparison
    // covers the whole remainder, so "..x" is still accepted.
    if (!*start || Platform::WideCompare(start, u".") == 0 || Platform::WideCompare(start, u"..") == 0) return false;
    return Platform::WideCopy(output, static_cast<size_t>(capacity), start);
}

void VZ_GolfTemplate::SetBlendEdges(bool on, float distance, float variance, const WCHAR* texturePath)
{
    // Stored as exactly 1 or 0, as TemplatesEqual looks at the details only when the switch is 1.
    // The measurements and path are kept even when off.
    m_iBlendEdges = on ? 1 : 0;
    m_fBlendDistance = distance;
    m_fBlendVariance = variance;
    CopyField(m_szBlendTexturePath, kPathLength, texturePath);
}

void VZ_GolfTemplate::SetLieText(const WCHAR* text)
{
    CopyField(m_szLieText, kLieTextLength, text);
}

void VZ_GolfTemplate::SetHazardMarkers(bool on, float height, float width, float spacing, const WCHAR* texturePath)
{
    m_iHazardMarkers = on ? 1 : 0;
    m_fHazardHeight = height;
    m_fHazardWidth = width;
    m_fHazardSpacing = spacing;
    CopyField(m_szHazardTexturePath, kPathLength, texturePath);
}

void VZ_GolfTemplate::SetCladding(bool on, float width, float angle, const WCHAR* texturePath)
{
    m_iCladding = on ? 1 : 0;
    m_fCladdingWidth = width;
    m_fCladdingAngle = angle;
    CopyField(m_szCladdingTexturePath, kPathLength, texturePath);
}

// --- TMPL records -------------------------------------------------------------------------

void VZ_GolfTemplate::FillRecord(VZ_GolfTemplate_SaveData& record) const
{
    // Every string and number below has a counterpart in TakeRecord; a field handled on one side
    // only would be lost in a save and reload.
    TmplPayload& d = record.m_xData;
    d.xID = m_xID;
    CopyField(d.szName, kNameLength, m_szName);
    CopyField(d.szTexturePath, kPathLength, m_szTexturePath);
    CopyField(d.szCollisionSoundPath, kPathLength, m_szCollisionSoundPath);
    CopyField(d.szFootstepSoundPath, kPathLength, m_szFootstepSoundPath);
    d.iBlendEdges = m_iBlendEdges;
    d.fBlendDistance = m_fBlendDistance;
    d.fBlendVariance = m_fBlendVariance;
    CopyField(d.szBlendTexturePath, kPathLength, m_szBlendTexturePath);
    // The normal set goes through the record's own accessors, unlike the soft and dry sets, which
    // are converted and assigned directly near the end.
    record.SetNormal(m_xNormal);
    CopyField(d.szLieText, kLieTextLength, m_szLieText);
    d.iHoleSplineType = m_iHoleSplineType;
    // Always 1, as the surface kind is carried by iFeature. ReadChunk looks at this value only in
    // records below version 3, where 0 marks out of bounds.
    d.iPlayable = 1;
    d.iHazardMarkers = m_iHazardMarkers;
    d.fHazardHeight = m_fHazardHeight;
    d.fHazardWidth = m_fHazardWidth;
    d.fHazardSpacing = m_fHazardSpacing;
    CopyField(d.szHazardTexturePath, kPathLength, m_szHazardTexturePath);
    d.iCladding = m_iCladding;
    d.fCladdingWidth = m_fCladdingWidth;
    d.fCladdingAngle = m_fCladdingAngle;
    CopyField(d.szCladdingTexturePath, kPathLength, m_szCladdingTexturePath);
    d.iFeature = m_iFeature;
    d.iTranslucency = Translucency;
    d.iColour = Colour;
    d.xSoft = VZ_GolfTemplate_SaveData::ToStored(m_xSoft);
    d.xDry = VZ_GolfTemplate_SaveData::ToStored(m_xDry);
}

void VZ_GolfTemplate::TakeRecord(const VZ_GolfTemplate_SaveData& record)
{
    const TmplPayload& d = record.m_xData;
    // The stored ID replaces the current one, so a template read from a file takes on the identity
    // it was saved with.
    m_xID = d.xID;
    CopyStoredField(m_szName, kNameLength, d.szName, kNameLength);
    CopyStoredField(m_szTexturePath, kPathLength, d.szTexturePath, kPathLength);
    CopyStoredField(m_szCollisionSoundPath, kPathLength, d.szCollisionSoundPath, kPathLength);
    CopyStoredField(m_szFootstepSoundPath, kPathLength, d.szFootstepSoundPath, kPathLength);
    m_iBlendEdges = d.iBlendEdges;
    m_fBlendDistance = d.fBlendDistance;
    m_fBlendVariance = d.fBlendVariance;
    CopyStoredField(m_szBlendTexturePath, kPathLength, d.szBlendTexturePath, kPathLength);
    // The three sets are overwritten in place, so an m_pActive that already points at one of them
    // stays valid and shows the new values.
    m_xSoft = VZ_GolfTemplate_SaveData::FromStored(d.xSoft);
    m_xNormal = record.GetNormal();
    m_xDry = VZ_GolfTemplate_SaveData::FromStored(d.xDry);
    CopyStoredField(m_szLieText, kLieTextLength, d.szLieText, kLieTextLength);
    m_iHoleSplineType = d.iHoleSplineType;
    m_iHazardMarkers = d.iHazardMarkers;
    m_fHazardHeight = d.fHazardHeight;
    m_fHazardWidth = d.fHazardWidth;
    m_fHazardSpacing = d.fHazardSpacing;
    CopyStoredField(m_szHazardTexturePath, kPathLength, d.szHazardTexturePath, kPathLength);
    m_iCladding = d.iCladding;
    m_fCladdingWidth = d.fCladdingWidth;
    m_fCladdingAngle = d.fCladdingAngle;
    CopyStoredField(m_szCladdingTexturePath, kPathLength, d.szCladdingTexturePath, kPathLength);
    m_iFeature = d.iFeature;
    Translucency = d.iTranslucency;
    Colour = d.iColour;
}

bool VZ_GolfTemplate::ReadChunk(VZ_FileStream* stream)
{
    // The record starts as the library's default template, so that an older, shorter record
    // keeps the default's values in the part it does not cover.
    VZ_GolfTemplate_SaveData record;
    // Without a library, or before it has a default template, a freshly constructed one supplies
    // the starting values instead.
    const VZ_GolfTemplateLibrary* library = TGlobal<VZ_GolfTemplateLibrary>::Get();
    if (library && library->GetDefault()) {
        library->GetDefault()->FillRecord(record);
    } else {
        VZ_GolfTemplate defaults;
        defaults.FillRecord(record);
    }
    // A refused record returns before TakeRecord, so the template keeps its previous contents.
    if (!record.Read(stream)) {
        LogMessage(u"Surface template record refused: not a TMPL record of version 0 to 3 and at most %d bytes, "
                   u"or cut short\n",
                   VZ_GolfTemplate_SaveData::kSize);
        return false;
    }
    const INT version = record.GetVersion();
    // Records below version 2 take their soft and dry sets from the normal one. Otherwise both
    // would keep the default template's values, and the surface would change character with the
    // course condition. This must happen before TakeRecord copies the sets.
    if (version < 2) {
        record.m_xData.xSoft = record.m_xData.xDry = VZ_GolfTemplate_SaveData::ToStored(record.GetNormal());
    }
    TakeRecord(record);
    // Comes after TakeRecord, which would otherwise overwrite the feature. The prefilled record
    // holds iPlayable = 1, so a record too short to include that field is not taken for out of
    // bounds.
    if (version < 3 && record.m_xData.iPlayable == 0) m_iFeature = SurfaceFeatureOutOfBounds;
    return true;
}

bool VZ_GolfTemplate::WriteChunk(VZ_FileStream* stream)
{
    VZ_GolfTemplate_SaveData record;
    FillRecord(record);
    return record.Write(stream);
}

// Lists the files this template needs, skipping empty paths. The blend texture counts only while
// blending is on, so a path left over from a disabled effect adds no file.
void VZ_GolfTemplate::CollectResources(VZ_ResourceList* list)
{
    if (!list) return;
    // Relative names are found in the textures and sounds folders by the list; each entry
    // carries the load flags of what the template holds (0 when nothing is loaded).
    if (m_szTexturePath[0]) list->AddTexture(m_szTexturePath, m_pTexture ? m_pTexture->GetKind() : 0);
    if (m_szCollisionSoundPath[0])
        list->AddFile(m_szCollisionSoundPath, m_pCollisionSound ? static_cast<INT>(m_pCollisionSound->GetFlags()) : 0);
    if (m_szFootstepSoundPath[0])
        list->AddFile(m_szFootstepSoundPath, m_pFootstepSound ? static_cast<INT>(m_pFootstepSound->GetFlags()) : 0);
    // Hazard-marker and cladding textures are drawn from the program's own files.
    if (m_iBlendEdges != 0 && m_szBlendTexturePath[0]) list->AddTexture(m_szBlendTexturePath, 0);
}
}  // namespace VZR
