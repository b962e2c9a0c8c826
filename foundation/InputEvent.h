// One input event as the mouse queue and the input recording keep it: the window's mouse
// messages queued for the next mouse poll, and the raw mouse and keyboard items that the
// recording thread stamps with the seconds since the recording started.
//
// A plain record; its readers and writers guard it (the mouse queue belongs to the main thread,
// the recorded list to the recording lock).
#pragma once

#include "VZTypes.h"

namespace VZR {

enum InputEventType : INT {
    kInputMouseMove = 0,  // x, y
    kInputLeftDown = 1,   // x, y
    kInputLeftUp = 2,
    kInputMiddleDown = 3,
    kInputMiddleUp = 4,
    kInputRightDown = 5,
    kInputRightUp = 6,
    kInputWheelBackwards = 7,  // the wheel turned with a negative delta
    kInputWheelForwards = 8,
    kInputRecordedButtonDown = 9,  // + 2 b for recorded mouse button b (0 to 7); up is one more
    kInputRecordedMoveX = 25,      // data: the relative amount
    kInputRecordedMoveY = 26,
    kInputRecordedMoveZ = 27,    // the wheel
    kInputRecordedKeyDown = 29,  // + the DirectInput key code
    kInputRecordedKeyUp = 286,   // + the DirectInput key code
    kInputNone = 543,            // no event: readers use it to mean no match
};

struct InputEvent {
    INT iType;
    INT iX;
    INT iY;
    INT iData;
    FLOAT fTime;  // seconds since the recording started; 0 for queued mouse messages
};

}  // namespace VZR
