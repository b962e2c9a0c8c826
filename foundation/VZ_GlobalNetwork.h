// VZ_GlobalNetwork: the presence record the launcher's presence thread reports to the online
// service: what the player is doing. The screens set its presence state (3 in the menus, 2 in
// the network-play set-up); the thread reads it.
//
// One program-wide instance (TGlobal), a member of the application. The state is read from the
// presence thread and written from the main thread.
#pragma once

#include <atomic>

#include "foundation/TGlobal.h"

namespace VZR {

class VZ_GlobalNetwork : public TGlobal<VZ_GlobalNetwork> {
public:
    enum Presence : int { kPresenceNone = 0, kPresenceNetworkPlay = 2, kPresenceInMenus = 3 };

    void SetPresenceState(int state) { m_iPresenceState.store(state); }
    int GetPresenceState() const { return m_iPresenceState.load(); }

private:
    std::atomic<int> m_iPresenceState{kPresenceNone};
};

}  // namespace VZR
