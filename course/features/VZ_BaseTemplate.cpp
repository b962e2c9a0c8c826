/*
 * Holds what course templates have in common: an identifier, a name, resource paths, a
 * translucency and a colour. Text enters the fixed-size fields through CopyField, which the
 * setters and CopyBase share; CopyStoredField serves sources that may lack a terminator. The
 * resource pointers are separate from the paths, and releasing them leaves the paths in place.
 */
#include "course/features/VZ_BaseTemplate.h"

#include "platform/VZPlatformText.h"

namespace VZR {

VZ_BaseTemplate::VZ_BaseTemplate() { m_xID.Generate(); }

// The qualified call runs this class's own version; any derived part is already destroyed by now.
VZ_BaseTemplate::~VZ_BaseTemplate() { VZ_BaseTemplate::ReleaseResources(); }

void VZ_BaseTemplate::Resolve() {
    // Textures and sounds come from their managers, which this build does not have yet; the
    // paths are kept so that the references can be resolved once they exist.
}

void VZ_BaseTemplate::ReleaseResources() {
    // Only Resolve hands out references, so none is held that would need its count lowered.
    m_pTexture = nullptr;
    m_pCollisionSound = nullptr;
    m_pFootstepSound = nullptr;
}

// The identifier is not copied, so the target keeps its own. The self-check comes first because
// the release would otherwise clear the object's own pointers.
void VZ_BaseTemplate::CopyBase(const VZ_BaseTemplate& other) {
    if (&other == this) return;
    ReleaseResources();
    CopyField(m_szTexturePath, kPathLength, other.m_szTexturePath);
    CopyField(m_szCollisionSoundPath, kPathLength, other.m_szCollisionSoundPath);
    CopyField(m_szFootstepSoundPath, kPathLength, other.m_szFootstepSoundPath);
    CopyField(m_szName, kNameLength, other.m_szName);
    Translucency = other.Translucency;
    Colour = other.Colour;
}

void VZ_BaseTemplate::CollectResources(VZ_ResourceList*) {}

// Name and identifier are left out, so two templates that differ only in those count as equal.
bool VZ_BaseTemplate::BaseEqual(const VZ_BaseTemplate& a, const VZ_BaseTemplate& b) {
    return a.Translucency == b.Translucency && a.Colour == b.Colour &&
           EqualNoCaseAZ(a.m_szTexturePath, b.m_szTexturePath) &&
           EqualNoCaseAZ(a.m_szCollisionSoundPath, b.m_szCollisionSoundPath) &&
           EqualNoCaseAZ(a.m_szFootstepSoundPath, b.m_szFootstepSoundPath);
}

void VZ_BaseTemplate::SetName(const WCHAR* name) { CopyField(m_szName, kNameLength, name); }
void VZ_BaseTemplate::SetTexturePath(const WCHAR* path) { CopyField(m_szTexturePath, kPathLength, path); }
void VZ_BaseTemplate::SetCollisionSoundPath(const WCHAR* path) {
    CopyField(m_szCollisionSoundPath, kPathLength, path);
}
void VZ_BaseTemplate::SetFootstepSoundPath(const WCHAR* path) {
    CopyField(m_szFootstepSoundPath, kPathLength, path);
}

void VZ_BaseTemplate::CopyField(WCHAR* field, int capacity, const WCHAR* text) {
    // Setting a field from its own getter's pointer would copy a buffer onto itself.
    if (field == text) return;
    Platform::WideCopy(field, static_cast<size_t>(capacity), text ? text : u"");
}

void VZ_BaseTemplate::CopyStoredField(WCHAR* field, int capacity, const WCHAR* source, int sourceCapacity) {
    // With a capacity of 0 the limit below would turn into a huge unsigned number and no longer
    // hold the copy back.
    if (capacity <= 0) return;
    size_t count = Platform::WideLengthBounded(source, static_cast<size_t>(sourceCapacity));
    // Leaves room for the terminator: six characters into a field of 4 are cut to 3, and the zero
    // goes into field[3].
    if (count > static_cast<size_t>(capacity - 1)) count = static_cast<size_t>(capacity - 1);
    for (size_t i = 0; i < count; ++i) field[i] = source[i];
    field[count] = 0;
}

bool VZ_BaseTemplate::EqualNoCaseAZ(const WCHAR* a, const WCHAR* b) {
    auto upper = [](WCHAR c) -> WCHAR { return (c >= u'a' && c <= u'z') ? static_cast<WCHAR>(c - 32) : c; };
    for (;; ++a, ++b) {
        if (upper(*a) != upper(*b)) return false;
        // Both characters matched above, so a zero in one string means that both end here.
        if (*a == 0) return true;
    }
}

}  // namespace VZR
