/*
 * Checks the entity base class: its two forms of construction, how moves treat the bounding box,
 * re-filing by type, and the notices sent on deletion. The fixture creates the listener list
 * before a test and frees it afterwards, because listeners can be added only while that list
 * exists. Listeners write what they saw into a vector owned by the test, reached through the
 * context pointer registered with them.
 */
#include "foundation/VZ_Entity.h"

#include <vector>

#include <gtest/gtest.h>

#include "foundation/VZ_EntityDestroyCallbacks.h"
#include "foundation/VZ_EntityRegistry.h"

namespace VZR {
namespace {
// Keeps a box of fixed size around its position, as placed objects do.
class BoxedEntity : public VZ_Entity {
public:
    BoxedEntity(VZ_EntityRegistry* pxRegistry, const VZ_Vector3& vPosition)
        : VZ_Entity(pxRegistry, vPosition, 2.0f, 2.0f, 2.0f)
    {
    }
    // Moves call this override, so the box follows the position. It reaches 1 to each side,
    // matching the size of 2 given to the constructor.
    void UpdateBounds() override
    {
        m_xBounds = VZ_AABB(m_vPosition - VZ_Vector3(1, 1, 1), m_vPosition + VZ_Vector3(1, 1, 1));
    }
};

// One record per listener call. The entity pointer is kept for comparison only, since the object
// is gone by the time the test reads it.
struct Seen {
    VZ_Entity* m_pxEntity;
    int m_iListener;
    bool m_bRegistryFilled;  // the registry still held an entity when the listener ran
};

// Handed to the listeners as their untyped context. The registry may be null, and the record then
// says false.
struct ListenerContext {
    std::vector<Seen>* m_paxSeen;
    int m_iListener;
    VZ_EntityRegistry* m_pxRegistry;
};

void RecordDeletion(VZ_Entity* pxEntity, void* pContext)
{
    auto* pxContext = static_cast<ListenerContext*>(pContext);
    pxContext->m_paxSeen->push_back(
        {pxEntity, pxContext->m_iListener, pxContext->m_pxRegistry && pxContext->m_pxRegistry->GetCount() > 0});
}

// Removes itself (and a second listener) from inside a notification.
void RemoveDuringNotification(VZ_Entity* pxEntity, void* pContext)
{
    auto* pxContext = static_cast<ListenerContext*>(pContext);
    pxContext->m_paxSeen->push_back({pxEntity, pxContext->m_iListener, false});
    // A listener is identified by function and context together, so both must be the very values
    // it was registered with.
    RemoveEntityDestroyCallback(RemoveDuringNotification, pContext);
    // Steps to the neighbouring context, so this listener must be registered with the first
    // element of an array of at least two.
    RemoveEntityDestroyCallback(RecordDeletion, pxContext + 1);
}

class EntityTest : public ::testing::Test {
protected:
    void SetUp() override { CreateEntityDestroyCallbacks(); }
    void TearDown() override { FreeEntityDestroyCallbacks(); }
};

TEST_F(EntityTest, DefaultFormIsHiddenAndFiledNowhere)
{
    VZ_Entity a;
    VZ_Entity b;
    EXPECT_EQ(a.GetFlags(), VZ_ENTITY_HIDDEN);
    EXPECT_EQ(a.GetType(), 0);
    EXPECT_TRUE(a.GetOwnBounds().IsEmptyX());
    EXPECT_EQ(a.GetRegistry(), nullptr);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(a.GetRegistryIndex(i), -1);
    for (int i = 0; i < VZ_QUERY_MARK_COUNT; ++i) EXPECT_EQ(a.GetQueryMark(i), 0);
    EXPECT_FALSE(a.GetID().IsNull());
    // Identifiers are handed out at construction, so even two default entities can be told apart.
    EXPECT_NE(a.GetID(), b.GetID());
    EXPECT_EQ(a.GetDescription()[0], u'\0');
    a.SetType(13);  // no registry: only stored
    EXPECT_EQ(a.GetType(), 13);
}

TEST_F(EntityTest, PlacingFormBoxesAndFiles)
{
    VZ_EntityRegistry xRegistry(0);
    VZ_Entity* pxEntity = new VZ_Entity(&xRegistry, VZ_Vector3(10, 0, 5), 2, 4, 6);
    EXPECT_EQ(pxEntity->GetFlags(), 0x0Cu);
    // The box is centred on the position with half of each size to either side: x is 10 ± 1, y is
    // 0 ± 2 and z is 5 ± 3.
    const VZ_AABB xBox = pxEntity->GetBounds();
    EXPECT_EQ(xBox.m_vMin, VZ_Vector3(9, -2, 2));
    EXPECT_EQ(xBox.m_vMax, VZ_Vector3(11, 2, 8));
    EXPECT_EQ(pxEntity->GetRegistry(), &xRegistry);
    EXPECT_EQ(pxEntity->GetRegistryIndex(0), 0);
    EXPECT_EQ(xRegistry.GetAt(0), pxEntity);
}

TEST_F(EntityTest, MovesKeepTheSubclassBox)
{
    BoxedEntity xEntity(nullptr, VZ_Vector3(0, 0, 0));
    xEntity.Move(VZ_Vector3(1, 0, 0));
    // After the move the position is (1, 0, 0), so x runs from 0 to 2 while y and z stay at -1 to
    // 1.
    EXPECT_EQ(xEntity.GetBounds().m_vMin, VZ_Vector3(0, -1, -1));
    EXPECT_EQ(xEntity.GetBounds().m_vMax, VZ_Vector3(2, 1, 1));
    xEntity.SetPosition(VZ_Vector3(5, 5, 5));
    EXPECT_EQ(xEntity.GetPosition(), VZ_Vector3(5, 5, 5));
    EXPECT_EQ(xEntity.GetBounds().m_vMin, VZ_Vector3(4, 4, 4));

    VZ_Entity xPlain(nullptr, VZ_Vector3(0, 0, 0), 2, 2, 2);
    xPlain.Move(VZ_Vector3(3, 0, 0));  // the base keeps its box
    EXPECT_EQ(xPlain.GetPosition(), VZ_Vector3(3, 0, 0));
    // The position is now 3, yet the box still spans -1 to 1 as constructed, so a subclass that
    // wants its box to follow must override UpdateBounds.
    EXPECT_EQ(xPlain.GetBounds().m_vMin, VZ_Vector3(-1, -1, -1));
}

TEST_F(EntityTest, SetTypeRefilesUnderOneType)
{
    VZ_EntityRegistry xRegistry(0);
    VZ_Entity* pxEntity = new VZ_Entity(&xRegistry, VZ_Vector3(0, 0, 0), 1, 1, 1);
    pxEntity->SetType(13);
    // The second call must take the entity out of the type 13 child before filing it under 14, or
    // it would be listed under both.
    pxEntity->SetType(14);
    EXPECT_EQ(xRegistry.GetCount(), 1);
    EXPECT_EQ(xRegistry.CountOfType(13), 0);
    EXPECT_EQ(xRegistry.CountOfType(14), 1);
    EXPECT_EQ(pxEntity->GetTypeRegistry(), xRegistry.GetTypeRegistry(14, false));
    EXPECT_EQ(pxEntity->GetRegistryIndex(1), 0);
    // Deleting the entity directly takes it out of the top level and the type child, so neither
    // keeps a dangling pointer.
    delete pxEntity;
    EXPECT_EQ(xRegistry.GetCount(), 0);
    EXPECT_EQ(xRegistry.CountOfType(14), 0);
}

TEST_F(EntityTest, DeletionListenersAreToldInOrderAfterUnfiling)
{
    VZ_EntityRegistry xRegistry(0);
    std::vector<Seen> axSeen;
    // Both contexts share one vector, so the order of its records is the order in which the
    // listeners were called.
    ListenerContext axContexts[2] = {{&axSeen, 1, &xRegistry}, {&axSeen, 2, &xRegistry}};
    ASSERT_TRUE(AddEntityDestroyCallback(RecordDeletion, &axContexts[0]));
    ASSERT_TRUE(AddEntityDestroyCallback(RecordDeletion, &axContexts[1]));

    VZ_Entity* pxEntity = new VZ_Entity(&xRegistry, VZ_Vector3(0, 0, 0), 1, 1, 1);
    pxEntity->SetType(13);
    delete pxEntity;
    ASSERT_EQ(axSeen.size(), 2u);
    EXPECT_EQ(axSeen[0].m_pxEntity, pxEntity);
    EXPECT_EQ(axSeen[0].m_iListener, 1);
    EXPECT_EQ(axSeen[1].m_iListener, 2);
    // This was the sole entity in the registry, so a count above zero inside the listener would
    // mean it was still filed.
    EXPECT_FALSE(axSeen[0].m_bRegistryFilled);  // it had left the registry already

    // Both listeners use the same function, so the context alone decides which one goes. The
    // second must stay registered.
    RemoveEntityDestroyCallback(RecordDeletion, &axContexts[0]);
    axSeen.clear();
    delete new VZ_Entity();
    ASSERT_EQ(axSeen.size(), 1u);
    EXPECT_EQ(axSeen[0].m_iListener, 2);
}

// The list changes while it is being walked: the first listener removes itself and the one after
// it. The walk must neither skip wrongly nor call an entry that has just been removed.
TEST_F(EntityTest, ListenersMayRemoveListenersWhileBeingTold)
{
    std::vector<Seen> axSeen;
    ListenerContext axContexts[2] = {{&axSeen, 1, nullptr}, {&axSeen, 2, nullptr}};
    AddEntityDestroyCallback(RemoveDuringNotification, &axContexts[0]);
    AddEntityDestroyCallback(RecordDeletion, &axContexts[1]);
    delete new VZ_Entity();
    ASSERT_EQ(axSeen.size(), 1u);  // the second was removed before its turn
    delete new VZ_Entity();
    // No listener is left for the second deletion, so the count stays at 1.
    EXPECT_EQ(axSeen.size(), 1u);
}

TEST(EntityWithoutListeners, DeletionBeforeStartUpTellsNobody)
{
    // Makes sure no list exists whatever ran before. There may be none to free, so the call has to
    // accept that.
    FreeEntityDestroyCallbacks();
    std::vector<Seen> axSeen;
    ListenerContext xContext{&axSeen, 1, nullptr};
    EXPECT_FALSE(AddEntityDestroyCallback(RecordDeletion, &xContext));
    delete new VZ_Entity();
    EXPECT_TRUE(axSeen.empty());
}
}  // namespace
}  // namespace VZR
