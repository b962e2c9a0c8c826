/*
 * Sleeps before each player step and checks for a stop request on waking, so a stop during the
 * sleep skips that step.
 */
#include "foundation/VZ_MP3ControlThread.h"

#include "foundation/VZ_MusicPlayer.h"
#include "platform/VZPlatformThread.h"

namespace VZR {

VZ_MP3ControlThread::VZ_MP3ControlThread(VZ_MusicPlayer& player) : m_rPlayer(player) {}

VZ_MP3ControlThread::~VZ_MP3ControlThread()
{
    Stop();
}

int VZ_MP3ControlThread::VStep()
{
    Platform::SleepMilliseconds(kStepMilliseconds);
    if (!IsStopRequested()) m_rPlayer.ControlStep();
    return 1;
}

}  // namespace VZR
