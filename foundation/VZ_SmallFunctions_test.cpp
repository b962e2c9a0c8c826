/*
 * Checks a handful of small helpers: conversion to fixed point, a point buffer capped at 1500
 * entries, the initial values of descriptor records, a string list, the view probe and a menu
 * hook. The tests build their own objects; the view probe alone goes through free functions, where
 * Set must come before Get.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <string>

#include "foundation/FixedPoint2.h"
#include "foundation/SkyMenuCommandHook.h"
#include "foundation/StringList.h"
#include "foundation/VZ_PointBuffer1500.h"
#include "foundation/VZ_UI_FileRequestDesc.h"
#include "foundation/VZ_UI_NumberRequesterDesc.h"
#include "foundation/VZ_ViewProbe.h"

using namespace VZR;

namespace {

TEST(SmallFunctionsTest, FixedPointTruncatesTowardsZero)
{
    struct Case {
        float x, z;
        INT fx, fz;
    };
    // Values are scaled by 1000 and cut towards zero: -0.0019 becomes -1.9 and then -1, where
    // rounding down would give -2. Values out of range stop at the integer limits, and NaN becomes
    // 0.
    const Case cases[] = {
        {-0.0019f, 2.5f, -1, 2500},
        {0.0009f, -0.0009f, 0, 0},
        {123.4567f, -98.7654f, 123456, -98765},
        {1e10f, -1e10f, 2147483647, -2147483647 - 1},
        {std::numeric_limits<float>::quiet_NaN(), 1.0f, 0, 1000},
    };
    for (const Case& c : cases) {
        const FixedPoint2 point(c.x, c.z);
        EXPECT_EQ(point.x, c.fx) << c.x;
        EXPECT_EQ(point.z, c.fz) << c.z;
        // The constructor and FromFloats must agree on every case.
        const FixedPoint2 same = FixedPoint2::FromFloats(VZ_Vector2(c.x, c.z));
        EXPECT_EQ(same.x, c.fx);
        EXPECT_EQ(same.z, c.fz);
    }
}

TEST(SmallFunctionsTest, CappedAppendStopsAt1500)
{
    // Heap allocation keeps the 1500-point array off the stack.
    auto buffer = std::make_unique<VZ_PointBuffer1500>();
    buffer->m_iCount = 0;
    AppendCapped1500(buffer.get(), VZ_Vector3(1, 2, 3));
    EXPECT_EQ(buffer->m_iCount, 1);
    EXPECT_EQ(buffer->m_avPoints[0].z, 3.0f);

    // Setting the count by hand reaches the limit with a single append.
    buffer->m_iCount = 1499;
    AppendCapped1500(buffer.get(), VZ_Vector3(4, 5, 6));
    EXPECT_EQ(buffer->m_iCount, 1500);
    // Comparing the whole object with this copy proves that an append to a full buffer changes
    // neither a point nor the count.
    const auto full = std::make_unique<VZ_PointBuffer1500>(*buffer);
    AppendCapped1500(buffer.get(), VZ_Vector3(7, 8, 9));
    EXPECT_EQ(std::memcmp(buffer.get(), full.get(), sizeof *full), 0);
    // A negative count would index in front of the array, so the append must leave it alone.
    buffer->m_iCount = -3;
    AppendCapped1500(buffer.get(), VZ_Vector3(7, 8, 9));
    EXPECT_EQ(buffer->m_iCount, -3);
}

TEST(SmallFunctionsTest, RecordInitialisers)
{
    const VZ_UI_NumberRequesterDesc number;
    EXPECT_EQ(number.m_iTitleId, 0);
    EXPECT_EQ(number.m_szTitle, nullptr);
    EXPECT_EQ(number.m_fValue, 0.0f);
    EXPECT_EQ(number.m_fMinimum, 0.0f);
    EXPECT_EQ(number.m_fMaximum, 0.0f);
    EXPECT_EQ(number.m_iFlags, 0);
    EXPECT_EQ(number.m_fDefaultValue, 0.0f);
    EXPECT_EQ(number.m_iDialogStyle, 63);

    const VZ_UI_FileRequestDesc file;
    EXPECT_EQ(file.m_szFolder, nullptr);
    EXPECT_EQ(file.m_szFileName, nullptr);
    EXPECT_TRUE(file.m_asMasks.empty());

    // A null first string gives an empty list that still stores its context.
    StringList empty(nullptr, 7);
    EXPECT_EQ(empty.m_iContext, 7);
    EXPECT_EQ(empty.m_iCount, 0);
    const std::u16string longText(300, u'x');
    StringList list(u"*.PNG", 0);
    // The 300 characters are cut to 260 on appending.
    StringList_Append(&list, longText.c_str());
    ASSERT_EQ(list.m_iCount, 2);
    EXPECT_EQ(list.m_asStrings[0], u"*.PNG");
    EXPECT_EQ(list.m_asStrings[1].size(), 260u);
}

TEST(SmallFunctionsTest, ViewProbeAndSkyHook)
{
    SetViewProbe(VZ_Vector3(1, 2, 3), VZ_Vector3(4, 5, 6));
    EXPECT_EQ(GetViewProbe().vStart.x, 1.0f);
    EXPECT_EQ(GetViewProbe().vEnd.z, 6.0f);
    int data = 0;
    EXPECT_EQ(SkyMenuCommandHook(1000, nullptr, 3, &data), 0);
}

}  // namespace
