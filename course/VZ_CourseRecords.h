// The saved records of the course file that belong to the course layer, each a VZ_SaveData
// with one plain little-endian payload struct (so one description serves read and write):
//
//   record                      tag    size  version  where
//   VZ_Course2FileHeader        VJC      48  2        file offset 0: kind word, course identifier
//   VZ_Hole2_SaveData           HOL2    852  1        one per hole, before its nested container
//   VZ_TeeData_SaveData         TEED     52  2        a hole's tee (versions below 2 refused)
//   VZ_PinData_SaveData         PIND     60  1        a hole's pin position, identifier, difficulty
//   VZ_PinDesc_SaveData         PNDS     40  1        the look of a hole's flagsticks
//   VZ_FlagDesc_SaveData        FGDS    552  1        the look of a hole's flags
//   VZ_ShotMarkerData_SaveData  SHTD     36  1        a hole's aim point
//   VZ_FlyByData_SaveData       FLYB     72  1        a fly-by path, followed by its FLBT keys
//   VZ_FlyByTargetData_SaveData FLBT     32  1        one fly-by key
//   VZ_WaterMeshSaveData        WTRM     28  1        header of the water-mesh section
//   VZ_BluePrintSaveData        BPRT    568  1        the editor's blueprint settings
//   VZ_PublishedPlayMailData    PLML   1580  1        play-by-mail section
//
// Texts are UTF-16 in fixed fields, zero-filled after their end; readers terminate them.
// Owner: the reader or writer that made the record. Thread: main.
#pragma once

#include <cstddef>

#include "VZTypes.h"
#include "foundation/VZ_SaveData.h"
#include "foundation/VZ_UniqueID.h"

