/*
 * Checks the line edits without a window by passing lambdas in place of the dialogs. Each lambda
 * records what it was offered, plays the user's moves and answers OK or Cancel; the tests then
 * compare the entity's field with the expected value. For widths they also measure the built
 * geometry, because a changed field alone would not prove that the line was rebuilt. Commands
 * given to the wrong kind of line must be refused.
 */
#include "courseeditor/lines/VZ_LineEdits.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "features/VZ_BlendLine.h"
#include "features/VZ_Border.h"
#include "courseeditor/lines/VZ_LineTestSquare.h"
#include "features/VZ_HybridParams.h"
#include "features/VZ_WaterLine.h"
#include "courseeditor/state/VZ_CreateSurfacePopupMenu.h"
#include "foundation/VZ_EntityRegistry.h"

namespace VZR {
namespace {
// The band's first point's distance from the line's first point: in proportion to the width the
// band was last built with.
float BuiltWidth(VZ_Line& xBand, VZ_Hybrid& xLine)
{
    // Only the ratio of two such distances is used, so the test need not know how a band lays its
    // points out from its width.
    const VZ_Vector3 p = xBand.GetFirstPoint()->Position(), c = xLine.GetFirstPoint()->Position();
    return (p - c).Length();
}

// Each case runs one requester session on a fresh band, then offers the band and the plain line to
// commands that must refuse them.
TEST(LineEdits, WidthFollowsTheRequesterAndCancelRestores)
{
    struct Case {
        int iCommand;
        bool bBlend;
        std::vector<float> xSteps;
        bool bOk;
        float fExpected;  // the width after the requester
        float fMinimum, fMaximum;
    };
    // The Cancel rows expect the widths the bands are constructed with below, 2.0 for the border
    // and 0.2 for the blend.
    const Case axCases[] = {
        {PopupCmd::ChangeBorderWidth, false, {3.0f, 5.0f}, true, 5.0f, 0.1f, 50.0f},
        {PopupCmd::ChangeBorderWidth, false, {3.0f, 5.0f}, false, 2.0f, 0.1f, 50.0f},
        {PopupCmd::ChangeBlendWidth, true, {0.5f, 1.5f}, true, 1.5f, 0.05f, 10.0f},
        {PopupCmd::ChangeBlendWidth, true, {0.5f, 1.5f}, false, 0.2f, 0.05f, 10.0f},
    };
    for (const Case& c : axCases) {
        SCOPED_TRACE(c.bBlend ? "blend" : "border");
        VZ_EntityRegistry xRegistry(0);
        VZ_Hybrid* pxLine = TestSquareLine(xRegistry);
        VZ_Line* pxBand = c.bBlend ? static_cast<VZ_Line*>(new VZ_BlendLine(&xRegistry, pxLine, 0.2f))
                                   : static_cast<VZ_Line*>(new VZ_Border(&xRegistry, pxLine, 2.0f));
        pxBand->Rebuild(0);
        // A reference, so that the later check reads the field as EditLineWidth left it.
        float& fWidth =
            c.bBlend ? static_cast<VZ_BlendLine*>(pxBand)->m_fWidth : static_cast<VZ_Border*>(pxBand)->m_fWidth;
        // Taken after the first rebuild, as the measure for the starting width.
        const float fStartBuilt = BuiltWidth(*pxBand, *pxLine);
        const float fStart = fWidth;
        std::vector<float> xSeen;
        const bool bHandled = EditLineWidth(
            c.iCommand, pxBand,
            [&](int iTitle, float fMinimum, float fMaximum, float& fValue, const std::function<void(float)>& fnApply) {
                EXPECT_EQ(iTitle, 224);
                EXPECT_EQ(fMinimum, c.fMinimum);
                EXPECT_EQ(fMaximum, c.fMaximum);
                EXPECT_EQ(fValue, fStart);
                for (float f : c.xSteps) {
                    fnApply(f);
                    // Turns the distance back into a width: if a border built at 2 m measures 1.5
                    // times its starting distance, it was rebuilt at 1.5 * 2 = 3 m.
                    xSeen.push_back(BuiltWidth(*pxBand, *pxLine) / fStartBuilt * fStart);
                }
                // The last value is handed back on Cancel as well, so the Cancel rows also show
                // that EditLineWidth ignores it then.
                fValue = c.xSteps.back();
                return c.bOk;
            });
        ASSERT_TRUE(bHandled);
        ASSERT_EQ(xSeen.size(), c.xSteps.size());
        for (size_t i = 0; i < xSeen.size(); ++i) EXPECT_NEAR(xSeen[i], c.xSteps[i], 1e-3f) << "rebuilt live";
        // An exact comparison holds because the width is stored as given, without arithmetic; the
        // geometry below needs a tolerance.
        EXPECT_EQ(fWidth, c.fExpected);
        EXPECT_NEAR(BuiltWidth(*pxBand, *pxLine) / fStartBuilt * fStart, c.fExpected, 1e-3f);
        // The other width command, or a plain line, is not this one's.
        const int iOther =
            c.iCommand == PopupCmd::ChangeBorderWidth ? PopupCmd::ChangeBlendWidth : PopupCmd::ChangeBorderWidth;
        // Fails the test if it is called at all: a refused command must not open its requester.
        auto fnNever = [](int, float, float, float&, const std::function<void(float)>&) -> bool {
            ADD_FAILURE() << "no requester";
            return false;
        };
        EXPECT_FALSE(EditLineWidth(iOther, pxBand, fnNever));
        EXPECT_FALSE(EditLineWidth(c.iCommand, pxLine, fnNever));
    }
}

// Cancel runs before OK, so both passes must be offered the starting value; the other order would
// change it for the second pass.
TEST(LineEdits, BlendMaskAndWaterColourTakeOnlyAnOk)
{
    VZ_EntityRegistry xRegistry(0);
    VZ_Hybrid* pxLine = TestSquareLine(xRegistry);
    auto* pxBlend = new VZ_BlendLine(&xRegistry, pxLine, 0.2f);
    const std::u16string sStart = pxBlend->m_awcBlendTexture;
    std::u16string sOffered;
    for (bool bOk : {false, true}) {
        EXPECT_TRUE(ChangeBlendLineMask(pxBlend, [&](const std::u16string& sCurrent, std::u16string& sName) {
            sOffered = sCurrent;
            // The name is filled in on Cancel too, so only the answer false can keep it from
            // becoming the mask.
            sName = u"Masks/Soft.tga";
            return bOk;
        }));
        EXPECT_EQ(sOffered, sStart) << "the chooser starts at the mask";
        EXPECT_EQ(std::u16string(pxBlend->m_awcBlendTexture), bOk ? u"Masks/Soft.tga" : sStart);
    }
    EXPECT_FALSE(ChangeBlendLineMask(pxLine, [](const std::u16string&, std::u16string&) { return true; }));

    VZ_HybridParams xParams;
    auto* pxWater = new VZ_WaterLine(&xRegistry, *pxLine, xParams);
    for (bool bOk : {false, true}) {
        // Starts at a value other than the expected colour, so a requester that was never run
        // fails the check below.
        DWORD dwOffered = 0;
        EXPECT_TRUE(ChangeWaterLineColour(pxWater, [&](DWORD& dwColour) {
            dwOffered = dwColour;
            dwColour = 0x80336699u;
            return bOk;
        }));
        EXPECT_EQ(dwOffered, 0xff000309u) << "the requester starts at the colour";
        EXPECT_EQ(pxWater->m_dwWaterColour, bOk ? 0x80336699u : 0xff000309u);
    }
    EXPECT_FALSE(ChangeWaterLineColour(pxLine, [](DWORD&) { return true; }));
}
}  // namespace
}  // namespace VZR
