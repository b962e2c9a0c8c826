// The 28-byte identifier of every saved object (entities, templates, courses, hole features,
// records): creation time, the program's serial number and a fresh GUID, so that two
// identifiers never collide even when made in the same millisecond.
//
// Stored layout (28 bytes, little-endian, the same in memory and in every file):
//   +0  int32 seconds       creation time, seconds since 1970-01-01 UTC (low 32 bits)
//   +4  int32 milliseconds  0..999
//   +8  int32 serial        the program-wide serial number at creation
//   +12 GUID  (16 bytes)    Data1 u32, Data2 u16, Data3 u16, Data4[8]
// The null identifier, meaning "none", is all 28 bytes zero.
// Text form: "%d-%d-%d-%s" with the GUID as "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}".
//
// Thread: Generate may be called from any thread (the serial counter is atomic). ToString's buffer is per
// thread and overwritten by that thread's next call; callers copy it at once.
#pragma once

#include <atomic>

#include <cstddef>

#include "VZTypes.h"

namespace VZR {

class VZ_UniqueID {
public:
    static constexpr size_t kStoredSize = 28;

    VZ_UniqueID() = default;

    // The current time, the serial counter's value (the counter then advances) and a new GUID.
    void Generate();
    // Generate for each of the identifiers, with one time reading and one read of the random
    // source for every sixteen (a line's control points are made together); while a
    // VZ_UniqueIDBatch lives on the calling thread, the GUIDs come from its reads instead.
    static void GenerateMany(VZ_UniqueID* pxIDs, size_t uCount);
    void Clear();
    bool IsNull() const;

    void SetParts(INT seconds, INT milliseconds, INT serial, const GUID& guid);
    void GetParts(INT* seconds, INT* milliseconds, INT* serial, GUID* guid) const;

    // 0 when every field is equal, else 1.
    int Differs(const VZ_UniqueID& other) const;
    bool operator==(const VZ_UniqueID& other) const { return Differs(other) == 0; }
    bool operator!=(const VZ_UniqueID& other) const { return Differs(other) != 0; }

    // The text form, in a buffer that the calling thread's next call overwrites.
    const char* ToString() const;
    // Reads three decimal integers separated by "-", a "-", then the GUID's text up to the
    // first white space. False on malformed text; the identifier is then left unchanged.
    bool FromString(const char* text);

    void ToBytes(BYTE bytes[kStoredSize]) const;
    void FromBytes(const BYTE bytes[kStoredSize]);

    // The program-wide null identifier and serial counter (start-up clears the one and sets
    // the other to 1).
    static const VZ_UniqueID& GetNull() { return s_xNull; }
    static void ClearNull() { s_xNull.Clear(); }
    static void SetSerialCounter(INT value) { s_iSerialCounter.store(value); }
    static INT GetSerialCounter() { return s_iSerialCounter.load(); }

private:
    INT m_iSeconds = 0;
    INT m_iMilliseconds = 0;
    INT m_iSerial = 0;
    GUID m_xGuid{};

    static VZ_UniqueID s_xNull;
    // Atomic: the game server's thread generates identifiers for its data channels too.
    static inline std::atomic<INT> s_iSerialCounter{1};
};

// While one lives on a thread (on its stack), the identifiers that thread makes take their GUIDs
// from random bytes read 256 GUIDs at a time: a course load makes thousands, one or sixteen a
// call, and the random source's cost is mostly per read. Times, serials and GUIDs are made as
// without it; GUIDs read and not handed out are dropped with it. Batches nest.
class VZ_UniqueIDBatch {
public:
    VZ_UniqueIDBatch();
    ~VZ_UniqueIDBatch();
    VZ_UniqueIDBatch(const VZ_UniqueIDBatch&) = delete;
    VZ_UniqueIDBatch& operator=(const VZ_UniqueIDBatch&) = delete;

    // The calling thread's innermost batch, null when none lives.
    static VZ_UniqueIDBatch* Current();
    // The next uCount GUIDs, reading the random source again whenever the read ones run out
    // (a failed read gives null GUIDs, as Generate does).
    void Take(GUID* pxGuids, size_t uCount);

private:
    static constexpr size_t kGuids = 256;
    GUID m_axGuids[kGuids];
    size_t m_uNext = kGuids;
    VZ_UniqueIDBatch* m_pxOuter;
};

static_assert(sizeof(VZ_UniqueID) == VZ_UniqueID::kStoredSize, "VZ_UniqueID is 28 bytes");

}  // namespace VZR
