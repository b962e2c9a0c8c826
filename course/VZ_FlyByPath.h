// VZ_FlyByPath: a camera route for showing a hole or the course: keys (a time as a fraction
// 0..1 of the fly-by, and a position) sampled by the fly-by camera. Paths are keyed to the 2-D
// marker object or the fly-by line that owns them and kept in lists (a hole's, the course's).
// In a course file each path is one section 0x7FAE4B42: an FLYB record, then its FLBT keys.
//
// Owner: the list that holds it (VZ_FlyByList owns its paths). Units: seconds, metres.
// Thread: main.
#pragma once

#include <memory>
#include <vector>

#include "VZTypes.h"
#include "foundation/VZ_Vector3.h"

namespace VZR {
class VZ_Entity;
class VZ_EntityRegistry;
class VZ_FileStream;

struct VZ_FlyByKey {
    float fTime = 0.0f;
    VZ_Vector3 vPosition{0.0f, 0.0f, 0.0f};
    INT iWord = 0;
};

class VZ_FlyByPath;
using VZ_FlyByList = std::vector<std::unique_ptr<VZ_FlyByPath>>;

class VZ_FlyByPath {
public:
    // The entity type of a 2-D object (VZ_Obj2D) that keys a path.
    static constexpr INT kKeyEntityType = 13;
    // What may key a path: such a 2-D object, or a fly-by line (the path then follows the line
    // and its keys are the camera's targets at the line's curve parameters).
    static bool IsKeyEntity(const VZ_Entity* pxKey);

    VZ_Entity* m_pxKey = nullptr;
    float m_fDuration = 50.0f;
    INT m_iLookAtMode = 0;
    VZ_Vector3 m_vLookAt{0.0f, 0.0f, 0.0f};
    std::vector<VZ_FlyByKey> m_xKeys;  // ordered by time
    INT m_iExtra = 0;

    // --- List operations -------------------------------------------------------------------------
    static VZ_FlyByPath* Create(VZ_FlyByList& xList, VZ_Entity* pxKey);
    static VZ_FlyByPath* FindByKey(const VZ_FlyByList& xList, const VZ_Entity* pxKey);
    // r is the next value of the program's random source (0..32767); null for an empty list.
    static VZ_FlyByPath* PickRandom(const VZ_FlyByList& xList, INT r);
    static void Remove(VZ_FlyByList& xList, const VZ_FlyByPath* pxPath);
    static void DeleteAll(VZ_FlyByList& xList) { xList.clear(); }
    // Every path as its own section, in list order; the number written.
    static INT Write(VZ_FileStream* pxStream, const VZ_FlyByList& xList);
    // One path from the current section, ending at dwEnd (absolute). 0 when a record is
    // refused or its keys do not fit the section; 1 otherwise (a path whose key is missing is
    // dropped).
    static INT Read(VZ_FlyByList& xList, VZ_FileStream* pxStream, VZ_EntityRegistry* pxRegistry, DWORD dwEnd);

    // --- Path operations -------------------------------------------------------------------------
    void CopyFrom(const VZ_FlyByPath& xOther);
    // Inserted after every key of equal or smaller time, at the previous key's position.
    size_t AddKey(float fTime);
    void RemoveKey(size_t uIndex);
    // The key after the given one: the first key when it is the last or is not in the path.
    const VZ_FlyByKey* NextKey(const VZ_FlyByKey* pxKey) const;
    // The key before the given one: the last key when it is the first or is not in the path.
    // Both null without keys.
    const VZ_FlyByKey* PrevKey(const VZ_FlyByKey* pxKey) const;
    // The camera position at time t.
    VZ_Vector3 Sample(float t, bool bLoop) const;
    // The last key whose time lies before t (the first key when none does) in *ppxKey, and the
    // key after it in *ppxNext when some key's time is at or after t (else null). Both null
    // without keys.
    void KeyAtTime(float t, const VZ_FlyByKey** ppxKey, const VZ_FlyByKey** ppxNext) const;
};
}  // namespace VZR
