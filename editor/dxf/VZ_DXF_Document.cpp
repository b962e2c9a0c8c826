#include "editor/dxf/VZ_DXF_Document.h"

#include "editor/dxf/VZ_DXF_Group.h"
#include "foundation/VZ_Maths.h"

namespace VZR {

namespace {

// The drawing of the import dialog; at most one at a time.
std::unique_ptr<VZ_DXF_Document> g_pCurrentDocument;

const char* const kDefaultLayerNames[VZ_DXF_Document::kDefaultLayerCount] = {
    "DefaultLayer", "TextLayer", "LineLayer", "PointLayer", "LWPolyLineLayer", "PolyLineLayer", "SplineLayer",
};

}  // namespace

VZ_DXF_Document* GetCurrentDXFDocument()
{
    return g_pCurrentDocument.get();
}

void SetCurrentDXFDocument(std::unique_ptr<VZ_DXF_Document> document)
{
    if (g_pCurrentDocument) g_pCurrentDocument->Free();
    g_pCurrentDocument = std::move(document);
}

void FreeDXFDocument()
{
    SetCurrentDXFDocument(nullptr);
}

VZ_DXF_Document::VZ_DXF_Document() = default;

VZ_DXF_Document::~VZ_DXF_Document()
{
    Free();
}

void VZ_DXF_Document::Free()
{
    m_xClasses.clear();
    // Entities go before the blocks their INSERTs borrow.
    m_xEntities.clear();
    m_xBlocksByKey.clear();
    m_xBlocks.clear();
    m_xLayersByKey.clear();
    m_xLayers.clear();
}

void VZ_DXF_Document::CreateDefaultLayers()
{
    m_xLayers.clear();
    m_iLayerCapacity = kDefaultLayerCount;
    for (const char* name : kDefaultLayerNames) {
        auto layer = std::make_unique<VZ_DXF_Layer>();
        CopyDXFText(layer->m_szName, VZ_DXF_Layer::kNameSize, name);
        m_xLayers.push_back(std::move(layer));
    }
}

void VZ_DXF_Document::HashLayerNames()
{
    m_xLayersByKey.clear();
    for (const auto& layer : m_xLayers) {
        layer->m_dwNameKey = DXFNameKey(layer->m_szName);
        m_xLayersByKey.emplace(layer->m_dwNameKey, layer.get());  // the first of a key stays
    }
}

VZ_DXF_Layer* VZ_DXF_Document::FindLayer(DWORD nameKey) const
{
    const auto found = m_xLayersByKey.find(nameKey);
    return found == m_xLayersByKey.end() ? nullptr : found->second;
}

VZ_DXF_Block* VZ_DXF_Document::FindBlock(DWORD nameKey) const
{
    // By key, not by walking the list: INSERTs are looked up as they are read, and a drawing of
    // many blocks would otherwise cost their number squared.
    const auto found = m_xBlocksByKey.find(nameKey);
    return found == m_xBlocksByKey.end() ? nullptr : found->second;
}

VZ_Vector3 VZ_DXF_Document::ToCourse(const VZ_Vector3& p) const
{
    const VZ_Vector3 q = (p - m_vCentre) * m_fUnitFactor;
    return {q.x, q.z, q.y};
}

float VZ_DXF_Document::AngleToRadians(float angle) const
{
    switch (m_iAngleUnit) {
    case 0:
        return angle * (VZ_PI / 180.0f);
    case 1:
        return angle * 4.848e-6f;
    case 2:
        return angle / 100.0f * 90.0f * (VZ_PI / 180.0f);
    default:
        return angle;
    }
}

}  // namespace VZR