namespace VZR {
// A record with one payload struct P; the default payload is set by the constructor.
template <class P> class VZ_PayloadRecord : public VZ_SaveData {
public:
    VZ_PayloadRecord(INT iSize, const char* pszTag, INT iVersion) : VZ_SaveData(iSize, pszTag, iVersion) {}
    P m_xData{};

protected:
    BYTE* GetPayload() override { return reinterpret_cast<BYTE*>(&m_xData); }
};

// Ends a fixed text field read from a file (its last character becomes the terminator).
template <size_t N> void TerminateField(WCHAR (&acText)[N])
{
    acText[N - 1] = 0;
}

struct Course2FileHeaderPayload {
    DWORD dwKind;
    VZ_UniqueID xID;
};
static_assert(sizeof(Course2FileHeaderPayload) == 48 - 16);
class VZ_Course2FileHeader : public VZ_PayloadRecord<Course2FileHeaderPayload> {
public:
    VZ_Course2FileHeader() : VZ_PayloadRecord(48, "VJC", 2) {}
};

struct Hole2Payload {
    VZ_UniqueID xGreenID;
    VZ_UniqueID xUnusedID;
    WCHAR acName[128];
    WCHAR acDescription[256];
    INT iNumber;
    INT iPar;
    INT iPracticeKind;
};
static_assert(sizeof(Hole2Payload) == 852 - 16);
static_assert(offsetof(Hole2Payload, acName) == 72 - 16);
static_assert(offsetof(Hole2Payload, iNumber) == 840 - 16);
class VZ_Hole2_SaveData : public VZ_PayloadRecord<Hole2Payload> {
public:
    VZ_Hole2_SaveData() : VZ_PayloadRecord(852, "HOL2", 1)
    {
        m_xData.iNumber = -1;
        m_xData.iPar = -1;
    }
};

struct TeePayload {
    VZ_UniqueID xTeeBoxID;
    float fValue;
    INT iNumber;
};
static_assert(sizeof(TeePayload) == 52 - 16);
class VZ_TeeData_SaveData : public VZ_PayloadRecord<TeePayload> {
public:
    VZ_TeeData_SaveData() : VZ_PayloadRecord(52, "TEED", 2) { m_xData.iNumber = 1; }
};

struct PinPayload {
    float afPosition[3];
    VZ_UniqueID xPinID;
    INT iDifficulty;
};
static_assert(sizeof(PinPayload) == 60 - 16);
class VZ_PinData_SaveData : public VZ_PayloadRecord<PinPayload> {
public:
    VZ_PinData_SaveData() : VZ_PayloadRecord(60, "PIND", 1) { m_xData.iDifficulty = 1; }
};

struct PinDescPayload {
    DWORD dwMainColour;
    DWORD dwStripeColour;
    INT iStripes;
    float fStripesStart;
    float fStripesEnd;
    float fHeight;
};
static_assert(sizeof(PinDescPayload) == 40 - 16);
class VZ_PinDesc_SaveData : public VZ_PayloadRecord<PinDescPayload> {
public:
    VZ_PinDesc_SaveData() : VZ_PayloadRecord(40, "PNDS", 1) { m_xData = Defaults(); }
    static PinDescPayload Defaults() { return {0xFF000000u, 0xFFFFFFFFu, 4, 25.0f, 0.0f, 2.2f}; }
};

struct FlagDescPayload {
    DWORD dwColour;
    INT iShowNumber;
    WCHAR acTexture[260];
    float fWidth;
    float fHeight;
};
static_assert(sizeof(FlagDescPayload) == 552 - 16);
static_assert(offsetof(FlagDescPayload, fWidth) == 544 - 16);
class VZ_FlagDesc_SaveData : public VZ_PayloadRecord<FlagDescPayload> {
public:
    VZ_FlagDesc_SaveData() : VZ_PayloadRecord(552, "FGDS", 1) { m_xData = Defaults(); }
    static FlagDescPayload Defaults()
    {
        FlagDescPayload x{};
        x.dwColour = 0xFFFFFFFFu;
        x.iShowNumber = 1;
        x.fWidth = 0.3556f;
        x.fHeight = 0.508f;
        return x;
    }
};

struct ShotMarkerPayload {
    float afPosition[3];
    INT iIndex;
    float fScale;
};
static_assert(sizeof(ShotMarkerPayload) == 36 - 16);
class VZ_ShotMarkerData_SaveData : public VZ_PayloadRecord<ShotMarkerPayload> {
public:
    VZ_ShotMarkerData_SaveData() : VZ_PayloadRecord(36, "SHTD", 1) { m_xData.fScale = 1.0f; }
};

struct FlyByPayload {
    VZ_UniqueID xKeyID;
    float fDuration;
    INT iLookAtMode;
    float afLookAt[3];
    INT iKeyCount;
    INT iExtra;
};
static_assert(sizeof(FlyByPayload) == 72 - 16);
class VZ_FlyByData_SaveData : public VZ_PayloadRecord<FlyByPayload> {
public:
    VZ_FlyByData_SaveData() : VZ_PayloadRecord(72, "FLYB", 1) { m_xData.fDuration = 50.0f; }
};

struct FlyByTargetPayload {
    float fTime;
    float afPosition[3];
};
static_assert(sizeof(FlyByTargetPayload) == 32 - 16);
class VZ_FlyByTargetData_SaveData : public VZ_PayloadRecord<FlyByTargetPayload> {
public:
    VZ_FlyByTargetData_SaveData() : VZ_PayloadRecord(32, "FLBT", 1) {}
};

struct WaterMeshPayload {
    DWORD dwVertexCount;
    DWORD dwVertexSize;
    DWORD dwIndexCount;
};
static_assert(sizeof(WaterMeshPayload) == 28 - 16);
class VZ_WaterMeshSaveData : public VZ_PayloadRecord<WaterMeshPayload> {
public:
    VZ_WaterMeshSaveData() : VZ_PayloadRecord(28, "WTRM", 1) { m_xData.dwVertexSize = 28; }
};

struct BluePrintPayload {
    INT iShown;
    float fOffsetX;
    float fOffsetZ;
    float fWidth;
    float fDepth;
    float fRotation;
    float fOpacity;
    WCHAR acImage[260];
    INT iLast;
};
static_assert(sizeof(BluePrintPayload) == 568 - 16);
class VZ_BluePrintSaveData : public VZ_PayloadRecord<BluePrintPayload> {
public:
    VZ_BluePrintSaveData() : VZ_PayloadRecord(568, "BPRT", 1) { m_xData = Defaults(); }
    static BluePrintPayload Defaults()
    {
        BluePrintPayload x{};
        x.fWidth = 1000.0f;
        x.fDepth = 1000.0f;
        x.fOpacity = 0.5f;
        x.iLast = 1;
        return x;
    }
};

struct PlacedTreePayload {
    WCHAR acModel[260];
    float afScale[3];
    float afPosition[3];
    float afRotation[3];
    float fHeightOffset;
    INT iUnused;
    VZ_UniqueID xID;
    INT iModelSize;
};
static_assert(sizeof(PlacedTreePayload) == 612 - 16);
static_assert(offsetof(PlacedTreePayload, xID) == 580 - 16);
// The placed-tree record "PSPT" as the course carries it between file and tree engine. The tree
// engine's own reader of the same bytes is scenery's JXMPlacedSPT, a layer above; this class has a
// name of its own so the two never share one symbol (their layouts and virtuals differ).
class VZ_PlacedTreeRecord : public VZ_PayloadRecord<PlacedTreePayload> {
public:
    VZ_PlacedTreeRecord() : VZ_PayloadRecord(612, "PSPT", 0)
    {
        m_xData.afScale[0] = m_xData.afScale[1] = m_xData.afScale[2] = 1.0f;
        m_xData.iUnused = 1;
        m_xData.iModelSize = 1;
    }
};

#pragma pack(push, 2)
struct PlayMailPayload {
    BYTE byMarker;   // 0x81
    BYTE byVersion;  // 2
    WCHAR acCourseName[260];
    WCHAR acHoleTitle[260];
    WCHAR acAuthor[260];
    WORD wReserved;
};
#pragma pack(pop)
static_assert(sizeof(PlayMailPayload) == 1580 - 16);
class VZ_PublishedPlayMailData : public VZ_PayloadRecord<PlayMailPayload> {
public:
    VZ_PublishedPlayMailData() : VZ_PayloadRecord(1580, "PLML", 1)
    {
        m_xData.byMarker = 0x81;
        m_xData.byVersion = 2;
    }
};
}  // namespace VZR
