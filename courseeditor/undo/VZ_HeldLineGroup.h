// VZ_HeldLineGroup: a line taken out of the course together with what follows it (its blend
// line, the border that follows it, that border's blend and border, and so on), kept alive so
// that it can be put back exactly where each element stood in the drawing order.
//
// Taking the group cuts the link to the line the first element follows (a border's source or
// a blend's source) and remembers that line's identifier; putting it back links it again when
// that line is still in the course. While held the lines are out of the course's registry as
// well, so nothing draws, picks or saves them and a course reset leaves them to the group.
//
// A fly-by line keys a camera path of the course or of a hole, which the course drops when its
// key leaves; the group takes such paths out of their lists first and puts them back at their
// places with the line.
//
// Owner: the undo action that holds it; deletes the lines and paths it holds. Main thread only.
#pragma once

#include <memory>
#include <vector>

#include "VZTypes.h"
#include "course/VZ_FlyByPath.h"
#include "foundation/VZ_UniqueID.h"

namespace VZR {
class VZ_BaseWorld;
class VZ_Line;

class VZ_HeldLineGroup {
public:
    VZ_HeldLineGroup() = default;
    ~VZ_HeldLineGroup();
    VZ_HeldLineGroup(const VZ_HeldLineGroup&) = delete;
    VZ_HeldLineGroup& operator=(const VZ_HeldLineGroup&) = delete;

    // Takes the line and its followers out of the world's line list; nothing when already
    // holding or for a null line.
    void Take(VZ_BaseWorld& xWorld, VZ_Line* pxLine);
    // Puts every held element back at its old place; nothing when not holding.
    void Restore(VZ_BaseWorld& xWorld);
    bool IsHolding() const { return !m_xElements.empty(); }
    VZ_Line* GetFirst() const { return m_xElements.empty() ? nullptr : m_xElements.front().m_pxLine; }
    size_t GetCount() const { return m_xElements.size(); }

    // The line and its followers in taking order: the line, its blend, its border, the
    // border's blend, and so on.
    static std::vector<VZ_Line*> CollectGroup(VZ_Line* pxLine);

private:
    // A path taken from the course's list (hole 0 with bCourse) or from that hole's.
    struct HeldPath {
        bool bCourse = true;
        INT iHole = 0;
        size_t uIndex = 0;
        std::unique_ptr<VZ_FlyByPath> pxPath;
    };
    struct Element {
        VZ_Line* m_pxLine = nullptr;
        VZ_UniqueID m_xPrevious;  // the line before it in the list when taken; null when none
        bool m_bWasFirst = false;
        std::vector<HeldPath> m_xPaths;
    };
    static std::vector<HeldPath> TakePaths(VZ_BaseWorld& xWorld, const VZ_Line* pxLine);
    static void PutBackPaths(VZ_BaseWorld& xWorld, std::vector<HeldPath>& xPaths);
    std::vector<Element> m_xElements;
    VZ_UniqueID m_xBorderSource;  // the line the first element bordered, or null
    VZ_UniqueID m_xBlendSource;   // the line the first element blended, or null
};
}  // namespace VZR
