// What the built-in course builders share: areas through the game's own line classes, named
// surface templates, soft area edges, and trees planted in a fixed sequence.
#pragma once

#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "course/VZ_Course2.h"
#include "course/VZ_GolfTemplateLibrary.h"
#include "features/VZ_BlendLine.h"
#include "features/VZ_Hybrid.h"
#include "features/VZ_Line.h"
#include "features/VZ_PlacedServices.h"
#include "features/VZ_WaterLine.h"
#include "course/VZ_CourseRecords.h"

namespace VZR::CourseBuild {
inline void SetText(WCHAR* pxOut, size_t n, const char16_t* pszText)
{
    size_t i = 0;
    for (; i + 1 < n && pszText[i]; ++i) pxOut[i] = pszText[i];
    for (; i < n; ++i) pxOut[i] = 0;
}

// The settings' texts of a built-in course: its name, the team as author, the description and
// the two tee sets every built-in hole has (back and forward tees).
inline void SetCourseTexts(VZ_Course2& xCourse, const char16_t* pszName, const char16_t* pszDescription)
{
    CourseSettingsPayload& d = xCourse.m_xSettings.m_xData;
    SetText(d.acName, 128, pszName);
    SetText(d.acAuthor, 128, u"Zorvik Course Team");
    SetText(d.acDescription, 256, pszDescription);
    const char16_t* const kTeeSets[2] = {u"Championship", u"Member"};
    for (int i = 0; i < 2; ++i) SetText(d.aacTeeSetNames[i], 32, kTeeSets[i]);
}

class Builder {
public:
    Builder(VZ_Course2& xCourse, VZ_GolfTemplateLibrary& xLibrary) : m_xCourse(xCourse), m_xLibrary(xLibrary) {}

    VZ_GolfTemplate* Template(const char16_t* pszName)
    {
        VZ_GolfTemplate* pxTemplate = m_xLibrary.FindOrLoad(pszName);
        if (!pxTemplate) m_bOk = false;
        return pxTemplate;
    }

    VZ_Hybrid* Add(VZ_Hybrid* pxLine, const char16_t* pszTemplate)
    {
        if (VZ_GolfTemplate* pxTemplate = Template(pszTemplate)) pxLine->SetTemplate(pxTemplate);
        // Blades grow in the rough (long, thick) and the semi-rough (short, thinner).
        const std::u16string sTemplate(pszTemplate);
        if (sTemplate == u"Rough" || sTemplate == u"Semi-Rough") {
            const bool bRough = sTemplate == u"Rough";
            pxLine->m_iGrassEnabled = 1;
            pxLine->m_fGrassMinHeight = bRough ? 0.18f : 0.08f;
            pxLine->m_fGrassMaxHeight = bRough ? 0.36f : 0.14f;
            pxLine->m_fGrassMinDensity = bRough ? 0.85f : 0.6f;
            pxLine->m_fGrassMaxDensity = bRough ? 1.0f : 0.85f;
        }
        pxLine->Rebuild(1);
        m_xCourse.AddEntity(pxLine);
        return pxLine;
    }

    // A closed area through the points (smooth spline).
    VZ_Hybrid* Area(const std::vector<VZ_Vector3>& xPoints, const char16_t* pszTemplate)
    {
        VZ_HybridParams xParams = AreaParams();
        return Add(new VZ_Hybrid(m_xCourse.GetRegistry(), xPoints.data(), static_cast<UINT>(xPoints.size()), xParams),
                   pszTemplate);
    }

    // An ellipse of n control points.
    VZ_Hybrid* Ellipse(float x, float z, float rx, float rz, const char16_t* pszTemplate, UINT n = 10)
    {
        VZ_HybridParams xParams = AreaParams();
        xParams.m_uControlPointCount = n;
        xParams.m_vCornerA = {x - rx, 0.0f, z - rz};
        xParams.m_vCornerB = {x + rx, 0.0f, z + rz};
        return Add(new VZ_Hybrid(m_xCourse.GetRegistry(), xParams), pszTemplate);
    }

    // A closed band of the width along the points.
    VZ_Hybrid* Band(const std::vector<VZ_Vector3>& xPoints, float fWidth, const char16_t* pszTemplate)
    {
        VZ_HybridParams xParams = AreaParams();
        xParams.m_dwFlags = HYBRID_MAKE_BAND;
        xParams.m_fBandWidth = fWidth;
        return Add(new VZ_Hybrid(m_xCourse.GetRegistry(), xPoints.data(), static_cast<UINT>(xPoints.size()), xParams),
                   pszTemplate);
    }

    // A blend line of the width (metres) round the area: its surface runs out softly into
    // what lies round it instead of ending at a ruled edge.
    VZ_Line* Soften(VZ_Line* pxArea, float fWidth)
    {
        auto* pxBlend = new VZ_BlendLine(m_xCourse.GetRegistry(), pxArea, fWidth);
        m_xCourse.AddEntity(pxBlend);
        return pxArea;
    }

