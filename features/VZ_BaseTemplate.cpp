/*
 * Holds a template's texture and two sounds, each as a stored path and a counted reference that
 * may be null. Resolve fills null references from the paths; ReleaseResources gives the references
 * back but keeps the paths, so the two can alternate. CopyBase shares what the other template
 * holds and leaves the rest for Resolve. Releases first ask the global texture or sound manager
 * whether the object still exists, as a manager may shut down before the templates go.
 */
#include "features/VZ_BaseTemplate.h"

#include "foundation/VZ_SoundManager.h"
#include "foundation/VZ_SoundWrapper.h"
#include "platform/VZPlatformText.h"
#include "render/VZ_Texture.h"
#include "render/VZ_TextureManager.h"

namespace VZR {

namespace {

// Whether the texture manager still owns the entry. At shutdown the managers release all
// their textures while templates may still hold references; those must not be touched.
bool TextureIsManaged(const VZ_Texture* texture)
{
    // Compares addresses only and does not read through the pointer, since the texture may already
    // be deleted.
    const VZ_TextureManager* manager = TGlobal<VZ_TextureManager>::Get();
    if (manager == nullptr) return false;
    for (size_t i = 0; i < manager->GetEntryCount(); ++i) {
        if (manager->GetEntry(i) == texture) return true;
    }
    return false;
}

// Sounds exist only while the sound manager is ready: its shutdown deletes every sound.
bool SoundsAreLive()
{
    const VZ_SoundManager* manager = TGlobal<VZ_SoundManager>::Get();
    return manager != nullptr && manager->IsReady();
}

// Empties the caller's pointer whether or not a count was given back, so a second drop does
// nothing.
void DropTexture(VZ_Texture*& texture)
{
    if (texture != nullptr && TextureIsManaged(texture)) ReleaseTextureRef(texture);
    texture = nullptr;
}

void DropSound(VZ_SoundWrapper*& sound)
{
    if (sound != nullptr && SoundsAreLive()) sound->ReleaseReference();
    sound = nullptr;
}

// One more counted reference to a texture the manager holds. The manager hands out counts
// only through its look-ups, and a look-up of the entry's own stored path finds that entry;
// null when it would find another (the caller then resolves by path later).
VZ_Texture* ShareTexture(VZ_Texture* texture)
{
    VZ_TextureManager* manager = TGlobal<VZ_TextureManager>::Get();
    if (texture == nullptr || manager == nullptr || manager->FindByPath(texture->GetPath()) != texture) return nullptr;
    return manager->Get(texture->GetPath(), 0);
}

VZ_SoundWrapper* ShareSound(VZ_SoundWrapper* sound)
{
    if (sound == nullptr || !SoundsAreLive()) return nullptr;
    sound->AddReference();
    return sound;
}

VZ_SoundWrapper* LoadSound(const WCHAR* path, DWORD flags)
{
    VZ_SoundManager* manager = TGlobal<VZ_SoundManager>::Get();
    if (manager == nullptr) return nullptr;
    return manager->LoadFromFolder(path, flags, nullptr, VZ_BaseTemplate::kSoundBufferCount);
}

}  // namespace

VZ_BaseTemplate::VZ_BaseTemplate()
{
    m_xID.Generate();
}

VZ_BaseTemplate::~VZ_BaseTemplate()
{
    // Derived parts are already destroyed here, so a derived class has to release its own
    // resources in its own destructor.
    VZ_BaseTemplate::ReleaseResources();
}

// Loads only where the reference is null and the path is not empty, so repeated calls take no
// second count. A failed load leaves the reference null and the path as it was, and the next call
// tries again.
void VZ_BaseTemplate::Resolve()
{
    if (m_pTexture == nullptr && m_szTexturePath[0] != 0) {
        if (VZ_TextureManager* textures = TGlobal<VZ_TextureManager>::Get()) {
            m_pTexture = textures->GetInFolder(m_szTexturePath, nullptr, 0);
            if (m_pTexture != nullptr) CopyField(m_szTexturePath, kPathLength, m_pTexture->GetRelativePath());
        }
    }
    if (m_pCollisionSound == nullptr && m_szCollisionSoundPath[0] != 0)
        m_pCollisionSound = LoadSound(m_szCollisionSoundPath, kCollisionSoundFlags);
    if (m_pFootstepSound == nullptr && m_szFootstepSoundPath[0] != 0)
        m_pFootstepSound = LoadSound(m_szFootstepSoundPath, kFootstepSoundFlags);
}

void VZ_BaseTemplate::ReleaseResources()
{
    DropTexture(m_pTexture);
    DropSound(m_pCollisionSound);
    DropSound(m_pFootstepSound);
}

void VZ_BaseTemplate::CopyBase(const VZ_BaseTemplate& other)
{
    // Copying onto itself would release the references before they could be shared.
    if (&other == this) return;
    ReleaseResources();
    CopyField(m_szTexturePath, kPathLength, other.m_szTexturePath);
    CopyField(m_szCollisionSoundPath, kPathLength, other.m_szCollisionSoundPath);
    CopyField(m_szFootstepSoundPath, kPathLength, other.m_szFootstepSoundPath);
    // Each of these is null when the resource cannot be shared; the paths copied above then let
    // Resolve load it. The id made in the constructor is not copied.
    m_pTexture = ShareTexture(other.m_pTexture);
    m_pCollisionSound = ShareSound(other.m_pCollisionSound);
    m_pFootstepSound = ShareSound(other.m_pFootstepSound);
    CopyField(m_szName, kNameLength, other.m_szName);
    Translucency = other.Translucency;
    Colour = other.Colour;
}

void VZ_BaseTemplate::SetTexture(VZ_Texture* texture)
{
    // Also right when the same texture comes again: the caller's count replaces the held one.
    DropTexture(m_pTexture);
    m_pTexture = texture;
    // A null texture empties the path too, so Resolve does not bring the old one back.
    CopyField(m_szTexturePath, kPathLength, m_pTexture != nullptr ? m_pTexture->GetRelativePath() : u"");
}

// Takes over the caller's reference without adding one. The path is stored as given, not read from
// the sound; a null sound with a path that is not empty is loaded by the next Resolve.
void VZ_BaseTemplate::SetCollisionSound(VZ_SoundWrapper* sound, const WCHAR* path)
{
    DropSound(m_pCollisionSound);
    m_pCollisionSound = sound;
    CopyField(m_szCollisionSoundPath, kPathLength, path);
}

void VZ_BaseTemplate::SetFootstepSound(VZ_SoundWrapper* sound, const WCHAR* path)
{
    DropSound(m_pFootstepSound);
    m_pFootstepSound = sound;
    CopyField(m_szFootstepSoundPath, kPathLength, path);
}

// The name, the id and the live references do not count, so templates with different names can be
// equal.
bool VZ_BaseTemplate::BaseEqual(const VZ_BaseTemplate& a, const VZ_BaseTemplate& b)
{
    return a.Translucency == b.Translucency && a.Colour == b.Colour &&
           EqualNoCaseAZ(a.m_szTexturePath, b.m_szTexturePath) &&
           EqualNoCaseAZ(a.m_szCollisionSoundPath, b.m_szCollisionSoundPath) &&
           EqualNoCaseAZ(a.m_szFootstepSoundPath, b.m_szFootstepSoundPath);
}

void VZ_BaseTemplate::SetName(const WCHAR* name)
{
    CopyField(m_szName, kNameLength, name);
}
// Changes the text only: a texture already held stays until it is released, and only then does
// Resolve follow the new path.
void VZ_BaseTemplate::SetTexturePath(const WCHAR* path)
{
    CopyField(m_szTexturePath, kPathLength, path);
}
void VZ_BaseTemplate::SetCollisionSoundPath(const WCHAR* path)
{
    CopyField(m_szCollisionSoundPath, kPathLength, path);
}
void VZ_BaseTemplate::SetFootstepSoundPath(const WCHAR* path)
{
    CopyField(m_szFootstepSoundPath, kPathLength, path);
}

void VZ_BaseTemplate::CopyField(WCHAR* field, int capacity, const WCHAR* text)
{
    if (field == text) return;
    Platform::WideCopy(field, static_cast<size_t>(capacity), text ? text : u"");
}

// The source may fill its capacity without a terminator, so its length is bounded first and then
// cut to leave room for the 0. Six characters into a capacity of 4 store three and the 0.
void VZ_BaseTemplate::CopyStoredField(WCHAR* field, int capacity, const WCHAR* source, int sourceCapacity)
{
    if (capacity <= 0) return;
    size_t count = Platform::WideLengthBounded(source, static_cast<size_t>(sourceCapacity));
    if (count > static_cast<size_t>(capacity - 1)) count = static_cast<size_t>(capacity - 1);
    for (size_t i = 0; i < count; ++i) field[i] = source[i];
    field[count] = 0;
}

// Folds only a to z, whatever the locale; other letters have to match exactly.
bool VZ_BaseTemplate::EqualNoCaseAZ(const WCHAR* a, const WCHAR* b)
{
    auto upper = [](WCHAR c) -> WCHAR { return (c >= u'a' && c <= u'z') ? static_cast<WCHAR>(c - 32) : c; };
    for (;; ++a, ++b) {
        // When one text is shorter, its 0 differs from the other's character here, so neither
        // pointer runs past its end.
        if (upper(*a) != upper(*b)) return false;
        if (*a == 0) return true;
    }
}

}  // namespace VZR
