// The HEADER variables of a DXF drawing: one slot for each of the 209 variables the reader
// knows, found by name without regard to case, and the accumulator of the variable being read.
//
// Each slot has a value kind: an integer, a text (recognised but never stored), a real, a 2-D
// or a 3-D point. Every slot starts at zero, so a variable the drawing lacks reads as 0. Of the
// slots the import uses $EXTMIN and $EXTMAX (the drawing centre), $INSUNITS (the unit factor)
// and $DIMAUNIT (the unit of ARC and INSERT angles).
//
// Owner: the drawing. Thread: main.
#pragma once

#include "VZTypes.h"
#include "foundation/VZ_Vector3.h"

namespace VZR {

class VZ_DXF_Header {
public:
    enum Kind { kInteger = 0, kText = 1, kReal = 2, kPoint2D = 3, kPoint3D = 4 };
    static constexpr int kVariableCount = 209;
    static constexpr int kTextSize = 64;

    // The value being read (groups 10/20/30, 40/50, 62/70/280/370 and the text groups).
    struct Accumulator {
        float x = 0.0f, y = 0.0f, z = 0.0f;
        float real = 0.0f;
        int integer = 0;
        char text[kTextSize] = {};
    };

    Accumulator m_xValue;

    // The slot of a variable name ("$EXTMIN", any case), or -1 for a name that is not listed.
    static int FindSlot(const char* name);
    static Kind GetKind(int slot);
    static const char* GetName(int slot);

    // Copies the accumulator into the named slot by its kind; an unlisted name is dropped.
    void SetVariable(const char* name);
    // Copies the accumulator into a slot by the slot's kind (nothing for a text).
    void StoreValue(int slot, Kind kind);
    void ClearValue() { m_xValue = Accumulator(); }

    // Slot values by name; 0 for an unlisted name or a slot of another kind.
    int GetInteger(const char* name) const;
    float GetReal(const char* name) const;
    // x, y and z (z 0 for a 2-D point).
    VZ_Vector3 GetPoint(const char* name) const;

private:
    struct Slot {
        int integer = 0;
        float v[3] = {0.0f, 0.0f, 0.0f};
    };
    Slot m_axSlots[kVariableCount];
};

}  // namespace VZR
