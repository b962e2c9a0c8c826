// Test support of the vegetation dialogs: the interface fixture with a model manager holding
// cube models under the objects folder's names, each kept loaded by one reference of the test
// (the dialogs purge what nobody holds, as a real objects folder would load it again).
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "foundation/VZ_EntityRegistry.h"
#include "render/VZ_Model.h"
#include "render/VZ_ModelManager.h"
#include "render/VZ_ModelTestSupport.h"
#include "render/VZ_ModelWriter.h"
#include "ui/VZ_UITestSupport.h"

namespace VZR::VegetationTest {
class ModelsFixture : public UITest::UIFixture {
protected:
    // Names under the objects folder ("Objects\\" is put before each).
    void SetUpModels(std::initializer_list<const char16_t*> xNames)
    {
        SetUpUI({});
        if (!real) return;
        models = std::make_unique<VZ_ModelManager>();
        const std::vector<BYTE> image = VZ_ModelWriter::WriteContainer(ModelTest::Cube());
        for (const char16_t* s : xNames) {
            const std::u16string sPath = std::u16string(u"Objects\\") + s;
            VZ_Model* m = models->LoadFromImage(sPath.c_str(), nullptr, image.data(), image.size(), 0);
            ASSERT_NE(m, nullptr);
            m->AddReference();
            held.push_back(m);
        }
    }
    void TearDown() override
    {
        registry.Clear();
        for (VZ_Model* m : held) m->ReleaseReference();
        models.reset();
        UITest::UIFixture::TearDown();
    }
    VZ_EntityRegistry registry{0};
    std::unique_ptr<VZ_ModelManager> models;
    std::vector<VZ_Model*> held;
};
}  // namespace VZR::VegetationTest
