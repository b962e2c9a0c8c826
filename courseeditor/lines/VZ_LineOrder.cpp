/*
 * Reorders the course's lines through the world's MoveEntityBefore and MoveEntityAfter. The move
 * functions place the line itself first and then draw its borders and blends in beneath it, since
 * those are positioned relative to the line. The add functions create a border or blend, put it in
 * the course and move it to its place below its source.
 */
#include "courseeditor/lines/VZ_LineOrder.h"

#include "course/VZ_BaseWorld.h"
#include "features/VZ_BlendLine.h"
#include "features/VZ_Border.h"
#include "features/VZ_Line.h"

namespace VZR {

// The line's own blend goes first because the first border is placed against it. For a line B with
// blend Bx, border B1 and that border's blend B1x, the steps give Bx B, then B1 Bx B, then B1x B1
// Bx B, wherever the three were before.
void KeepLineGroupTogether(VZ_BaseWorld& xWorld, VZ_Line& xLine)
{
    if (VZ_Line* pxBlend = xLine.GetBlendLine()) xWorld.MoveEntityBefore(pxBlend, &xLine);
    // Each border goes below the element it follows (below that element's blend when it has one).
    for (VZ_Line* pxCurrent = &xLine; VZ_Line* pxBorder = pxCurrent->GetBorderLine(); pxCurrent = pxBorder) {
        xWorld.MoveEntityBefore(pxBorder, pxCurrent->GetBlendLine() ? pxCurrent->GetBlendLine() : pxCurrent);
        if (VZ_Line* pxBlend = pxBorder->GetBlendLine()) xWorld.MoveEntityBefore(pxBlend, pxBorder);
    }
}

bool BringLineToTop(VZ_BaseWorld& xWorld, VZ_Line& xLine)
{
    const auto& xLines = xWorld.GetLines();
    if (xLines.empty() || xLines.back() == &xLine) return false;
    xWorld.MoveEntityAfter(&xLine, xLines.back());
    KeepLineGroupTogether(xWorld, xLine);
    return true;
}

bool SendLineToBottom(VZ_BaseWorld& xWorld, VZ_Line& xLine)
{
    const auto& xLines = xWorld.GetLines();
    // The front line is the boundary, so the lowest place for another line is just after it.
    if (xLines.empty() || xLines.front() == &xLine) return false;
    xWorld.MoveEntityAfter(&xLine, xLines.front());
    KeepLineGroupTogether(xWorld, xLine);
    return true;
}

bool MoveLineAbove(VZ_BaseWorld& xWorld, VZ_Line& xLine, VZ_Line& xPicked)
{
    if (&xPicked == &xLine) return false;
    xWorld.MoveEntityAfter(&xLine, &xPicked);
    KeepLineGroupTogether(xWorld, xLine);
    return true;
}

bool MoveLineBelow(VZ_BaseWorld& xWorld, VZ_Line& xLine, VZ_Line& xPicked)
{
    if (&xPicked == &xLine) return false;
    // The picked line's blend lies directly under it, so going below the blend keeps that pair
    // unsplit.
    VZ_Line* pxAnchor = xPicked.GetBlendLine() ? xPicked.GetBlendLine() : &xPicked;
    xWorld.MoveEntityBefore(&xLine, pxAnchor);
    if (VZ_Line* pxBlend = xLine.GetBlendLine()) xWorld.MoveEntityBefore(pxBlend, &xLine);
    VZ_Line* pxPrevious = xLine.GetBlendLine() ? xLine.GetBlendLine() : &xLine;
    for (VZ_Line* pxBorder = xLine.GetBorderLine(); pxBorder; pxBorder = pxBorder->GetBorderLine()) {
        if (VZ_Line* pxBlend = pxBorder->GetBlendLine()) xWorld.MoveEntityBefore(pxBlend, pxAnchor);
        xWorld.MoveEntityBefore(pxBorder, pxPrevious);
        pxPrevious = pxBorder;
    }
    return true;
}

VZ_Line* AddLineBorder(VZ_BaseWorld& xWorld, VZ_Line& xLine)
{
    // Borders form a chain, each one the source of the next; the new one must follow the last
    // link.
    VZ_Line* pxLast = &xLine;
    while (pxLast->GetBorderLine()) pxLast = pxLast->GetBorderLine();
    auto* pxBorder = new VZ_Border(xWorld.GetRegistry(), pxLast, 2.0f);
    xWorld.AddEntity(pxBorder);
    xWorld.MoveEntityBefore(pxBorder, pxLast->GetBlendLine() ? pxLast->GetBlendLine() : pxLast);
    return pxBorder;
}

VZ_Line* AddLineBlend(VZ_BaseWorld& xWorld, VZ_Line& xLine)
{
    if (xLine.GetBlendLine()) return nullptr;
    auto* pxBlend = new VZ_BlendLine(xWorld.GetRegistry(), &xLine, 0.2f);
    xWorld.AddEntity(pxBlend);
    // Directly below the line also means above a border already there: A1 A becomes A1 Ax A.
    xWorld.MoveEntityBefore(pxBlend, &xLine);
    return pxBlend;
}
}  // namespace VZR
