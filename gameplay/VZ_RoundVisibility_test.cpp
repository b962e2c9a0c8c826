// The round's visibility pass: the frame mark's wrap, each entity listed once a frame, late
// entities apart, and a water surface seen through several entities reflected once.
#include "gameplay/VZ_RoundVisibility.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace VZR {
namespace {

struct Scene {
    std::vector<std::unique_ptr<VZ_Entity>> owned;
    std::vector<VZ_Entity*> entities;
    VZ_Entity* Add(float x)
    {
        owned.push_back(std::make_unique<VZ_Entity>(nullptr, VZ_Vector3(x, 0, 0), 1.0f, 1.0f, 1.0f));
        entities.push_back(owned.back().get());
        return entities.back();
    }
};

auto InView = [](const VZ_AABB& b) { return b.m_vMin.x < 100.0f; };

TEST(RoundVisibility, TheMarkWrapsTo1AndClearsTheMarks)
{
    Scene s;
    VZ_Entity* e = s.Add(0.0f);
    const std::vector<VZ_Entity*>* lists[] = {&s.entities};
    VZ_RoundVisibility v;
    v.SetMark(254);
    EXPECT_EQ(v.AdvanceMark(lists, 1), 255);
    e->SetQueryMark(VZ_QUERY_MARK_VISIBLE, 1);  // seen 254 frames ago
    EXPECT_EQ(v.AdvanceMark(lists, 1), 1);
    EXPECT_EQ(e->GetQueryMark(VZ_QUERY_MARK_VISIBLE), 0);
    v.BeginFrame();
    v.Gather(s.entities, InView, [](VZ_Entity*) { return false; });
    EXPECT_EQ(v.GetFirst().size(), 1u);  // not taken as already seen
}

TEST(RoundVisibility, OncePerFrameLateApartWaterOnce)
{
    Scene s;
    for (int i = 0; i < 3000; ++i) s.Add(static_cast<float>(i % 200));
    VZ_Entity* late = s.entities[5];
    const std::vector<VZ_Entity*>* lists[] = {&s.entities};
    const size_t inView = static_cast<size_t>(
        std::count_if(s.entities.begin(), s.entities.end(), [](VZ_Entity* e) { return InView(e->GetBounds()); }));
    VZ_RoundVisibility v;
    v.Reserve(s.entities.size());
    int pond = 0;
    for (int frame = 0; frame < 3; ++frame) {
        v.BeginFrame();
        v.AdvanceMark(lists, 1);
        const size_t capacity = v.GetFirst().capacity();
        v.Gather(s.entities, InView, [late](VZ_Entity* e) { return e == late; });
        v.Gather(s.entities, InView, [](VZ_Entity*) { return false; });  // a second walk adds nothing
        EXPECT_EQ(v.GetFirst().size() + v.GetLate().size(), inView);
        EXPECT_EQ(v.GetLate().size(), 1u);
        EXPECT_EQ(v.GetFirst().capacity(), capacity);  // no growth after the first frame
    }
    Scene water;
    water.Add(1.0f);
    water.Add(2.0f);
    water.Add(300.0f);
    v.GatherWater(water.entities, InView, [&pond](VZ_Entity*) { return static_cast<void*>(&pond); });
    EXPECT_EQ(v.GetWaterSurfaces().size(), 1u);
}

}  // namespace
}  // namespace VZR
