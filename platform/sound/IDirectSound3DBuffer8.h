// The 3D side of a DirectSound buffer made with DSBCAPS_CTRL3D: its position, velocity, cone,
// minimum and maximum distances and mode. Gain falls off with distance as DirectSound's
// inverse law (full up to the minimum distance, halving with each doubling beyond, held at the
// maximum); a buffer made with DSBCAPS_MUTE3DATMAXDISTANCE is silent beyond its maximum
// distance.
//
// Units are the game's (metres; the listener's distance factor relates them to sound speed);
// vectors are left-handed. Values apply at once whatever the apply flag says (the game never
// defers). Any thread.
#pragma once

#include "platform/d3d9/IVZUnknown.h"
#include "platform/sound/VZDSoundRecords.h"

class IDirectSound3DBuffer8 : public IVZUnknown {
public:
    virtual HRESULT GetAllParameters(DS3DBUFFER* pDs3dBuffer) = 0;
    // DSERR_INVALIDPARAM for a record whose size is not 64, a negative distance or a
    // maximum below the minimum.
    virtual HRESULT SetAllParameters(const DS3DBUFFER* pcDs3dBuffer, DWORD dwApply) = 0;
    virtual HRESULT GetPosition(D3DVECTOR* pvPosition) = 0;
    virtual HRESULT SetPosition(float x, float y, float z, DWORD dwApply) = 0;
    virtual HRESULT SetMinDistance(float flMinDistance, DWORD dwApply) = 0;
    virtual HRESULT SetMaxDistance(float flMaxDistance, DWORD dwApply) = 0;

protected:
    ~IDirectSound3DBuffer8() = default;
};
