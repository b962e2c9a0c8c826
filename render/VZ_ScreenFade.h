// VZ_ScreenFade: a timed full-screen colour fade, used by the front end between screens. It
// queues one quad over the whole back buffer in layer 0 each frame while it runs: fading out,
// the colour grows from clear to opaque; fading in, it shrinks back. Times come from the
// performance counter (VZ_GameClock). Plain value; main thread.
#pragma once

#include "VZTypes.h"

namespace VZR {

class VZ_ScreenFade {
public:
    enum State { kIdle = 0, kFadingIn = 1, kFadingOut = 2 };

    VZ_ScreenFade() = default;

    // Black; replaces a running fade.
    void Start(bool fadeOut, float duration);
    // Start with the given counter reading as its start stamp.
    void StartAt(bool fadeOut, float duration, INT64 counterNow);
    // Once a frame: the elapsed time, clamped to the duration; idle at the first update after
    // the duration has been reached.
    void Update();
    void UpdateAt(INT64 counterNow);
    // 1 when the fade quad was queued, 0 when idle.
    int Render();

    int GetState() const { return m_iState; }
    float GetElapsed() const { return m_fElapsed; }
    float GetDuration() const { return m_fDuration; }
    INT64 GetStart() const { return m_iStart; }
    // The alpha the next Render gives the quad, 0 to 255.
    DWORD GetAlpha() const;

private:
    int m_iState = kIdle;
    float m_fElapsed = 0.0f;
    float m_fDuration = 0.0f;
    DWORD m_dwColour = 0;
    INT64 m_iStart = 0;
};

}  // namespace VZR
