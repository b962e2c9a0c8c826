// Turning and scaling a line from the Surface popup, live while its number requester is open:
// a border turns through the line it follows (the whole group moves); only splines, overlays
// and water outlines turn. The line turns by minus the requester's angle (degrees); the scale
// goes about the centroid. OK leaves one undo step unless nothing changed; Cancel puts the line
// back. Main thread only.
#pragma once

namespace VZR {
class UndoAction;
class VZ_Entity;
class VZ_Hybrid;

// The line a transform of the entity acts on (up its source links), null when it is none that
// turns.
VZ_Hybrid* LineTransformTarget(VZ_Entity* pxEntity);

class VZ_LiveLineTransform {
public:
    enum Kind { kRotate, kScale };
    VZ_LiveLineTransform(VZ_Hybrid& xLine, Kind eKind) : m_xLine(xLine), m_eKind(eKind) {}
    // One frame of the requester: its value (degrees, or the factor).
    void Step(float fValue);
    // The undo step to push on OK (null when nothing changed); on Cancel, the line put back.
    UndoAction* Finish(bool bOk);

private:
    void Apply(float fAmount);  // turn by an angle or scale by a factor, rebuild, notify
    VZ_Hybrid& m_xLine;
    Kind m_eKind;
    float m_fApplied = -1.0f;  // set on the first step: 0 rad or factor 1
    bool m_bStarted = false;
};
}  // namespace VZR
