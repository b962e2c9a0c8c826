// VZ_BaseTemplate: what every template has. Templates are shared, reference-counted
// descriptions that many course objects point to: the surface template (VZ_GolfTemplate) of
// every painted area and the particle-system template of every placed particle system.
//
// A template holds a texture and two sounds (collision and footstep), each as a path plus a
// counted reference to the loaded resource, an identifier (the template's identity in course
// files and XML), a name, two display integers, a loaded-from-file flag and a count of its
// users. Paths are game paths (backslashes); the texture path is relative to the textures
// folder once resolved, the sound paths to the sounds folder.
//
// The references come from the global texture and sound managers (TGlobal) and each holds one
// count there. Without a manager (tools, tests, a machine without sound) a reference stays
// null and its path is kept, so a later Resolve can still load it.
//
// Owner: the template library or manager that lists it; users hold it through AddRef and give
// it back with Release (the object stays with its owner, which deletes unused templates).
// Thread: main thread only.
#pragma once

#include "VZTypes.h"
#include "foundation/VZ_UniqueID.h"

namespace VZR {

class VZ_FileStream;
class VZ_ResourceList;
class VZ_SoundWrapper;
class VZ_Texture;

class VZ_BaseTemplate {
public:
    static constexpr int kPathLength = MAX_PATH;  // wide characters of each path
    static constexpr int kNameLength = 64;        // wide characters of the name
    // DirectSound buffer capabilities of the two sounds: 3D control, muted beyond the maximum
    // distance; the footstep adds frequency control and software mixing.
    static constexpr DWORD kCollisionSoundFlags = 0x20010;
    static constexpr DWORD kFootstepSoundFlags = 0x20038;
    static constexpr DWORD kSoundBufferCount = 4;

    // No references, counts and flags 0, Colour -1, Translucency 0, empty paths and name, a
    // fresh identifier. Kinds apply their defaults in their own constructors.
    VZ_BaseTemplate();
    virtual ~VZ_BaseTemplate();  // ReleaseResources, then free
    VZ_BaseTemplate(const VZ_BaseTemplate&) = delete;
    VZ_BaseTemplate& operator=(const VZ_BaseTemplate&) = delete;

    // Virtual operations, in slot order.
    // Loads the texture and the two sounds named by non-empty paths whose reference is null:
    // the texture from the textures folder (flags 0; the path becomes the texture's path
    // relative to that folder), the collision sound with buffer flags kCollisionSoundFlags and
    // the footstep sound with kFootstepSoundFlags from the sounds folder, 4 buffers each. What
    // cannot be loaded stays null.
    virtual void Resolve();
    // Each held reference loses one count and becomes null. A reference whose manager has
    // already let go of everything (texture manager purged it, sound manager shut down) is only
    // forgotten.
    virtual void ReleaseResources();
    // ReleaseResources, then the three paths with the other's references (each counted), the
    // name, Translucency and Colour. Not the identifier, the loaded flag or the count.
    virtual void CopyBase(const VZ_BaseTemplate& other);
    // Adds the files the template needs to a course's resource list. Particle textures ship
    // with the game, so only the surface template adds anything.
    virtual void CollectResources(VZ_ResourceList* list) {}
    // Reads one saved record of the kind; false (template unchanged) when it is refused.
    virtual bool ReadChunk(VZ_FileStream* stream) = 0;
    // Writes one saved record of the kind; true when the stream took every byte.
    virtual bool WriteChunk(VZ_FileStream* stream) = 0;
    virtual void SetDefaults() = 0;
    // Reads an XML file of the kind; false (template unchanged) when it is missing or does not
    // parse.
    virtual bool LoadXML(const WCHAR* path) = 0;
    // Writes the template as an XML file named after name; true when written.
    virtual bool SaveXML(const WCHAR* name) = 0;
    // A user gives its reference back: the count falls (never below 0), and at 0 the held
    // resources are released.
    virtual void Release() = 0;

    // A new user takes a reference.
    void AddRef() { ++m_iRefCount; }
    INT GetRefCount() const { return m_iRefCount; }
    void SetRefCount(INT count) { m_iRefCount = count; }

    // Translucency, Colour and the three paths (ignoring the case of A to Z) all equal.
    static bool BaseEqual(const VZ_BaseTemplate& a, const VZ_BaseTemplate& b);

    const VZ_UniqueID& GetID() const { return m_xID; }
    void SetID(const VZ_UniqueID& id) { m_xID = id; }
    const WCHAR* GetName() const { return m_szName; }
    void SetName(const WCHAR* name);  // cut to 63 characters
    bool IsLoaded() const { return m_iLoaded != 0; }
    void SetLoaded(bool loaded) { m_iLoaded = loaded ? 1 : 0; }

    const WCHAR* GetTexturePath() const { return m_szTexturePath; }
    const WCHAR* GetCollisionSoundPath() const { return m_szCollisionSoundPath; }
    const WCHAR* GetFootstepSoundPath() const { return m_szFootstepSoundPath; }
    void SetTexturePath(const WCHAR* path);  // each cut to 259 characters
    void SetCollisionSoundPath(const WCHAR* path);
    void SetFootstepSoundPath(const WCHAR* path);

    // The held texture loses a count; texture (whose count the caller hands over, or null) is
    // held and the texture path becomes its path relative to the textures folder, or empty.
    void SetTexture(VZ_Texture* texture);
    // The held sound loses a count; sound (its count handed over, or null) and path are stored.
    void SetCollisionSound(VZ_SoundWrapper* sound, const WCHAR* path);
    void SetFootstepSound(VZ_SoundWrapper* sound, const WCHAR* path);

    VZ_Texture* GetTexture() const { return m_pTexture; }
    VZ_SoundWrapper* GetCollisionSound() const { return m_pCollisionSound; }
    VZ_SoundWrapper* GetFootstepSound() const { return m_pFootstepSound; }

    INT Translucency = 0;
    INT Colour = -1;  // ARGB

protected:
    // Copies a wide text into a fixed field of capacity characters, cut and terminated; an
    // empty text for null.
    static void CopyField(WCHAR* field, int capacity, const WCHAR* text);
    // The same from a stored field of sourceCapacity characters that need not be terminated.
    static void CopyStoredField(WCHAR* field, int capacity, const WCHAR* source, int sourceCapacity);
    // Equality of two texts ignoring the case of A to Z only.
    static bool EqualNoCaseAZ(const WCHAR* a, const WCHAR* b);

    WCHAR m_szTexturePath[kPathLength] = {};
    VZ_Texture* m_pTexture = nullptr;
    WCHAR m_szCollisionSoundPath[kPathLength] = {};
    VZ_SoundWrapper* m_pCollisionSound = nullptr;
    WCHAR m_szFootstepSoundPath[kPathLength] = {};
    VZ_SoundWrapper* m_pFootstepSound = nullptr;
    VZ_UniqueID m_xID;
    WCHAR m_szName[kNameLength] = {};
    INT m_iLoaded = 0;    // 1 after a successful load from a file
    INT m_iRefCount = 0;  // users of the template
};

}  // namespace VZR
