// The flight path the golf ball records for its trail, as the trail renderer reads it, and what
// the renderer needs of the ball that owns the trails: eight records, 7 the current shot's and
// 0 to 6 the previous shots', older ones fainter. Main thread.
#pragma once

#include "VZTypes.h"

namespace VZR {

struct VZ_BallTrailRecord {
    static constexpr int kMaxPoints = 1500;

    float afPoints[kMaxPoints][3];  // x, y, z in flight order
    INT iCount = 0;                 // valid points, 0 to 1500
    float afColourA[4];             // red, green, blue, (alpha unused) of ring vertex 0
    float afColourB[4];             // of ring vertex 1
    float afColourC[4];             // of ring vertex 2
    float fAlpha = 1.0f;            // the alpha of all three ring vertices
};

class VZ_BallTrailOwner {
public:
    static constexpr int kTrailCount = 8;
    static constexpr int kCurrentTrail = 7;

    virtual ~VZ_BallTrailOwner() = default;
    virtual const VZ_BallTrailRecord& GetTrail(int index) const = 0;
};

}  // namespace VZR
