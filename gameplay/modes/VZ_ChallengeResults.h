// The challenges' results: each golfer's best result on each hole, nearest the pin (the
// distance to the pin, 0 when holed) or longest drive (the drive's length), and the marker that
// stands where the best ball came to rest. Each challenge play state owns one list and one
// marker; the challenge modes store into the list and reset the marker. Main thread.
#pragma once

#include <list>

#include "foundation/VZ_Vector3.h"
#include "render/VZ_Obj2D.h"

namespace VZR {
class VZ_ChallengeData;
class VZ_Golfer;
class Zorvik2GameModeController;

struct VZ_ChallengeResult {
    int Hole = 0;                       // the hole's number
    const VZ_Golfer* Golfer = nullptr;  // borrowed from the set-up
    VZ_Vector3 Position{};              // where the ball came to rest
    float Distance = 0.0f;              // metres
};

using VZ_ChallengeResultList = std::list<VZ_ChallengeResult>;

VZ_ChallengeResult* FindChallengeResult(VZ_ChallengeResultList& xList, int iHole, const VZ_Golfer* pxGolfer);
// Overwrites the entry of the same hole and golfer, or appends a copy.
void StoreChallengeResult(const VZ_ChallengeResult& xEntry, VZ_ChallengeResultList& xList);
void ClearChallengeResults(VZ_ChallengeResultList& xList);

// A camera-facing picture where the current golfer's best ball on the current hole lies,
// growing with distance so that it reads from the tee. Not drawn while the golfer has no
// result on the hole. Owner: its challenge play state. Units: metres.
class VZ_ChallengeMarker : public VZ_Obj2D {
public:
    static constexpr DWORD kMarkerFlags = 0x28;
    static constexpr float kNearScale = 0.5f;
    static constexpr float kFarScale = 4.0f;
    static constexpr float kNear = 10.0f;
    static constexpr float kFar = 200.0f;

    // What the marker reads: the challenge kind, the two states' lists (kind 0 nearest the
    // pin, 1 longest drive) and the round's current golfer and hole.
    struct Source {
        const VZ_ChallengeData* pxData = nullptr;
        const VZ_ChallengeResultList* apxLists[2] = {};
        const Zorvik2GameModeController* pxController = nullptr;
    };

    // At the origin with the texture (one reference taken over from the caller).
    VZ_ChallengeMarker(VZ_EntityRegistry* pxRegistry, VZ_Texture* pxTexture);

    void SetSource(const Source& xSource) { m_xSource = xSource; }
    // The marker reads its list again at the next update.
    void Forget();
    // Follows the golfer's result on the hole from the list of the challenge kind.
    void Refresh(const VZ_Golfer* pxGolfer, int iHole);
    bool IsShown() const { return m_pxGolfer != nullptr; }
    const VZ_Golfer* GetGolfer() const { return m_pxGolfer; }
    int GetHole() const { return m_iHole; }
    // The scale at a viewing distance: 0.5 near, 4.0 far, linear between.
    static float ScaleForDistance(float fDistance);

    void Update() override;
    void Render(DWORD dwFlags) override;

private:
    Source m_xSource;
    const VZ_Golfer* m_pxGolfer = nullptr;
    int m_iHole = 0;
};

}  // namespace VZR
