// The entity reading of VZ_DXF_Document: which class reads which record, and the groups every
// entity shares.
#include "editor/dxf/VZ_DXF_Document.h"
#include "editor/dxf/VZ_DXF_DrawEntity_3DFace.h"
#include "editor/dxf/VZ_DXF_DrawEntity_Arc.h"
#include "editor/dxf/VZ_DXF_DrawEntity_Circle.h"
#include "editor/dxf/VZ_DXF_DrawEntity_Ellipse.h"
#include "editor/dxf/VZ_DXF_DrawEntity_Hatch.h"
#include "editor/dxf/VZ_DXF_DrawEntity_Insert.h"
#include "editor/dxf/VZ_DXF_DrawEntity_LWPolyLine.h"
#include "editor/dxf/VZ_DXF_DrawEntity_Leader.h"
#include "editor/dxf/VZ_DXF_DrawEntity_Line.h"
#include "editor/dxf/VZ_DXF_DrawEntity_MText.h"
#include "editor/dxf/VZ_DXF_DrawEntity_PolyLine.h"
#include "editor/dxf/VZ_DXF_DrawEntity_Point.h"
#include "editor/dxf/VZ_DXF_DrawEntity_RText.h"
#include "editor/dxf/VZ_DXF_DrawEntity_Solid.h"
#include "editor/dxf/VZ_DXF_DrawEntity_Spline.h"
#include "editor/dxf/VZ_DXF_DrawEntity_Text.h"
#include "editor/dxf/VZ_DXF_Group.h"
#include "editor/dxf/VZ_DXF_GroupReader.h"

