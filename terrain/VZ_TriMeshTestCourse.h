// A course stand-in for the triangle-mesh tests, benchmark and fuzz target: line entities of
// any type with a texture scale and rotation, templates as plain records, and the water
// triangles it was handed. Not used by the game.
#pragma once

#include <map>
#include <memory>
#include <vector>

#include "foundation/VZ_Entity.h"
#include "foundation/VZ_UniqueID.h"
#include "terrain/VZ_TriMeshCourse.h"

namespace VZR::TriMeshTest {
// Answers the mesh's questions about lines and templates from two lists that a test fills first,
// through AddTemplate and AddLine. A line is found by its entity's address or identifier, while a
// template key is simply the address of a Template, so a query is a linear search or a cast.
// Unknown lines get neutral answers, and a missing template falls back to the shared default.
// Water triangles are kept in a list for the test to look at.
struct Template {
    VZ_UniqueID xID;
    VZ_Texture* pxTexture = nullptr;
};

// The entity is held by pointer because its address is the line's identity to the mesh; it has to
// stay put when the vector moves its Line records.
struct Line {
    std::unique_ptr<VZ_Entity> pxEntity;
    float fScale = 1.0f;
    float fRotation = 0.0f;
    Template* pxTemplate = nullptr;
    VZ_Entity* pxBlendSource = nullptr;
    VZ_Texture* pxOwnTexture = nullptr;
};

class Course : public VZ_TriMeshCourse {
public:
    // The default needs an identifier of its own so that a record can name it. FindTemplate does
    // not search for it but returns it when nothing else matches.
    Course() { m_xDefault.xID.Generate(); }
    Template& AddTemplate(VZ_Texture* pxTexture = nullptr)
    {
        m_xTemplates.push_back(std::make_unique<Template>());
        m_xTemplates.back()->xID.Generate();
        m_xTemplates.back()->pxTexture = pxTexture;
        return *m_xTemplates.back();
    }
    // The order of these calls is the line order, so the third line added has order 2. A null
    // template stands for the default.
    VZ_Entity* AddLine(INT iType, Template* pxTemplate, float fScale = 1.0f, float fRotation = 0.0f)
    {
        Line xLine;
        xLine.pxEntity = std::make_unique<VZ_Entity>();
        xLine.pxEntity->SetType(iType);
        xLine.pxTemplate = pxTemplate;
        xLine.fScale = fScale;
        xLine.fRotation = fRotation;
        m_xLines.push_back(std::move(xLine));
        return m_xLines.back().pxEntity.get();
    }
    // The record found is valid until the next AddLine, which may move the vector's contents.
    Line* Find(const VZ_Entity* pxLine)
    {
        for (Line& xLine : m_xLines) {
            if (xLine.pxEntity.get() == pxLine) return &xLine;
        }
        return nullptr;
    }
    const Line* Find(const VZ_Entity* pxLine) const { return const_cast<Course*>(this)->Find(pxLine); }

    void GetLineTexturing(const VZ_Entity* pxLine, float& fScale, float& fRotation) const override
    {
        const Line* pxFound = Find(pxLine);
        fScale = pxFound ? pxFound->fScale : 1.0f;
        fRotation = pxFound ? pxFound->fRotation : 0.0f;
    }
    VZ_Entity* GetBlendSource(const VZ_Entity* pxBlendLine) const override
    {
        const Line* pxFound = Find(pxBlendLine);
        return pxFound ? pxFound->pxBlendSource : nullptr;
    }
    VZ_TemplateKey GetLineTemplate(const VZ_Entity* pxLine) const override
    {
        const Line* pxFound = Find(pxLine);
        return pxFound && pxFound->pxTemplate ? pxFound->pxTemplate : &m_xDefault;
    }
    int GetLineOrder(const VZ_Entity* pxLine) const override
    {
        for (size_t i = 0; i < m_xLines.size(); ++i) {
            if (m_xLines[i].pxEntity.get() == pxLine) return static_cast<int>(i);
        }
        return kNotListed;
    }
    void AddWaterTriangle(const VZ_Entity*, const VZ_Vector3& a, const VZ_Vector3& b, const VZ_Vector3& c) override
    {
        m_xWater.push_back({a, b, c});
    }
    VZ_TemplateKey FindTemplate(const VZ_UniqueID& xID) override
    {
        for (auto& pxTemplate : m_xTemplates) {
            if (pxTemplate->xID == xID) return pxTemplate.get();
        }
        return &m_xDefault;
    }
    // The key must be one that this course gave out, since it is cast back without a check.
    const VZ_UniqueID& GetTemplateID(VZ_TemplateKey pTemplate) const override
    {
        return static_cast<const Template*>(pTemplate)->xID;
    }
    VZ_Entity* FindLine(const VZ_UniqueID& xID) override
    {
        for (Line& xLine : m_xLines) {
            if (xLine.pxEntity->GetID() == xID) return xLine.pxEntity.get();
        }
        return nullptr;
    }
    VZ_Texture* GetTemplateTexture(VZ_TemplateKey pTemplate) override
    {
        return static_cast<const Template*>(pTemplate)->pxTexture;
    }
    VZ_Texture* GetLineTexture(const VZ_Entity* pxLine) override
    {
        const Line* pxFound = Find(pxLine);
        return pxFound ? pxFound->pxOwnTexture : nullptr;
    }

    Template m_xDefault;
    std::vector<std::unique_ptr<Template>> m_xTemplates;
    std::vector<Line> m_xLines;
    std::vector<std::vector<VZ_Vector3>> m_xWater;
};
}  // namespace VZR::TriMeshTest
