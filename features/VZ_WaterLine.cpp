/*
 * Builds, loads, saves and draws a closed water outline that carries its own fill colour. Save
 * writes a fixed-size record and then the control points, and Load reads them back in that same
 * order. Both constructors set the same role and entity type after the base constructor has run,
 * so a loaded line and a newly drawn one are treated alike.
 */
#include "features/VZ_WaterLine.h"

#include "features/VZ_Hybrid_SaveData2.h"
#include "features/VZ_WaterLine_SaveData.h"
#include "foundation/VZ_FileStream.h"
#include "foundation/VZ_Language.h"
#include "foundation/VZ_Log.h"

namespace VZR {
VZ_WaterLine::VZ_WaterLine(VZ_EntityRegistry* pxRegistry) : VZ_Hybrid(pxRegistry)
{
    SetType(VZ_ENTITY_TYPE_WATER_LINE);
    m_iRole = LINE_ROLE_DERIVED_SHAPE;
}

VZ_WaterLine::VZ_WaterLine(VZ_EntityRegistry* pxRegistry, const VZ_Line& xSource, const VZ_HybridParams& xParams)
    : VZ_Hybrid(pxRegistry, xSource, xParams)
{
    m_iRole = LINE_ROLE_DERIVED_SHAPE;
    SetType(VZ_ENTITY_TYPE_WATER_LINE);
}

VZ_WaterLine* VZ_WaterLine::Load(VZ_FileStream* pxStream, VZ_EntityRegistry* pxRegistry, DWORD dwEnd)
{
    VZ_WaterLine_SaveData xRecord;
    if (!xRecord.Read(pxStream)) {
        LogMessage(u"Water line record refused (bad WTRL header or record cut short)\n");
        return nullptr;
    }
    const VZ_WaterLine_SaveData::Payload& d = xRecord.m_xData;
    // The count comes from the file, so it is checked against the space before dwEnd while no line
    // has been allocated yet.
    if (!StoredPointsFit(pxStream, d.uControlPointCount, dwEnd)) {
        LogMessage(u"Water line record refused: %u control points do not fit its section\n", d.uControlPointCount);
        return nullptr;
    }
    VZ_WaterLine* pxWater = new VZ_WaterLine(pxRegistry);
    pxWater->GetID() = d.xID;
    // The record has no closed, filled or editing flags, so every loaded line gets the same values
    // here.
    pxWater->m_iClosed = 1;
    pxWater->m_iFilled = 1;
    pxWater->m_iCanAddRemove = 1;
    pxWater->m_iCanMove = 1;
    pxWater->m_uSegmentSteps = d.uSegmentSteps;
    pxWater->m_iDropNearSamples = 1;
    pxWater->m_dwWaterColour = d.dwColour;
    if (!pxWater->ReadControlPoints(pxStream, d.uControlPointCount)) {
        LogMessage(u"Water line record refused: control points cut short\n");
        delete pxWater;
        return nullptr;
    }
    return pxWater;
}

INT VZ_WaterLine::Save(VZ_FileStream* pxStream)
{
    VZ_WaterLine_SaveData xRecord;
    xRecord.m_xData.uControlPointCount = m_uControlPointCount;
    xRecord.m_xData.uSegmentSteps = m_uSegmentSteps;
    xRecord.m_xData.iReserved = 0;
    xRecord.m_xData.xID = GetID();
    xRecord.m_xData.dwColour = m_dwWaterColour;
    // If the record fails to write, the points are skipped. A result of 0 can leave a partial
    // record in the stream.
    if (!xRecord.Write(pxStream) || !WriteControlPoints(pxStream)) return 0;
    return 1;
}

const WCHAR* VZ_WaterLine::GetDescription()
{
    return GetUIString(116);
}

void VZ_WaterLine::RenderArea(DWORD dwFlags, DWORD)
{
    VZ_InteractiveLine::RenderArea(dwFlags | LINE_DRAW_FILL_COLOUR, m_dwWaterColour);
}
}  // namespace VZR
