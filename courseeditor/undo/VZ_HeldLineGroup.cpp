#include "courseeditor/undo/VZ_HeldLineGroup.h"

#include <algorithm>
#include <utility>

#include "course/VZ_BaseWorld.h"
#include "course/VZ_Course2.h"
#include "course/VZ_FlyByPath.h"
#include "course/VZ_Hole.h"
#include "features/VZ_Line.h"
#include "foundation/VZ_EntityDestroyCallbacks.h"
#include "foundation/VZ_EntityRegistry.h"

namespace VZR {
VZ_HeldLineGroup::~VZ_HeldLineGroup()
{
    // Links between held lines are cut by their destructors, so any order is safe.
    for (Element& xElement : m_xElements) delete xElement.m_pxLine;
}

std::vector<VZ_HeldLineGroup::HeldPath> VZ_HeldLineGroup::TakePaths(VZ_BaseWorld& xWorld, const VZ_Line* pxLine)
{
    std::vector<HeldPath> xHeld;
    auto* pxCourse = dynamic_cast<VZ_Course2*>(&xWorld);
    if (!pxCourse) return xHeld;
    auto Take = [&](VZ_FlyByList& xList, bool bCourse, INT iHole) {
        for (size_t i = xList.size(); i-- > 0;) {
            if (xList[i]->m_pxKey != pxLine) continue;
            xHeld.push_back({bCourse, iHole, i, std::move(xList[i])});
            xList.erase(xList.begin() + static_cast<std::ptrdiff_t>(i));
        }
    };
    Take(pxCourse->m_xFlyBys, true, 0);
    for (const auto& pxHole : pxCourse->GetHoles()) Take(pxHole->m_xFlyBys, false, pxHole->m_iNumber);
    return xHeld;
}

void VZ_HeldLineGroup::PutBackPaths(VZ_BaseWorld& xWorld, std::vector<HeldPath>& xPaths)
{
    auto* pxCourse = dynamic_cast<VZ_Course2*>(&xWorld);
    // Taken from the back of each list, so put back in reverse each lands at its old index.
    for (auto it = xPaths.rbegin(); pxCourse && it != xPaths.rend(); ++it) {
        VZ_Hole* pxHole = it->bCourse ? nullptr : pxCourse->FindHole(it->iHole);
        if (!it->bCourse && !pxHole) continue;  // the hole went since: its paths went with it
        VZ_FlyByList& xList = pxHole ? pxHole->m_xFlyBys : pxCourse->m_xFlyBys;
        xList.insert(xList.begin() + static_cast<std::ptrdiff_t>(std::min(it->uIndex, xList.size())),
                     std::move(it->pxPath));
    }
    xPaths.clear();
}

std::vector<VZ_Line*> VZ_HeldLineGroup::CollectGroup(VZ_Line* pxLine)
{
    std::vector<VZ_Line*> xGroup;
    for (VZ_Line* pxElement = pxLine; pxElement; pxElement = pxElement->GetBorderLine()) {
        if (std::find(xGroup.begin(), xGroup.end(), pxElement) != xGroup.end()) break;  // a damaged ring
        xGroup.push_back(pxElement);
        if (VZ_Line* pxBlend = pxElement->GetBlendLine()) xGroup.push_back(pxBlend);
    }
    return xGroup;
}

void VZ_HeldLineGroup::Take(VZ_BaseWorld& xWorld, VZ_Line* pxLine)
{
    if (!pxLine || IsHolding()) return;
    m_xBorderSource = VZ_UniqueID::GetNull();
    m_xBlendSource = VZ_UniqueID::GetNull();
    if (pxLine->GetBorderSource()) {
        m_xBorderSource = pxLine->GetBorderSource()->GetID();
        pxLine->AttachBorderSource(nullptr);
    }
    if (pxLine->GetBlendSource()) {
        m_xBlendSource = pxLine->GetBlendSource()->GetID();
        pxLine->AttachBlendSource(nullptr);
    }
    for (VZ_Line* pxElement : CollectGroup(pxLine)) {
        Element xElement;
        xElement.m_pxLine = pxElement;
        const std::vector<VZ_Line*>& xLines = xWorld.GetLines();
        xElement.m_bWasFirst = !xLines.empty() && xLines.front() == pxElement;
        if (VZ_Line* pxPrevious = xWorld.PreviousEntity(pxElement)) xElement.m_xPrevious = pxPrevious->GetID();
        else xElement.m_xPrevious = VZ_UniqueID::GetNull();
        // Before the course drops the paths the line keys.
        xElement.m_xPaths = TakePaths(xWorld, pxElement);
        xWorld.RemoveEntity(pxElement);
        // Out of the registry too, so a course reset cannot delete what this group owns; the
        // line keeps its registry pointer to be filed again.
        if (VZ_EntityRegistry* pxRegistry = pxElement->GetRegistry()) pxRegistry->Remove(pxElement);
        m_xElements.push_back(std::move(xElement));
    }
    // The editor's states forget what left the course.
    for (const Element& xElement : m_xElements) NotifyEntityDestroyed(xElement.m_pxLine);
}

void VZ_HeldLineGroup::Restore(VZ_BaseWorld& xWorld)
{
    if (!IsHolding()) return;
    // Backwards: each element's predecessor is back before the element is placed after it.
    for (auto it = m_xElements.rbegin(); it != m_xElements.rend(); ++it) {
        VZ_Line* pxLine = it->m_pxLine;
        if (VZ_EntityRegistry* pxRegistry = pxLine->GetRegistry()) {
            pxRegistry->Add(pxLine);
            pxRegistry->FileByType(pxLine);
        }
        xWorld.AddEntity(pxLine);
        if (it->m_bWasFirst) {
            VZ_Line* pxFront = xWorld.GetLines().front();
            if (pxFront != pxLine) xWorld.MoveEntityBefore(pxLine, pxFront);
        } else if (!it->m_xPrevious.IsNull()) {
            if (VZ_Line* pxPrevious = xWorld.FindEntityByID(it->m_xPrevious))
                xWorld.MoveEntityAfter(pxLine, pxPrevious);
        }
        PutBackPaths(xWorld, it->m_xPaths);
    }
    VZ_Line* pxFirst = m_xElements.front().m_pxLine;
    if (!m_xBorderSource.IsNull())
        if (VZ_Line* pxSource = xWorld.FindEntityByID(m_xBorderSource)) pxFirst->AttachBorderSource(pxSource);
    if (!m_xBlendSource.IsNull())
        if (VZ_Line* pxSource = xWorld.FindEntityByID(m_xBlendSource)) pxFirst->AttachBlendSource(pxSource);
    m_xElements.clear();
}
}  // namespace VZR
