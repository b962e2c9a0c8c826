// Fly-by paths: the key at a time, as the fly-by camera samples its target spline, and the keys
// on either side of a key round the route.
#include "course/VZ_FlyByPath.h"

#include <gtest/gtest.h>

namespace VZR {
namespace {

TEST(FlyByPath, KeyAtTimeFindsTheLastKeyBeforeAndTheOneAfter)
{
    VZ_FlyByPath xPath;
    VZ_FlyByKey xStale;
    const VZ_FlyByKey* K = &xStale;
    const VZ_FlyByKey* N = &xStale;
    xPath.KeyAtTime(0.5f, &K, &N);
    EXPECT_EQ(K, nullptr);
    EXPECT_EQ(N, nullptr);

    for (float t : {0.2f, 0.5f, 0.8f}) xPath.m_xKeys.push_back({t, VZ_Vector3(t, 0.0f, 0.0f), 0});
    const struct {
        float t;
        int key, next;  // indices, -1 for none
    } kCases[] = {
        {0.0f, 0, 1},                               // before every key: the first, and the one after it
        {0.2f, 0, 1},                               // at a key: the last one strictly before is none, so the first
        {0.3f, 0, 1}, {0.5f, 0, 1},                 // at the second key's time: the first is still the last before
        {0.6f, 1, 2}, {0.8f, 1, 2}, {0.9f, 2, -1},  // after every key: the last, nothing after
    };
    for (const auto& c : kCases) {
        xPath.KeyAtTime(c.t, &K, &N);
        EXPECT_EQ(K, &xPath.m_xKeys[static_cast<size_t>(c.key)]) << c.t;
        EXPECT_EQ(N, c.next < 0 ? nullptr : &xPath.m_xKeys[static_cast<size_t>(c.next)]) << c.t;
    }
}

TEST(FlyByPath, NextAndPreviousKeysGoRoundTheRoute)
{
    VZ_FlyByPath xPath;
    const VZ_FlyByKey xElsewhere;
    EXPECT_EQ(xPath.NextKey(&xElsewhere), nullptr);
    EXPECT_EQ(xPath.PrevKey(&xElsewhere), nullptr);
    for (float t : {0.2f, 0.5f, 0.8f}) xPath.m_xKeys.push_back({t, VZ_Vector3(t, 0.0f, 0.0f), 0});
    const VZ_FlyByKey* k = xPath.m_xKeys.data();
    const struct {
        const VZ_FlyByKey* key;
        const VZ_FlyByKey *next, *prev;
    } kCases[] = {
        {&k[0], &k[1], &k[2]},                               // the first: before it, the last
        {&k[1], &k[2], &k[0]},       {&k[2], &k[0], &k[1]},  // the last: after it, the first
        {&xElsewhere, &k[0], &k[2]},                         // not in the path
        {nullptr, &k[0], &k[2]},
    };
    for (const auto& c : kCases) {
        EXPECT_EQ(xPath.NextKey(c.key), c.next);
        EXPECT_EQ(xPath.PrevKey(c.key), c.prev);
    }
    xPath.m_xKeys.resize(1);
    EXPECT_EQ(xPath.NextKey(k), k);  // one key: itself both ways
    EXPECT_EQ(xPath.PrevKey(k), k);
}

}  // namespace
}  // namespace VZR