namespace VZR {

namespace {

// One instance per entity class, all with the same signature, so that the table below can hold
// them as plain function pointers.
template <class T> std::unique_ptr<VZ_DXF_BaseDrawingEntity> Make(const VZ_DXF_Document& document)
{
    return std::make_unique<T>(document);
}

// Pairs a record keyword with the function that makes its reader. Several keywords may share one
// class, as TEXT, ATTDEF and ATTRIB do.
struct EntityKind {
    const char* keyword;
    std::unique_ptr<VZ_DXF_BaseDrawingEntity> (*make)(const VZ_DXF_Document&);
};

// In the order the keywords are tried.
constexpr EntityKind kEntityKinds[] = {
    {"LINE", Make<VZ_DXF_DrawEntity_Line>},
    {"ARC", Make<VZ_DXF_DrawEntity_Arc>},
    {"CIRCLE", Make<VZ_DXF_DrawEntity_Circle>},
    {"POINT", Make<VZ_DXF_DrawEntity_Point>},
    {"LWPOLYLINE", Make<VZ_DXF_DrawEntity_LWPolyLine>},
    {"SOLID", Make<VZ_DXF_DrawEntity_Solid>},
    {"INSERT", Make<VZ_DXF_DrawEntity_Insert>},
    {"TEXT", Make<VZ_DXF_DrawEntity_Text>},
    {"ATTDEF", Make<VZ_DXF_DrawEntity_Text>},
    {"ATTRIB", Make<VZ_DXF_DrawEntity_Text>},
    {"POLYLINE", Make<VZ_DXF_DrawEntity_PolyLine>},
    {"MTEXT", Make<VZ_DXF_DrawEntity_MText>},
    {"SPLINE", Make<VZ_DXF_DrawEntity_Spline>},
    {"RTEXT", Make<VZ_DXF_DrawEntity_RText>},
    {"HATCH", Make<VZ_DXF_DrawEntity_Hatch>},
    {"ELLIPSE", Make<VZ_DXF_DrawEntity_Ellipse>},
    {"LEADER", Make<VZ_DXF_DrawEntity_Leader>},
    {"3DFACE", Make<VZ_DXF_DrawEntity_3DFace>},
};

// The layer an entity of a kind lands on when its own layer is not found (a drawing without
// tables has these among its default layers).
const char* DefaultLayerName(int type)
{
    switch (type) {
    case VZ_DXF_BaseDrawingEntity::kLine:
        return "LineLayer";
    case VZ_DXF_BaseDrawingEntity::kPoint:
        return "PointLayer";
    case VZ_DXF_BaseDrawingEntity::kLWPolyLine:
        return "LWPolyLineLayer";
    case VZ_DXF_BaseDrawingEntity::kText:
        return "TextLayer";
    case VZ_DXF_BaseDrawingEntity::kPolyLine:
        return "PolyLineLayer";
    case VZ_DXF_BaseDrawingEntity::kSpline:
        return "SplineLayer";
    // Kinds without a case of their own, arcs, circles and INSERTs among them, share this one
    // layer.
    default:
        return "DefaultLayer";
    }
}

}  // namespace

// Expects the code 0 group that names the record, already read. The first matching row makes the
// entity, and ReadEntityGroups fills it. A keyword that is not in the table gives null with
// nothing more taken from the reader; ReadEntities then passes over that record's groups up to the
// next code 0.
std::unique_ptr<VZ_DXF_BaseDrawingEntity> VZ_DXF_Document::ReadEntity(VZ_DXF_GroupReader& reader,
                                                                      const VZ_DXF_Group& group)
{
    for (const EntityKind& kind : kEntityKinds) {
        if (!group.Is(kind.keyword)) continue;
        std::unique_ptr<VZ_DXF_BaseDrawingEntity> entity = kind.make(*this);
        ReadEntityGroups(reader, *entity);
        return entity;
    }
    return nullptr;
}

// Reads up to the next code 0 group or the end of the file. Shared groups are tried first and the
// rest go to the entity's own class, so VReadGroup is not called for codes such as 8 or 62 that
// ReadCommonEntityGroup claims.
void VZ_DXF_Document::ReadEntityGroups(VZ_DXF_GroupReader& reader, VZ_DXF_BaseDrawingEntity& entity)
{
    VZ_DXF_Group group;
    while (reader.Read(group)) {
        if (group.m_iCode == 0) {
            // This group already belongs to the next record and has been taken from the reader, so
            // the entity gets both it and the reader to deal with what follows.
            entity.VReadFollowing(group, reader);
            break;
        }
        if (!ReadCommonEntityGroup(group, entity)) entity.VReadGroup(group, reader);
    }
    // Runs after the last group, also when the file ended within the entity, since a class may
    // need its complete data here: a 3DFACE compares its corners to tell three from four.
    entity.VFinishReading();
    // Covers an entity that had no group 8 at all. The pointer can still be null when the default
    // layer is not there either, so users of m_pLayer must allow for that.
    if (!entity.m_bLayerRead) entity.m_pLayer = FindLayer(DXFNameKey(DefaultLayerName(entity.m_iType)));
}

bool VZ_DXF_Document::ReadCommonEntityGroup(const VZ_DXF_Group& group, VZ_DXF_BaseDrawingEntity& entity)
{
    const char* v = group.m_szValue;
    switch (group.m_iCode) {
    case 5:
        entity.m_dwHandle = DXFToHex(v);
        return true;
    case 8:
        // Set even when the named layer is unknown, because the fallback is tried right here and
        // ReadEntityGroups need not repeat it.
        entity.m_bLayerRead = true;
        entity.m_pLayer = FindLayer(DXFNameKey(v));
        if (!entity.m_pLayer) entity.m_pLayer = FindLayer(DXFNameKey(DefaultLayerName(entity.m_iType)));
        return true;
    case 48:
        entity.m_fLineTypeScale = DXFToFloat(v);
        return true;
    case 60:
        entity.m_iVisibility = DXFToInt(v);
        return true;
    case 67:
        entity.m_iPaperSpace = DXFToInt(v);
        return true;
    // Returning true keeps these codes away from the entity's own VReadGroup, which would
    // otherwise be offered them.
    case 330:
    case 6:
    case 62:
    case 370:
    case 410:
        return true;  // accepted, not kept
    default:
        return false;
    }
}

}  // namespace VZR
