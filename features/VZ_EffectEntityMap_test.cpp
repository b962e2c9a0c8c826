// Grouping by technique: one preparation and begin per group, newest entity first, nothing
// after Clear, and keys kept across frames.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "features/VZ_EffectEntityMap.h"
#include "foundation/VZ_Entity.h"
#include "render/RenderEffectTechnique.h"

namespace VZR {
namespace {
std::vector<std::string> g_xLog;

class LoggedTechnique : public RenderEffectTechnique {
public:
    explicit LoggedTechnique(std::string sName) : m_sName(std::move(sName)) {}
    void Prepare() override { g_xLog.push_back("begin " + m_sName); }
    std::string m_sName;
};

class LoggedEntity : public VZ_Entity {
public:
    LoggedEntity(std::string sName, RenderEffectTechnique* pxTechnique) : m_sName(std::move(sName))
    {
        SetRenderGroup(pxTechnique, nullptr);
    }
    void RenderCulled(RenderEffectTechnique* pxTechnique, DWORD dwFlags) override
    {
        g_xLog.push_back(m_sName + " " + static_cast<LoggedTechnique*>(pxTechnique)->m_sName + " " +
                         std::to_string(dwFlags));
    }
    std::string m_sName;
};

class EffectEntityMapTest : public ::testing::Test {
protected:
    void SetUp() override { g_xLog.clear(); }
};

TEST_F(EffectEntityMapTest, GroupsDrawNewestFirstInsideOneBegin)
{
    LoggedTechnique xA("A"), xB("B");
    LoggedEntity e1("e1", &xA), e2("e2", &xB), e3("e3", &xA), xNone("none", nullptr);
    VZ_EffectEntityMap xMap;
    for (VZ_Entity* e : {static_cast<VZ_Entity*>(&e1), static_cast<VZ_Entity*>(&e2), static_cast<VZ_Entity*>(&e3),
                         static_cast<VZ_Entity*>(&xNone)})
        xMap.Add(e);
    EXPECT_EQ(xMap.GetKeyCount(), 2u);
    xMap.RenderAll(5);
    // Map order is by technique identity; check each group's run rather than which comes first.
    std::vector<std::string> xGroupA = {"begin A", "e3 A 5", "e1 A 5"};
    std::vector<std::string> xGroupB = {"begin B", "e2 B 5"};
    ASSERT_EQ(g_xLog.size(), 5u);
    const bool bAFirst = g_xLog[0] == "begin A";
    std::vector<std::string> xExpected = bAFirst ? xGroupA : xGroupB;
    const auto& xSecond = bAFirst ? xGroupB : xGroupA;
    xExpected.insert(xExpected.end(), xSecond.begin(), xSecond.end());
    EXPECT_EQ(g_xLog, xExpected);
}

TEST_F(EffectEntityMapTest, ClearLeavesKeysAndDrawsNothing)
{
    LoggedTechnique xA("A");
    LoggedEntity e1("e1", &xA), e2("e2", &xA);
    VZ_EffectEntityMap xMap;
    xMap.Add(&e1);
    xMap.Add(&e2);
    xMap.Clear();
    xMap.RenderAll(0);
    EXPECT_TRUE(g_xLog.empty());
    EXPECT_EQ(xMap.GetKeyCount(), 1u);
    EXPECT_EQ(xMap.GetHead(&xA), nullptr);

    // The next frame reuses the key; an entity added again starts a fresh chain.
    xMap.Add(&e1);
    EXPECT_EQ(xMap.GetHead(&xA), &e1);
    EXPECT_EQ(e1.GetRenderGroupNext(), nullptr);
    xMap.RenderAll(1);
    EXPECT_EQ(g_xLog, (std::vector<std::string>{"begin A", "e1 A 1"}));
}
}  // namespace
}  // namespace VZR
