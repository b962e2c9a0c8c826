// VZ_MP3ControlThread: the music player's control thread, a step every 100 ms (it sleeps
// first) that advances the fades, loops and ends of the player's tracks. It never ends by
// itself; the player stops it.
//
// Owner: the music player (a member). Started and stopped from the main thread.
#pragma once

#include "foundation/VZ_ThreadBase.h"

namespace VZR {

class VZ_MusicPlayer;

class VZ_MP3ControlThread : public VZ_ThreadBase {
public:
    static constexpr DWORD kStepMilliseconds = 100;

    explicit VZ_MP3ControlThread(VZ_MusicPlayer& player);
    ~VZ_MP3ControlThread() override;

protected:
    int VStep() override;

private:
    VZ_MusicPlayer& m_rPlayer;
};

}  // namespace VZR