    // A pond of the radii at (x, z): its bed painted as water, fading up the bank, and a water
    // line over it for the water meshes. Its water body comes from a water marker in the basin.
    void Pond(float x, float z, float rx, float rz)
    {
        Soften(Ellipse(x, z, rx + 2.0f, rz + 2.0f, u"Water", 10), 4.0f);
        VZ_HybridParams xParams;
        xParams.m_uControlPointCount = 10;
        xParams.m_vCornerA = {x - rx, 0.0f, z - rz};
        xParams.m_vCornerB = {x + rx, 0.0f, z + rz};
        xParams.m_iClosed = 1;
        xParams.m_iFilled = 1;
        xParams.m_iRole = LINE_ROLE_DERIVED_SHAPE;
        xParams.m_iCanAddRemove = 1;
        VZ_Hybrid xShape(nullptr, xParams);
        auto* pxPond = new VZ_WaterLine(m_xCourse.GetRegistry(), xShape, xParams);
        if (VZ_GolfTemplate* pxWater = Template(u"Water")) pxPond->SetTemplate(pxWater);
        pxPond->Rebuild(1);
        m_xCourse.AddEntity(pxPond);
    }

    bool m_bOk = true;

private:
    static VZ_HybridParams AreaParams()
    {
        VZ_HybridParams xParams;
        xParams.m_iClosed = 1;
        xParams.m_iFilled = 1;
        xParams.m_uSegmentSteps = 8;
        xParams.m_iRole = LINE_ROLE_DERIVED_SHAPE;
        xParams.m_iCanAddRemove = 1;  // as a load gives areas of this role
        xParams.m_iCanMove = 1;
        return xParams;
    }

    VZ_Course2& m_xCourse;
    VZ_GolfTemplateLibrary& m_xLibrary;
};

// The shipped trees (tools/vztree), named under the objects folder.
inline const char16_t* const kTreeNames[] = {u"Trees\\OAK.VZM", u"Trees\\PINE.VZM", u"Trees\\BIRCH.VZM",
                                             u"Trees\\BUSH.VZM"};
enum TreeKind { kOak, kPine, kBirch, kBush };

// Plants trees in a fixed sequence, so every build plants the same course: where the course's
// clear test allows, at the course's ground height.
class Planter {
public:
    using Test = std::function<bool(float x, float z)>;
    using Height = std::function<float(float x, float z)>;
    Planter(VZ_Course2& xCourse, Height fnHeight, Test fnClear, uint32_t uSeed)
        : m_xCourse(xCourse), m_fnHeight(std::move(fnHeight)), m_fnClear(std::move(fnClear)), m_uSeed(uSeed)
    {
    }

    float Rnd()
    {
        m_uSeed = m_uSeed * 1664525u + 1013904223u;
        return static_cast<float>((m_uSeed >> 8) & 0xffff) / 65535.0f;
    }

    void Plant(TreeKind eKind, float x, float z, float fScale)
    {
        if (!m_fnClear(x, z)) return;
        PlacedTreePayload xTree = VZ_PlacedTreeRecord().m_xData;
        SetText(xTree.acModel, 260, kTreeNames[eKind]);
        xTree.afPosition[0] = x;
        xTree.afPosition[1] = m_fnHeight(x, z);
        xTree.afPosition[2] = z;
        xTree.afRotation[1] = Rnd() * 6.2831853f;
        xTree.afScale[0] = xTree.afScale[1] = xTree.afScale[2] = fScale;
        xTree.iModelSize = 0;  // no model at hand here: the game finds it by name
        xTree.xID.Generate();
        m_xCourse.m_xTrees.push_back(xTree);
    }

    TreeKind Pick(float fOak, float fPine, float fBirch)
    {
        const float f = Rnd();
        return f < fOak ? kOak : f < fOak + fPine ? kPine : f < fOak + fPine + fBirch ? kBirch : kBush;
    }

    // Lines of mixed trees along both sides of a hole, clear of its fairway and semi-rough.
    void Along(const std::vector<VZ_Vector3>& xLine)
    {
        for (size_t i = 0; i + 1 < xLine.size(); ++i) {
            VZ_Vector3 vAlong = xLine[i + 1] - xLine[i];
            vAlong.y = 0.0f;
            const float fLength = vAlong.Length();
            if (fLength < 1.0f) continue;
            vAlong = vAlong * (1.0f / fLength);
            const VZ_Vector3 vAcross(-vAlong.z, 0.0f, vAlong.x);
            for (float f = 30.0f; f < fLength; f += 9.0f + 10.0f * Rnd())
                for (float fSide : {-1.0f, 1.0f}) {
                    const float fOut = 40.0f + 30.0f * Rnd();
                    const VZ_Vector3 v = xLine[i] + vAlong * f + vAcross * (fSide * fOut);
                    Plant(Pick(0.35f, 0.35f, 0.18f), v.x, v.z, 0.85f + 0.4f * Rnd());
                }
        }
    }

    // A stand: a round wood of one main kind with a few others and bushes at its edge.
    void Stand(float cx, float cz, float fRadius, TreeKind eMain, int iCount)
    {
        for (int i = 0; i < iCount; ++i) {
            const float fAngle = Rnd() * 6.2831853f, fR = fRadius * std::sqrt(Rnd());
            const TreeKind eKind =
                fR > 0.8f * fRadius && Rnd() < 0.5f ? kBush : (Rnd() < 0.75f ? eMain : Pick(0.4f, 0.3f, 0.3f));
            Plant(eKind, cx + fR * std::cos(fAngle), cz + fR * std::sin(fAngle), 0.8f + 0.5f * Rnd());
        }
    }

private:
    VZ_Course2& m_xCourse;
    Height m_fnHeight;
    Test m_fnClear;
    uint32_t m_uSeed;
};
}  // namespace VZR::CourseBuild
