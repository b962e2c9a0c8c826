// VZ_Hole: one hole of the course: its tees (tee-box lines of the course), its green, its pin
// positions (one chosen per round), its shot markers (aim points that bend the hole's guide
// line), its fly-by paths, name, description, number and par, the look of its flagsticks and
// flags. The par follows from the guide line, drawn flat from the tees' middle through the shot
// markers to the pins (or the green); the length from a tee runs from that tee through the
// markers to the green (or the pins).
//
// In a course file a hole is a HOL2 record followed by a nested section container: TEED per
// tee, PIND per pin, a fly-by section per path, PNDS, FGDS, SHTD per shot marker.
//
// Pins and shot markers are kept here as their records (position, identifier, difficulty;
// position, index, scale); the play-time pin, flag and cup objects are made from them when a
// round starts. Tee boxes and the green are course lines the hole does not own.
//
// Owner: the course's hole list. Units: metres. Thread: main.
#pragma once

#include <memory>
#include <vector>

#include "VZTypes.h"
#include "course/VZ_CourseRecords.h"
#include "course/VZ_FlyByPath.h"
#include "course/VZ_PinObject.h"
#include "foundation/VZ_AABB.h"
#include "foundation/VZ_UniqueID.h"
#include "foundation/VZ_Vector3.h"

namespace VZR {
class VZ_BaseWorld;
class VZ_Cup;
class VZ_EntityRegistry;
class VZ_FileStream;
class VZ_Hybrid;
class VZ_Line;
class VZ_PhysicsWorld;
class VZ_PinObject;
class VZ_QTNode;

struct TeeRecord {
    VZ_Line* pxTeeBox = nullptr;
    float fValue = 0.0f;
    INT iNumber = 1;  // 1..5, -1 when all five were taken
    INT iUnstored = 3;
};

struct PinRecord {
    VZ_Vector3 vPosition{0.0f, 0.0f, 0.0f};
    VZ_UniqueID xID;
    INT iDifficulty = 1;
    // Play time only, owned by the hole: the cup (from CutCups to DeletePinObjects) and the
    // flagstick (from RebuildPinFlags to ReleasePinObjects).
    VZ_Cup* pxCup = nullptr;
    VZ_PinObject* pxPin = nullptr;
};

struct ShotMarkerRecord {
    VZ_Vector3 vPosition{0.0f, 0.0f, 0.0f};
    INT iIndex = 0;
    float fScale = 1.0f;
};

class VZ_Hole {
public:
    VZ_Hole();
    ~VZ_Hole();
    VZ_Hole(const VZ_Hole&) = delete;
    VZ_Hole& operator=(const VZ_Hole&) = delete;

    // --- Contents --------------------------------------------------------------------------------
    TeeRecord* AddTee(VZ_Line* pxTeeBox);
    void RemoveTee(const TeeRecord* pxTee);
    TeeRecord* FindTee(const VZ_Line* pxTeeBox);
    TeeRecord* FindTeeByIndex(INT iNumber);
    // A new pin with a fresh identifier and difficulty 1.
    PinRecord* AddPin(const VZ_Vector3& vPosition);
    void DeletePin(const PinRecord* pxPin);
    ShotMarkerRecord* AddShotMarker(const VZ_Vector3& vPosition);
    // Later markers move down by one.
    void DeleteShotMarker(const ShotMarkerRecord* pxMarker);
    ShotMarkerRecord* FindShotMarker(INT iIndex);
    // The line leaves the hole as green, tee or fly-by key.
    void RemoveEntity(const VZ_Entity* pxEntity);

    // --- Queries ----------------------------------------------------------------------------------
    bool IsComplete() const;
    VZ_Vector3 AveragePinPosition() const;
    VZ_Vector3 AverageTeePosition() const;
    bool GetBounds(VZ_AABB& xOut) const;
    // The stored par, or the par from the guide line's length.
    INT GetPar() const;
    // The hole's short label into a text of iCapacity characters: the number on a hole, the
    // range's abbreviation ("DR", "CR", "PR") on a practice range; other kinds leave it alone.
    void GetLabel(INT iCapacity, WCHAR* pszText) const;
    // Par from a length: below 229.05719 m 3, below 430.22519 m 4, else (or not a number) 5.
    static INT ParFromLength(double dLength);
    // Along the guide points from the tee with that number; 0 without such a tee.
    float GetLength(INT iTeeNumber) const;
    // Length of the guide line (see RebuildGuideLine), from which the par and the marker size
    // follow; 0 without a tee or an end.
    float GetGuideLength() const;
    // A new open line from the position through the shot markers still ahead of it to the end:
    // the mean pin position when the hole has pins or no green, else the green's centroid. A
    // marker is ahead when it lies further along the guide line than the position (bFollowGuide,
    // with a guide line), else when it is nearer the end than the position. Owned by the caller;
    // null without pins and green.
    std::unique_ptr<VZ_Hybrid> BuildRouteFrom(const VZ_Vector3& vPosition, bool bFollowGuide) const;
    // Tee centroid, markers by index, green centroid (or mean pin): empty without a tee.
    std::vector<VZ_Vector3> GetGuidePoints(const TeeRecord* pxTee) const;
    // A new open spline (8 steps, not drawable, its points fixed) with one control point per
    // point, in order; owned by the caller.
    static std::unique_ptr<VZ_Hybrid> OpenLineThrough(const std::vector<VZ_Vector3>& xPoints);
    // The marker size for a hole of this length (metres); fCourseRadius serves holes
    // without length.
    static float MarkerSizeForLength(float fLength, float fCourseRadius);
    // Half the width of the band along a line that frames the hole (the mini map's view): 2.5
    // times the farthest of 20 m, every pin with a flagstick, every tee box point and every
    // green point from the line (x and z).
    float GetFocusBandHalfWidth(const VZ_Line& xLine) const;
    // The guide line: an open spline from the mean tee position through the shot markers by
    // index to the mean pin position (the green's centroid without pins). Rebuilt only when
    // those points moved; length and midpoint follow it. Null without a tee or an end.
    void RebuildGuideLine() const;
    const VZ_Hybrid* GetGuideLine() const;
    // Where the hole's label sits: the guide line's midpoint, else the mean of the pins' (or the
    // green's) middle and the tees' middle; false without green, pins and tees.
    bool GetLabelPosition(VZ_Vector3& vOut) const;
    // A new closed area that focuses the terrain on the hole (owned by the caller): kind 1 an
    // octagon of 45.72 m round the current pin, kind 2 the green (an octagon of 5 m without
    // one), any other kind the band along the guide line's stretch inside the course boundary,
    // GetFocusBandHalfWidth to either side. Null when there is nothing to frame.
    std::unique_ptr<VZ_Line> BuildFocusArea(INT iKind) const;
    // Chooses the current pin (index into the pins, -1 for none) by difficulty choice and a
    // random number.
    void ChoosePin(INT iChoice, INT iRandom);

