/*
 * Checks the surface dialog by setting slider values and calling ApplyFrame directly, with the
 * moved row named in place of a real drag. The first test covers the conversion between stored
 * fractions and percentages, the second the coupled rows and the help text.
 */
#include "courseeditor/templates/VZ_UI_SurfaceProperties.h"

#include <gtest/gtest.h>

#include "courseeditor/holes/VZ_HoleTestSupport.h"
#include "golfphysics/VZ_Clubs.h"
#include "ui/widgets/VZ_UI_EditBox.h"
#include "ui/widgets/VZ_UI_StaticText.h"

namespace VZR {
namespace {
using SurfacePropertiesTest = HoleTest::DialogFixture;
using R = VZ_UI_SurfaceProperties;

TEST_F(SurfacePropertiesTest, ValuesMapToPercentagesAndBack)
{
    const SurfaceProperties xNew;  // a new template's values
    {
        R xDialog(0, xNew, xNew, false);
        const struct {
            int iRow;
            float fValue;
        } axShown[] = {{R::kGrip, 50},          {R::kBounceHeight, 50}, {R::kMinPower, 100},   {R::kMaxPower, 100},
                       {R::kSpinPurchase, 100}, {R::kRoll, 20},         {R::kBounceAngle, 25}, {R::kCompression, 0},
                       {R::kSoftness, 0},       {R::kSpinSoftness, 0}};
        // Expected values are percentages, so a Roll of 20 stands for a stored 0.2, and the
        // softness rows show 0 for a scalar of 1.
        for (const auto& c : axShown) EXPECT_FLOAT_EQ(xDialog.Value(c.iRow).value, c.fValue) << c.iRow;
        EXPECT_EQ(xDialog.Slider(R::kStimpmeter), nullptr);
        // The three headings and the help box in the larger text font the help is wrapped to.
        int iLarge = 0;
        for (size_t i = 0; i < xDialog.GetChildCount(); ++i) {
            const VZ_UI_Item* pxItem = xDialog.GetChild(i);
            if (const auto* pxText = dynamic_cast<const VZ_UI_StaticText*>(pxItem)) iLarge += pxText->font == 2;
            if (const auto* pxBox = dynamic_cast<const VZ_UI_EditBox*>(pxItem)) {
                EXPECT_EQ(pxBox->font, 2);
            }
        }
        EXPECT_EQ(iLarge, 3);
    }
    // The first two cases lie outside the slider's range: 0.005 gives 0.5, is raised to 1 and
    // returns as 0.01; 3.0 gives 300, is cut to 250 and returns as 2.5. The third passes through
    // unchanged.
    const struct {
        float fStored, fGrip, fAfterOk;
    } axGrip[] = {{0.005f, 1.0f, 0.01f}, {3.0f, 250.0f, 2.5f}, {0.8f, 80.0f, 0.8f}};
    for (const auto& c : axGrip) {
        SurfaceProperties x = xNew;
        x.KineticFriction = c.fStored;
        x.CollisionScalar = 0.7f;
        R xDialog(1, x, xNew, true);
        EXPECT_FLOAT_EQ(xDialog.Value(R::kGrip).value, c.fGrip);
        EXPECT_NEAR(xDialog.Value(R::kSoftness).value, 30.0f, 1e-4f);
        const SurfaceProperties xOut = xDialog.GetSurfaceProperties();
        EXPECT_NEAR(xOut.KineticFriction, c.fAfterOk, 1e-6f);
        EXPECT_NEAR(xOut.CollisionScalar, 0.7f, 1e-6f);
    }
}

TEST_F(SurfacePropertiesTest, ShotPowersNeverCrossAndTheStimpmeterFollowsOnlyRollAndGrip)
{
    SurfaceProperties xGreen;
    xGreen.Rolling = 0.1f;
    xGreen.KineticFriction = 0.3f;
    const SurfaceProperties xNormal;
    R xDialog(2, xGreen, xNormal, true);
    const float fStart = VZ_Clubs::StimpmeterReading(0.1f, 0.3f);
    EXPECT_FLOAT_EQ(xDialog.Value(R::kStimpmeter).value, fStart);
    EXPECT_FALSE(xDialog.Slider(R::kStimpmeter)->IsEnabled());
    // Three headings, eleven label and slider pairs and the help box come first, so the button is
    // child 26.
    EXPECT_TRUE(xDialog.GetChild(3 + 2 * 11 + 1)->IsVisible());  // "Use Normal Values"

    xDialog.Value(R::kMinPower).value = 60;
    xDialog.Value(R::kMaxPower).value = 50;
    // Naming Minimum as the moved row makes Maximum give way; the next call names Maximum and the
    // push goes the other way.
    xDialog.ApplyFrame(R::kMinPower);
    EXPECT_FLOAT_EQ(xDialog.Value(R::kMaxPower).value, 60);
    xDialog.Value(R::kMaxPower).value = 40;
    xDialog.ApplyFrame(R::kMaxPower);
    EXPECT_FLOAT_EQ(xDialog.Value(R::kMinPower).value, 40);

    xDialog.UseNormalValues();
    // With no moved row the reading stays at its first value although Roll already shows 20.
    // Naming Roll then recomputes it from the normal values, 0.2 and 0.5.
    xDialog.ApplyFrame(R::kNoRow);
    EXPECT_FLOAT_EQ(xDialog.Value(R::kRoll).value, 20);
    EXPECT_FLOAT_EQ(xDialog.Value(R::kStimpmeter).value, fStart);  // not yet
    xDialog.ApplyFrame(R::kRoll);
    EXPECT_FLOAT_EQ(xDialog.Value(R::kStimpmeter).value, VZ_Clubs::StimpmeterReading(0.2f, 0.5f));

    xDialog.ShowHelp(R::kCompression);
    EXPECT_NE(std::u16string(xDialog.GetHelp()).find(u"softness"), std::u16string::npos);
    // ShowHelp ends each line it keeps with a newline, the last one included.
    EXPECT_EQ(std::u16string(xDialog.GetHelp()).back(), u'\n');
    xDialog.ShowHelp(R::kGrip);
    Shoot(xDialog, "editor_surface_properties");
    // kNoRow equals the row count, so it falls outside the table and leaves the text empty.
    xDialog.ShowHelp(R::kNoRow);
    EXPECT_EQ(xDialog.GetHelp()[0], 0);
}
}  // namespace
}  // namespace VZR
