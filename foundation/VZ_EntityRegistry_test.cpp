/*
 * Exercises the entity registry through a probe entity that counts its calls and answers rays with
 * a preset distance. Probes are made with new and file themselves through the base constructor and
 * SetType, once in the top-level registry and once in the child for their type. The tests then
 * move, remove, search or clear them, and read the outcome from counts, from each entity's index
 * per level and from the probe's counters. Registries live on the stack, so their order of
 * declaration also sets the order in which they go away.
 */
#include "foundation/VZ_EntityRegistry.h"

#include <vector>

#include <gtest/gtest.h>

#include "foundation/VZ_Entity.h"

namespace VZR {
namespace {
// Counts its calls and answers ray tests with a fixed distance.
class ProbeEntity : public VZ_Entity {
public:
    // The default distance of -1 makes a probe that no ray hits, so tests without rays can leave
    // it out.
    ProbeEntity(VZ_EntityRegistry* pxRegistry, INT iType, float fHitAt = -1.0f)
        : VZ_Entity(pxRegistry, VZ_Vector3(0, 0, 0), 1, 1, 1), m_fHitAt(fHitAt)
    {
        // The type is set after the base constructor has stored the registry, so this call also
        // files the probe under its type. With a null registry the number is only stored.
        SetType(iType);
    }
    ~ProbeEntity() override
    {
        // Counting is opt-in: the pointer stays null unless a test sets it after construction.
        if (m_piDeleted) ++*m_piDeleted;
    }
    void Render(DWORD) override { ++m_iRendered; }
    void Update() override { ++m_iUpdated; }
    void InvalidateDeviceObjects() override { ++m_iInvalidated; }
    VZ_Entity* RayIntersect(const VZ_Vector3&, const VZ_Vector3&, float* pfT, INT) override
    {
        // A miss leaves *pfT untouched. Zero counts as a hit, since only negative distances are
        // refused.
        if (m_fHitAt < 0.0f) return nullptr;
        *pfT = m_fHitAt;
        return this;
    }