    // --- Play time (VZ_Hole_Play.cpp) ----------------------------------------------------------
    bool IsPracticeRange() const { return m_iPracticeKind != 0; }
    // The pins that are played: every pin on a practice range, else the current one.
    template <class F> void ForPlayedPins(F fn)
    {
        if (IsPracticeRange()) {
            for (PinRecord& p : m_xPins) fn(p);
        } else if (m_iCurrentPin >= 0 && m_iCurrentPin < static_cast<INT>(m_xPins.size())) {
            fn(m_xPins[static_cast<size_t>(m_iCurrentPin)]);
        }
    }
    // A cup and a flagstick (when a factory is installed) at every played pin, stored in its
    // record; returns the current pin's cup.
    VZ_Cup* CreateCups(VZ_EntityRegistry* pxRegistry, const VZ_QTNode* pxTerrain);
    // Creates the cups, splits the terrain round each to metre nodes and gives the world a
    // collision patch per node: the node's ground with the cup's disc cut out.
    void CutCups(VZ_BaseWorld& xWorld);
    // Deletes every cup (records and pins stay).
    void DeletePinObjects(VZ_PhysicsWorld* pxWorld);
    // Makes the flagstick of every played pin (with the factory) and builds its flag and body.
    void RebuildPinFlags(VZ_EntityRegistry* pxRegistry, bool bNoFlag, VZ_PhysicsWorld* pxWorld);
    // Drops the flagsticks of the played pins with their flag objects.
    void ReleasePinObjects(VZ_PhysicsWorld* pxWorld);
    VZ_Cup* GetCurrentCup() const;
    // The current pin's position; the zero vector without one.
    VZ_Vector3 GetPinPosition() const;
    // True on a practice range; else whether the entity is the current pin's flagstick.
    bool IsCurrentPin(const VZ_Entity* pxPin) const;
    static void SetPinFactory(VZ_PinObject::Factory pfnFactory) { s_pfnPinFactory = pfnFactory; }
    static VZ_PinObject::Factory GetPinFactory() { return s_pfnPinFactory; }
    // The current pin taken out of the cup or put back: its flagstick hidden or shown, its
    // collision body switched off or on. Nothing on a practice range or without a current
    // pin's flagstick.
    void EnablePinBody();
    void DisablePinBody();
    // True on a practice range and without a current flagstick; else whether it is shown.
    bool IsPinShown() const;
    // Takes the pin out or puts it back, unless the round's current ball lies on this hole's
    // green (the round answers bBallOnGreen: the pin's state is then the round's to decide).
    void ToggleFlagstick(bool bBallOnGreen);

    // --- File -------------------------------------------------------------------------------------
    // HOL2 and the nested container. Returns false when the stream refused a byte.
    bool Write(VZ_FileStream* pxStream) const;
    // Reads what Write wrote; tee boxes and the green are found in the registry, fly-by keys
    // too. Every nested section must lie inside [position, dwEnd). False on damage.
    bool Read(VZ_FileStream* pxStream, VZ_EntityRegistry* pxRegistry, DWORD dwEnd);

    VZ_Line* m_pxGreen = nullptr;
    std::vector<TeeRecord> m_xTees;
    std::vector<PinRecord> m_xPins;
    PinDescPayload m_xPinDesc = VZ_PinDesc_SaveData::Defaults();
    FlagDescPayload m_xFlagDesc = VZ_FlagDesc_SaveData::Defaults();
    VZ_FlyByList m_xFlyBys;
    std::vector<ShotMarkerRecord> m_xShotMarkers;
    WCHAR m_acName[128] = {};
    WCHAR m_acDescription[256] = {};
    INT m_iCurrentPin = -1;
    INT m_iNumber = -1;
    INT m_iPar = -1;
    INT m_iPracticeKind = 0;

private:
    VZ_Entity* CurrentPinEntity() const;
    void SetPinIn(bool bIn);
    std::vector<VZ_Vector3> GuideLinePoints() const;

    // Built lazily by the queries that need it.
    mutable std::unique_ptr<VZ_Hybrid> m_pxGuideLine;
    mutable std::vector<VZ_Vector3> m_xGuideLinePoints;
    mutable float m_fGuideLength = 0.0f;
    mutable VZ_Vector3 m_vGuideMidpoint{0.0f, 0.0f, 0.0f};

    static inline VZ_PinObject::Factory s_pfnPinFactory = nullptr;
};
}  // namespace VZR
