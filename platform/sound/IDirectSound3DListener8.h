// The one 3D listener of a DirectSound device, reached through the primary buffer: where the
// listener is, how it moves and faces, and the distance, roll-off and Doppler factors that
// every 3D buffer follows.
//
// Vectors are left-handed (front and top need not be unit length, only not parallel). Values
// apply at once whatever the apply flag says. Any thread.
#pragma once

#include "platform/d3d9/IVZUnknown.h"
#include "platform/sound/VZDSoundRecords.h"

class IDirectSound3DListener8 : public IVZUnknown {
public:
    virtual HRESULT GetAllParameters(DS3DLISTENER* pListener) = 0;
    // DSERR_INVALIDPARAM for a record whose size is not 64, a distance factor not above 0, or
    // negative roll-off or Doppler factors.
    virtual HRESULT SetAllParameters(const DS3DLISTENER* pcListener, DWORD dwApply) = 0;

protected:
    ~IDirectSound3DListener8() = default;
};
