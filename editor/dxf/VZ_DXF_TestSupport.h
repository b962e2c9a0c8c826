// Helpers of the DXF tests: a scratch file per test into which a drawing's text is written and
// imported. Not used by the game.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "editor/dxf/VZ_DXF_Document.h"
#include "editor/dxf/VZ_DXF_DrawingWriter.h"
#include "editor/dxf/VZ_DXF_Group.h"
#include "foundation/VZ_FileTestSupport.h"

namespace VZR::DXFTest {

class DrawingFileTest : public FileTest::ScratchFileTest {
protected:
    DrawingFileTest() : ScratchFileTest("vzdxf") {}

    // Writes the text and imports it into a new drawing; the import must succeed.
    std::unique_ptr<VZ_DXF_Document> Import(const std::string& text)
    {
        FileTest::WriteBytes(file, text.data(), text.size());
        auto document = std::make_unique<VZ_DXF_Document>();
        EXPECT_TRUE(document->Import(Path().c_str()));
        return document;
    }

    static VZ_DXF_Layer* Layer(const VZ_DXF_Document& document, const char* name)
    {
        return document.FindLayer(DXFNameKey(name));
    }
};

}  // namespace VZR::DXFTest
