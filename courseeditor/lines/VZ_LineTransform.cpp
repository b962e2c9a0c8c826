/*
 * Turns or scales a line live while a requester is open. LineTransformTarget finds the line to act
 * on; each Step then applies only the difference between the new value and what the line already
 * has, and Finish either makes one undo action of the total or applies the inverse.
 */
#include "courseeditor/lines/VZ_LineTransform.h"

#include "features/VZ_Hybrid.h"
#include "features/VZ_Line.h"
#include "courseeditor/undo/UndoActionsLine.h"
#include "foundation/VZ_Maths.h"

namespace VZR {
namespace {
}  // namespace

// Follows the border source first, else the blend source, until a line has neither, so a blend of
// a border of a spline leads to the spline.
VZ_Hybrid* LineTransformTarget(VZ_Entity* pxEntity)
{
    if (!pxEntity || !VZ_Line::IsLineType(pxEntity->GetType())) return nullptr;
    auto* pxLine = static_cast<VZ_Line*>(pxEntity);
    for (int i = 0; i < 64; ++i) {  // a chain of borders and blends; bounded against a loop
        VZ_Line* pxSource = pxLine->GetBorderSource() ? pxLine->GetBorderSource() : pxLine->GetBlendSource();
        if (!pxSource) break;
        pxLine = pxSource;
    }
    const int iType = pxLine->GetType();
    if (iType != VZ_ENTITY_TYPE_HYBRID && iType != VZ_ENTITY_TYPE_OVERLAY && iType != VZ_ENTITY_TYPE_WATER_LINE)
        return nullptr;
    return dynamic_cast<VZ_Hybrid*>(pxLine);
}

// The line is rebuilt before its dependents are told, so that they follow its new shape.
void VZ_LiveLineTransform::Apply(float fAmount)
{
    if (m_eKind == kRotate) m_xLine.RotateAboutCentroid(fAmount);
    else m_xLine.ScaleAboutCentroid(fAmount);
    m_xLine.Rebuild(0);
    m_xLine.NotifyDependents(m_eKind == kRotate ? LINE_NOTIFY_TRANSFORMED : LINE_NOTIFY_SCALED, &m_xLine, nullptr);
}

void VZ_LiveLineTransform::Step(float fValue)
{
    if (!m_bStarted) {
        m_fApplied = m_eKind == kRotate ? 0.0f : 1.0f;
        m_bStarted = true;
    }
    const float v = m_eKind == kRotate ? fValue * VZ_PI / 180.0f : fValue;
    // A factor of zero or less is ignored: it would flatten the line, and the next step divides by
    // the factor applied.
    if (v == m_fApplied || (m_eKind == kScale && !(v > 0.0f))) return;
    // Going from 10 to 20 degrees turns by minus 10 more (in radians); going from factor 2 to 3
    // scales by 1.5.
    Apply(m_eKind == kRotate ? m_fApplied - v : v / m_fApplied);
    m_fApplied = v;
}

UndoAction* VZ_LiveLineTransform::Finish(bool bOk)
{
    if (!m_bStarted) return nullptr;
    const float fStart = m_eKind == kRotate ? 0.0f : 1.0f;
    if (m_fApplied == fStart) return nullptr;
    if (bOk)
        return m_eKind == kRotate ? static_cast<UndoAction*>(new UndoActionRotateLine(&m_xLine, m_fApplied))
                                  : static_cast<UndoAction*>(new UndoActionScaleLine(&m_xLine, m_fApplied));
    // The steps add up to a turn of minus m_fApplied, so turning by plus m_fApplied undoes them; a
    // scale is undone by its reciprocal.
    Apply(m_eKind == kRotate ? m_fApplied : 1.0f / m_fApplied);
    m_fApplied = fStart;
    return nullptr;
}
}  // namespace VZR
