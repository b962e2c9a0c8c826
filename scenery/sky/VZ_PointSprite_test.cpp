/*
 * Checks the sprite list's order, links and count as sprites are created and destroyed, without a
 * device or any drawing. The list is static and shared by the tests, so each one destroys its
 * sprites and ends with a count of zero.
 */
#include "scenery/sky/VZ_PointSprite.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "scenery/sky/VZ_PointSpriteManager.h"

namespace VZR {
namespace {

// Follows the forward links only, so the tests check the backward links and the tail separately.
std::vector<VZ_PointSprite*> List()
{
    std::vector<VZ_PointSprite*> out;
    for (VZ_PointSprite* s = VZ_PointSpriteManager::GetFirst(); s != nullptr; s = s->m_pxNext) out.push_back(s);
    return out;
}

TEST(VZ_PointSprite, RemovingMovesTheLastSpriteIntoTheGap)
{
    // Sprites left over from elsewhere would upset the exact lists compared below.
    ASSERT_EQ(VZ_PointSpriteManager::GetCount(), 0);
    auto a = std::make_unique<VZ_PointSprite>(0.f, 0.f, 0.f, 0xFFFFFFFFu, nullptr);
    auto b = std::make_unique<VZ_PointSprite>(1.f, 0.f, 0.f, 0xFFFFFFFFu, nullptr);
    auto c = std::make_unique<VZ_PointSprite>(2.f, 0.f, 0.f, 0xFFFFFFFFu, nullptr);
    EXPECT_EQ(b->m_fSize, 1.0f);
    EXPECT_EQ(b->m_fMaxSize, 10.0f);
    EXPECT_EQ(List(), (std::vector<VZ_PointSprite*>{a.get(), b.get(), c.get()}));

    // From a b c, c moves to the front and b becomes the tail, so c's backward link has to be
    // cleared.
    a.reset();  // the first of three: the last takes its place
    EXPECT_EQ(List(), (std::vector<VZ_PointSprite*>{c.get(), b.get()}));
    EXPECT_EQ(VZ_PointSpriteManager::GetLast(), b.get());
    EXPECT_EQ(c->m_pxPrev, nullptr);
    // A sprite no longer listed is ignored: a second removal, then its own destructor's.
    auto e = std::make_unique<VZ_PointSprite>(4.f, 0.f, 0.f, 0xFFFFFFFFu, nullptr);
    // The first call unlinks e and the second finds nothing; the count must drop once only, or the
    // 2 expected below would fail.
    VZ_PointSpriteManager::Remove(e.get());
    VZ_PointSpriteManager::Remove(e.get());
    e.reset();
    EXPECT_EQ(List(), (std::vector<VZ_PointSprite*>{c.get(), b.get()}));
    EXPECT_EQ(VZ_PointSpriteManager::GetCount(), 2);

    auto d = std::make_unique<VZ_PointSprite>(3.f, 0.f, 0.f, 0xFFFFFFFFu, nullptr);
    // The list is c b d, so the sprite that fills the gap is also b's next neighbour, the case
    // Remove handles apart.
    b.reset();  // the middle of three
    EXPECT_EQ(List(), (std::vector<VZ_PointSprite*>{c.get(), d.get()}));
    EXPECT_EQ(d->m_pxPrev, c.get());
    d.reset();  // the last
    EXPECT_EQ(List(), (std::vector<VZ_PointSprite*>{c.get()}));
    c.reset();  // the only one
    EXPECT_EQ(VZ_PointSpriteManager::GetFirst(), nullptr);
    EXPECT_EQ(VZ_PointSpriteManager::GetLast(), nullptr);
    EXPECT_EQ(VZ_PointSpriteManager::GetCount(), 0);
}

// Of 130 sprites, indices 0 to 127 are listed; 128 and 129 are turned away and keep null links.
TEST(VZ_PointSprite, AtMost128AreListed)
{
    std::vector<std::unique_ptr<VZ_PointSprite>> sprites;
    for (int i = 0; i < 130; ++i) sprites.push_back(std::make_unique<VZ_PointSprite>(0.f, 0.f, 0.f, 0u, nullptr));
    EXPECT_EQ(VZ_PointSpriteManager::GetCount(), 128);
    EXPECT_EQ(VZ_PointSpriteManager::GetLast(), sprites[127].get());
    EXPECT_EQ(sprites[129]->m_pxPrev, nullptr);
    sprites.pop_back();  // an unlisted sprite goes without touching the list
    EXPECT_EQ(VZ_PointSpriteManager::GetCount(), 128);
    // Sprite 128 is still alive and unlisted here, so the count reaches zero only if its removal
    // is not counted.
    sprites.clear();
    EXPECT_EQ(VZ_PointSpriteManager::GetCount(), 0);
}

}  // namespace
}  // namespace VZR