    float m_fHitAt;
    int m_iRendered = 0;
    int m_iUpdated = 0;
    int m_iInvalidated = 0;
    // Points to a counter owned by the test, which must outlive the probe because the destructor
    // writes through it.
    int* m_piDeleted = nullptr;
};

// Follows three entities through both levels. They start at top-level places a 0, b 1, c 2, while
// the type 13 child holds a and b and the type 14 child holds c alone.
TEST(VZ_EntityRegistry, FiledFoundRefiledAndRemoved)
{
    VZ_EntityRegistry xRegistry(0);
    ProbeEntity* a = new ProbeEntity(&xRegistry, 13);
    ProbeEntity* b = new ProbeEntity(&xRegistry, 13);
    ProbeEntity* c = new ProbeEntity(&xRegistry, 14);

    EXPECT_EQ(VZ_EntityRegistry::FindByID(&xRegistry, b->GetID()), b);
    EXPECT_EQ(xRegistry.CountOfType(13), 2);
    EXPECT_EQ(xRegistry.GetTypeRegistry(14, false)->GetAt(0), c);

    b->SetType(14);  // re-filed
    EXPECT_EQ(xRegistry.CountOfType(13), 1);
    EXPECT_EQ(xRegistry.CountOfType(14), 2);
    EXPECT_EQ(xRegistry.GetTypeRegistry(14, false)->GetAt(1), b);
    // The argument picks the level: 0 is the top registry, 1 the type child, 2 a collecting
    // registry such as xRound below. Here b stands behind c in the type 14 child, at index 1.
    EXPECT_EQ(b->GetRegistryIndex(1), 1);

    xRegistry.Remove(a);  // the last takes the freed place
    ASSERT_EQ(xRegistry.GetCount(), 2);
    EXPECT_EQ(xRegistry.GetAt(0), c);
    EXPECT_EQ(xRegistry.GetAt(1), b);
    // Moving c from place 2 to 0 must also update the index stored in c, or a later removal of c
    // would look in the wrong place. b keeps place 1.
    EXPECT_EQ(c->GetRegistryIndex(0), 0);
    EXPECT_EQ(a->GetRegistryIndex(0), -1);
    EXPECT_EQ(a->GetTypeRegistry(), nullptr);
    EXPECT_EQ(xRegistry.CountOfType(13), 0);
    EXPECT_EQ(VZ_EntityRegistry::FindByID(&xRegistry, a->GetID()), nullptr);
    delete a;  // its registry still names xRegistry: removing again changes nothing
    EXPECT_EQ(xRegistry.GetCount(), 2);
    EXPECT_EQ(xRegistry.GetAt(1), b);
}

// Each level keeps its own index in the entity, so leaving the child must not disturb index 0,
// which belongs to the top level.
TEST(VZ_EntityRegistry, RemoveFromAChildLeavesTheTopLevel)
{
    VZ_EntityRegistry xRegistry(0);
    ProbeEntity* a = new ProbeEntity(&xRegistry, 13);
    VZ_EntityRegistry* pxChild = xRegistry.GetTypeRegistry(13, false);
    pxChild->Remove(a);
    EXPECT_EQ(pxChild->GetCount(), 0);
    EXPECT_EQ(xRegistry.GetCount(), 1);
    EXPECT_EQ(a->GetRegistryIndex(0), 0);
}

TEST(VZ_EntityRegistry, RemoveIgnoresAnEntityFiledElsewhere)
{
    VZ_EntityRegistry xOne(0);
    VZ_EntityRegistry xTwo(0);
    ProbeEntity* a = new ProbeEntity(&xOne, 13);
    ProbeEntity* b = new ProbeEntity(&xTwo, 13);
    // With a second entity xTwo holds two at both levels, so a wrongful removal there would show
    // as a count of 1.
    new ProbeEntity(&xTwo, 13);
    xOne.Remove(b);  // b's index 0 belongs to xTwo: a must stay
    EXPECT_EQ(xOne.GetCount(), 1);
    EXPECT_EQ(xOne.GetAt(0), a);
    EXPECT_EQ(xTwo.GetCount(), 2);
    EXPECT_EQ(xTwo.CountOfType(13), 2);
}

TEST(VZ_EntityRegistry, FindByIDRefusesTheNullIdentifier)
{
    VZ_EntityRegistry xRegistry(0);
    ProbeEntity* a = new ProbeEntity(&xRegistry, 13);
    // The entity stays filed but now carries the null identifier, so a search that merely compared
    // identifiers would find it.
    a->GetID().Clear();
    EXPECT_EQ(VZ_EntityRegistry::FindByID(&xRegistry, VZ_UniqueID::GetNull()), nullptr);
    EXPECT_EQ(VZ_EntityRegistry::FindByID(nullptr, a->GetID()), nullptr);
}

// The last argument of FindNearest decides whether locked entities are passed over. The probe
// ignores its own INT argument, so the choice seen here is the registry's.
TEST(VZ_EntityRegistry, FindNearestTakesTheClosestVisibleHit)
{
    VZ_EntityRegistry xRegistry(0);
    const VZ_Vector3 o(0, 0, 0), d(1, 0, 0);
    // Nothing of type 13 has been filed yet, so the search has to cope with a type that has no
    // child.
    EXPECT_EQ(xRegistry.FindNearest(13, o, d, 1e30f, 0), nullptr);
    ProbeEntity* pxFar = new ProbeEntity(&xRegistry, 13, 5.0f);
    ProbeEntity* pxTie1 = new ProbeEntity(&xRegistry, 13, 2.0f);
    new ProbeEntity(&xRegistry, 13, 2.0f);  // same distance, later: loses
    new ProbeEntity(&xRegistry, 13);        // no hit
    ProbeEntity* pxHidden = new ProbeEntity(&xRegistry, 13, 1.0f);
    pxHidden->AddFlags(VZ_ENTITY_HIDDEN);
    ProbeEntity* pxLocked = new ProbeEntity(&xRegistry, 13, 0.5f);
    pxLocked->AddFlags(VZ_ENTITY_LOCKED);
    new ProbeEntity(&xRegistry, 14, 0.1f);  // another type

    // Passing 1 skips the locked probe at 0.5, and the hidden one at 1.0 is skipped too. That
    // leaves 5.0 and two at 2.0, of which the first filed wins. Passing 0 lets the locked probe
    // win, but the hidden one still stays out.
    EXPECT_EQ(xRegistry.FindNearest(13, o, d, 1e30f, 1), pxTie1);
    EXPECT_EQ(xRegistry.FindNearest(13, o, d, 1e30f, 0), pxLocked);
    // The first hit is taken whatever the starting distance.
    pxTie1->SetType(15);
    // pxTie1 is now the sole entity of type 15. Its hit at 2.0 lies beyond the given 0.0 and is
    // still returned.
    EXPECT_EQ(xRegistry.FindNearest(15, o, d, 0.0f, 0), pxTie1);
    (void)pxFar;
}

// Asking for a count or looking up with false must not create a child as a side effect; only
// passing true does.
TEST(VZ_EntityRegistry, CountOfTypeMakesNoChild)
{
    VZ_EntityRegistry xRegistry(0);
    EXPECT_EQ(xRegistry.CountOfType(99), 0);
    EXPECT_EQ(xRegistry.GetTypeRegistry(99, false), nullptr);
    EXPECT_FALSE(xRegistry.HasChildren());
    VZ_EntityRegistry* pxChild = xRegistry.GetTypeRegistry(99, true);
    ASSERT_NE(pxChild, nullptr);
    EXPECT_EQ(pxChild->GetLevel(), 1);
}

TEST(VZ_EntityRegistry, WholeSetOperations)
{
    VZ_EntityRegistry xRegistry(0);
    ProbeEntity* a = new ProbeEntity(&xRegistry, 13);
    ProbeEntity* b = new ProbeEntity(&xRegistry, 13);
    b->SetFlags(VZ_ENTITY_HIDDEN);  // neither drawn nor updated
    xRegistry.RenderAll(0);
    xRegistry.UpdateAll();
    // Unlike drawing and updating, this must reach hidden entities as well, since they can hold
    // device objects too.
    xRegistry.InvalidateDeviceObjects();
    EXPECT_EQ(a->m_iRendered, 1);
    EXPECT_EQ(a->m_iUpdated, 1);
    EXPECT_EQ(b->m_iRendered, 0);
    EXPECT_EQ(b->m_iUpdated, 0);
    EXPECT_EQ(b->m_iInvalidated, 1);

    VZ_EntityRegistry xRound(2);
    a->AddFlags(VZ_ENTITY_COLLECTED);
    b->AddFlags(VZ_ENTITY_COLLECTED);
    // Both entities carry the collected flag, but b is also hidden and is left out, so a gets
    // place 0 in the level 2 registry.
    xRegistry.CollectFlagged(&xRound);
    ASSERT_EQ(xRound.GetCount(), 1);
    EXPECT_EQ(xRound.GetAt(0), a);
    EXPECT_EQ(a->GetRegistryIndex(2), 0);
}

TEST(VZ_EntityRegistry, ClearDeletesOnlyAtTheTopLevel)
{
    // Declared before the registry so that it is still alive when the registry goes out of scope.
    int iDeleted = 0;
    VZ_EntityRegistry xRegistry(0);
    // The types come out as 13, 14, 13, so two children exist before anything is cleared.
    for (int i = 0; i < 3; ++i) (new ProbeEntity(&xRegistry, 13 + i % 2))->m_piDeleted = &iDeleted;
    // An entity filed with Add alone (its registry pointer is not this registry).
    ProbeEntity* pxLoose = new ProbeEntity(nullptr, 13);
    pxLoose->m_piDeleted = &iDeleted;
    xRegistry.Add(pxLoose);

    // A child only lists entities and does not own them: clearing it deletes nothing. The
    // top-level Clear then deletes all four, the loose one included.
    xRegistry.GetTypeRegistry(13, false)->Clear();
    EXPECT_EQ(iDeleted, 0);
    xRegistry.Clear();
    EXPECT_EQ(iDeleted, 4);
    EXPECT_EQ(xRegistry.GetCount(), 0);
    EXPECT_FALSE(xRegistry.HasChildren());
}

// DeleteAll differs from Clear in what stays behind: the entities go, but the emptied type
// children remain.
TEST(VZ_EntityRegistry, DeleteAllKeepsTheChildren)
{
    int iDeleted = 0;
    VZ_EntityRegistry xRegistry(0);
    for (int i = 0; i < 3; ++i) (new ProbeEntity(&xRegistry, 13))->m_piDeleted = &iDeleted;
    VZ_EntityRegistry xRound(2);
    xRegistry.CollectFlagged(&xRound);  // nothing flagged
    xRegistry.DeleteAll();
    EXPECT_EQ(iDeleted, 3);
    EXPECT_TRUE(xRegistry.HasChildren());
    EXPECT_EQ(xRegistry.CountOfType(13), 0);
}

TEST(VZ_EntityRegistry, DeviceLossReachesEveryTopLevelRegistry)
{
    // Holds only while no top-level registry is alive elsewhere, so a global or leaked one would
    // break this test.
    ASSERT_EQ(VZ_EntityRegistry::GetRegistryList(), nullptr);
    {
        VZ_EntityRegistry xOne(0);
        // A level 1 registry does not enter the list, which therefore holds just xOne and xTwo in
        // order of creation.
        VZ_EntityRegistry xChild(1);
        VZ_EntityRegistry xTwo(0);
        ProbeEntity* a = new ProbeEntity(&xOne, 13);
        ProbeEntity* b = new ProbeEntity(&xTwo, 13);
        ASSERT_NE(VZ_EntityRegistry::GetRegistryList(), nullptr);
        EXPECT_EQ(*VZ_EntityRegistry::GetRegistryList(), (std::vector<VZ_EntityRegistry*>{&xOne, &xTwo}));
        VZ_EntityRegistry::InvalidateAllDeviceObjects();
        EXPECT_EQ(a->m_iInvalidated, 1);
        EXPECT_EQ(b->m_iInvalidated, 1);
    }
    // Once the last top-level registry is gone the list itself is null, not an empty vector, so
    // callers must check the pointer first.
    EXPECT_EQ(VZ_EntityRegistry::GetRegistryList(), nullptr);
    VZ_EntityRegistry::InvalidateAllDeviceObjects();  // nothing to reach
}
}  // namespace
}  // namespace VZR
