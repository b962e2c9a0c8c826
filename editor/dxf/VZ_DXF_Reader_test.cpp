#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/dxf/VZ_DXF_Document.h"
#include "editor/dxf/VZ_DXF_DrawEntity_Insert.h"
#include "editor/dxf/VZ_DXF_DrawEntity_LWPolyLine.h"
#include "editor/dxf/VZ_DXF_DrawEntity_Line.h"
#include "editor/dxf/VZ_DXF_DrawEntity_PolyLine.h"
#include "editor/dxf/VZ_DXF_Group.h"
#include "editor/dxf/VZ_DXF_ImportProgress.h"
#include "editor/dxf/VZ_DXF_TestSupport.h"
#include "foundation/VZ_FileStream.h"

using namespace VZR;
using namespace VZR::DXFTest;

namespace {

class DXFReaderTest : public DrawingFileTest {};

std::string TwoLines(bool crlf)
{
    DrawingWriter w(crlf);
    w.BeginSection("ENTITIES");
    w.Line("0", 0, 0, 0, 10, 0, 0).Line("0", 10, 0, 0, 10, 5, 2);
    return w.EndSection().EndOfFile().Text();
}

}  // namespace

TEST(DXFGroupTest, ValueConversions)
{
    EXPECT_EQ(DXFToInt("  0"), 0);
    EXPECT_EQ(DXFToInt(" 70abc"), 70);
    EXPECT_EQ(DXFToInt("-12"), -12);
    EXPECT_EQ(DXFToInt("x"), 0);
    EXPECT_EQ(DXFToInt("99999999999999"), 2147483647);
    EXPECT_EQ(DXFToInt("-99999999999999"), -2147483647 - 1);
    EXPECT_EQ(DXFToHex(" 1F"), 0x1Fu);
    EXPECT_EQ(DXFToHex("abcdef012"), 0xbcdef012u);
    EXPECT_FLOAT_EQ(DXFToFloat(" 1.5E+03"), 1500.0f);
    EXPECT_FLOAT_EQ(DXFToFloat("+.25"), 0.25f);
    EXPECT_EQ(DXFToFloat("nan"), 0.0f);
    EXPECT_EQ(DXFToFloat("1e99"), 0.0f);
    EXPECT_EQ(DXFToFloat(""), 0.0f);
    EXPECT_EQ(DXFNameKey("Road 1"), DXFNameKey("Road1"));
    EXPECT_NE(DXFNameKey("road1"), DXFNameKey("Road1"));
    EXPECT_TRUE(DXFNamesEqual("EnDsEc", "ENDSEC"));
    EXPECT_FALSE(DXFNamesEqual(" ENDSEC", "ENDSEC"));
}

TEST_F(DXFReaderTest, RightAlignedCodesAndBlankValues)
{
    // " SECTION" with a leading blank is no section; the real one after it is found.
    const std::string text = "  0\n SECTION\n  2\nENTITIES\n  0\nLINE\n 10\n1\n  0\nENDSEC\n"
                             "  0\nSECTION\n  2\nENTITIES\n  0\nLINE\n 11\n2\n  0\nENDSEC\n  0\nEOF\n";
    auto document = Import(text);
    ASSERT_EQ(document->m_xEntities.size(), 1u);
    EXPECT_FLOAT_EQ(static_cast<VZ_DXF_DrawEntity_Line&>(*document->m_xEntities[0]).m_vEnd.x, 2.0f);
}

TEST_F(DXFReaderTest, CrLfReadsLikeLf)
{
    auto lf = Import(TwoLines(false));
    auto crlf = Import(TwoLines(true));
    ASSERT_EQ(lf->m_xEntities.size(), 2u);
    ASSERT_EQ(crlf->m_xEntities.size(), 2u);
    const VZ_DXF_Layer* a = Layer(*lf, "LineLayer");
    const VZ_DXF_Layer* b = Layer(*crlf, "LineLayer");
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->m_xLineMesh, b->m_xLineMesh);
    EXPECT_EQ(a->m_xLineMesh.size(), 4u);
}

TEST_F(DXFReaderTest, MixedCaseKeywordsAndSectionsInAnyOrder)
{
    const std::string text =
        "0\nsection\n2\nEntities\n0\nline\n8\nFairway\n10\n1\n0\nEndSec\n"
        "0\nSECTION\n2\nheader\n9\n$insunits\n70\n4\n0\nENDSEC\n"
        "0\nSection\n2\nTABLES\n0\nTABLE\n2\nLayer\n70\n1\n0\nLAYER\n2\nFairway\n0\nENDTAB\n0\nENDSEC\n"
        "0\nEOF\n";
    auto document = Import(text);
    ASSERT_EQ(document->m_xEntities.size(), 1u);
    EXPECT_EQ(document->m_xHeader.GetInteger("$INSUNITS"), 4);
    EXPECT_FLOAT_EQ(document->m_fUnitFactor, 0.001f);
    ASSERT_EQ(document->GetLayerCount(), 1);
    EXPECT_EQ(document->m_xEntities[0]->m_pLayer, document->GetLayer(0));
}

TEST_F(DXFReaderTest, WithoutTablesEntitiesLandOnDefaultLayers)
{
    const std::string text = "0\nSECTION\n2\nENTITIES\n"
                             "0\nLINE\n10\n0\n11\n1\n"           // no layer group
                             "0\nLINE\n8\nNoSuchLayer\n11\n1\n"  // a layer nobody has
                             "0\nARC\n8\nNoSuchLayer\n40\n1\n"
                             "0\nENDSEC\n0\nEOF\n";
    auto document = Import(text);
    ASSERT_EQ(document->GetLayerCount(), VZ_DXF_Document::kDefaultLayerCount);
    const char* names[] = {"DefaultLayer",    "TextLayer",     "LineLayer",  "PointLayer",
                           "LWPolyLineLayer", "PolyLineLayer", "SplineLayer"};
    for (int i = 0; i < VZ_DXF_Document::kDefaultLayerCount; ++i)
        EXPECT_STREQ(document->GetLayer(i)->m_szName, names[i]);
    ASSERT_EQ(document->m_xEntities.size(), 3u);
    EXPECT_EQ(document->m_xEntities[0]->m_pLayer, Layer(*document, "LineLayer"));
    EXPECT_EQ(document->m_xEntities[1]->m_pLayer, Layer(*document, "LineLayer"));
    EXPECT_EQ(document->m_xEntities[2]->m_pLayer, Layer(*document, "DefaultLayer"));
    EXPECT_EQ(Layer(*document, "LineLayer")->m_xLineMesh.size(), 4u);
    EXPECT_EQ(Layer(*document, "DefaultLayer")->m_xLineMesh.size(), 20u);
}

TEST_F(DXFReaderTest, LayerTableNamesCapacityAndMissingLayers)
{
    const std::string text = "0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nLAYER\n5\n2\n100\nAcDbSymbolTable\n70\n3\n"
                             "0\nLAYER\n2\nRoad 1\n62\n3\n0\nLAYER\n2\nRoad1\n0\nLAYER\n2\nroad1\n"
                             "0\nLAYER\n2\nBeyond\n0\nENDTAB\n0\nENDSEC\n"
                             "0\nSECTION\n2\nENTITIES\n0\nLINE\n8\nRoad1\n0\nLINE\n8\nroad1\n0\nLINE\n8\nBeyond\n"
                             "0\nENDSEC\n0\nEOF\n";
    auto document = Import(text);
    ASSERT_EQ(document->GetLayerCount(), 3);  // the fourth record is beyond the announced three
    EXPECT_EQ(document->m_dwLayerTableHandle, 2u);
    EXPECT_STREQ(document->m_szLayerTableMarker, "AcDbSymbolTable");
    EXPECT_EQ(document->GetLayer(0)->m_iColourNumber, 3);
    ASSERT_EQ(document->m_xEntities.size(), 3u);
    EXPECT_EQ(document->m_xEntities[0]->m_pLayer, document->GetLayer(0));  // blanks do not count
    EXPECT_EQ(document->m_xEntities[1]->m_pLayer, document->GetLayer(2));  // case does
    EXPECT_EQ(document->m_xEntities[2]->m_pLayer, nullptr);                // not in the table
}

TEST_F(DXFReaderTest, LayerTableAnnouncingNoneOrAHugeNumber)
{
    for (const char* capacity : {"0", "-5", "2000000000"}) {
        SCOPED_TRACE(capacity);
        const std::string text = std::string("0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nLAYER\n70\n") + capacity +
                                 "\n0\nLAYER\n2\nA\n0\nENDTAB\n0\nENDSEC\n0\nEOF\n";
        auto document = Import(text);
        EXPECT_EQ(document->GetLayerCount(), capacity[0] == '2' ? 1 : 0);
        EXPECT_LE(document->m_iLayerCapacity, VZ_DXF_Document::kMaxLayers);
    }
}

TEST_F(DXFReaderTest, HeaderVariables)
{
    const std::string text = "0\nSECTION\n2\nHEADER\n"
                             "9\n$EXTMIN\n10\n1\n20\n2\n30\n3\n"
                             "9\n$limmax\n10\n7\n20\n8\n"
                             "9\n$DIMSCALE\n40\n2.5\n"
                             "9\n$ACADVER\n1\nAC1015\n"
                             "9\n$DIMAUNIT\n290\n1\n"  // a group the header does not take
                             "9\n$NOTAVARIABLE\n70\n9\n"
                             "9\n$INSUNITS\n70\n2\n"
                             "0\nENDSEC\n0\nEOF\n";
    auto document = Import(text);
    const VZ_DXF_Header& h = document->m_xHeader;
    EXPECT_EQ(h.GetPoint("$EXTMIN"), VZ_Vector3(1, 2, 3));
    EXPECT_EQ(h.GetPoint("$LIMMAX"), VZ_Vector3(7, 8, 0));
    EXPECT_FLOAT_EQ(h.GetReal("$DIMSCALE"), 2.5f);
    EXPECT_EQ(h.GetInteger("$DIMAUNIT"), 0);
    EXPECT_EQ(VZ_DXF_Header::FindSlot("$NOTAVARIABLE"), -1);
    EXPECT_EQ(h.GetInteger("$INSUNITS"), 2);  // the last variable is stored at ENDSEC
    EXPECT_FLOAT_EQ(document->m_fUnitFactor, 0.3048f);
    EXPECT_EQ(VZ_DXF_Header::GetKind(VZ_DXF_Header::FindSlot("$acadver")), VZ_DXF_Header::kText);
}

TEST_F(DXFReaderTest, LongValueShiftsTheFollowingGroups)
{
    // 70 characters: the first 63 are the value, the other 7 come as the next line (a code),
    // so the pairs after it are shifted by one line.
    const std::string longName(70, 'A');
    const std::string text = "0\nSECTION\n2\nENTITIES\n0\nLINE\n1\n" + longName + "\n10\n5\n0\nENDSEC\n0\nEOF\n";
    auto document = Import(text);
    ASSERT_EQ(document->m_xEntities.size(), 1u);
    // "AAAAAAA" (code 0) with value "10", then "5" (code 5) with value "0"...: the LINE ends
    // at the shifted group and nothing is taken as its start.
    EXPECT_EQ(static_cast<VZ_DXF_DrawEntity_Line&>(*document->m_xEntities[0]).m_vStart, VZ_Vector3(0, 0, 0));

    VZ_FileStream stream;
    FileTest::WriteBytes(file, text.data(), text.size());
    ASSERT_TRUE(stream.OpenReadText(Path().c_str()));
    VZ_DXF_Group group;
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(ReadDXFGroup(stream, group));
    ASSERT_TRUE(ReadDXFGroup(stream, group));
    EXPECT_EQ(group.m_iCode, 1);
    EXPECT_EQ(std::string(group.m_szValue), longName.substr(0, 63));
}

TEST_F(DXFReaderTest, EmptyAndForeignFilesGiveNoEntities)
{
    for (const std::string& text : {std::string(), std::string("hello\nworld\n"), std::string("\x01\x02\x03", 3)}) {
        auto document = Import(text);
        EXPECT_TRUE(document->m_xEntities.empty());
        EXPECT_EQ(document->GetLayerCount(), VZ_DXF_Document::kDefaultLayerCount);
        EXPECT_FALSE(document->m_bImporting);
    }
}

TEST_F(DXFReaderTest, MissingFileFailsAndReportsTheSteps)
{
    struct Recorder : VZ_DXF_ImportProgress {
        std::vector<int> steps;
        void VBegin() override { steps.push_back(VZ_DXF_ImportProgress::kImportDXF); }
        void VStep(int id) override { steps.push_back(id); }
        void VEnd() override { steps.push_back(-1); }
    } recorder;
    VZ_DXF_Document document;
    EXPECT_FALSE(document.Import(Path().c_str(), &recorder));
    EXPECT_EQ(recorder.steps, (std::vector<int>{279, -1}));
    EXPECT_FALSE(document.m_bImporting);

    recorder.steps.clear();
    FileTest::WriteBytes(file, "0\nEOF\n", 6);
    VZ_DXF_Document read;
    EXPECT_TRUE(read.Import(Path().c_str(), &recorder));
    EXPECT_EQ(recorder.steps, (std::vector<int>{279, 283, 284, 285, 286, -1}));
}

TEST_F(DXFReaderTest, TruncatedFilesEndTheReadAndKeepWhatCameBefore)
{
    const std::string full = "0\nSECTION\n2\nENTITIES\n0\nLINE\n10\n1\n11\n2\n0\nPOLYLINE\n8\n0\n"
                             "0\nVERTEX\n10\n1\n0\nVERTEX\n10\n2\n0\nVERTEX\n10\n3\n0\nSEQEND\n0\nENDSEC\n0\nEOF\n";
    // Cut after every line in turn: no read may spin, and the complete entities stay.
    const size_t sectionRead = full.find("ENTITIES\n") + 9, sectionEnded = full.find("ENDSEC\n") + 7;
    size_t cut = 0;
    while ((cut = full.find('\n', cut + 1)) != std::string::npos && cut + 1 < full.size()) {
        auto document = Import(full.substr(0, cut + 1));
        EXPECT_FALSE(document->m_bImporting);
        EXPECT_EQ(document->IsIncomplete(), cut + 1 >= sectionRead && cut + 1 < sectionEnded) << cut;
    }
    // Cut inside the vertices: the polyline keeps those read so far.
    auto document = Import(full.substr(0, full.find("0\nVERTEX\n10\n3")));
    ASSERT_EQ(document->m_xEntities.size(), 2u);
    EXPECT_EQ(static_cast<VZ_DXF_DrawEntity_PolyLine&>(*document->m_xEntities[1]).m_xVertices.size(), 2u);
    EXPECT_TRUE(document->IsIncomplete());
}

TEST_F(DXFReaderTest, LyingCountsAreCappedByTheFile)
{
    const std::string text = "0\nSECTION\n2\nENTITIES\n0\nLWPOLYLINE\n90\n2000000000\n10\n1\n20\n2\n10\n3\n20\n4\n"
                             "0\nSPLINE\n72\n2000000000\n73\n2000000000\n74\n2000000000\n"
                             "0\nLEADER\n76\n2000000000\n10\n1\n"
                             "0\nHATCH\n78\n2000000000\n91\n2000000000\n0\nENDSEC\n0\nEOF\n";
    auto document = Import(text);
    ASSERT_EQ(document->m_xEntities.size(), 4u);
    const auto& polyline = static_cast<VZ_DXF_DrawEntity_LWPolyLine&>(*document->m_xEntities[0]);
    EXPECT_LT(polyline.m_xVertices.size(), text.size());
    EXPECT_FLOAT_EQ(polyline.m_xVertices[1].y, 4.0f);
}

TEST_F(DXFReaderTest, SelfInsertingBlocksAreRefused)
{
    // Block "A" places itself; "B" is renamed to "C" after an unread record and then places
    // "C", that is itself; "D" places "A" and so keeps its INSERT (A's own one is refused).
    const std::string text = "0\nSECTION\n2\nBLOCKS\n"
                             "0\nBLOCK\n2\nA\n0\nLINE\n10\n0\n11\n1\n0\nINSERT\n2\nA\n0\nENDBLK\n"
                             "0\nBLOCK\n2\nB\n0\nVIEWPORT\n2\nC\n0\nINSERT\n2\nC\n0\nENDBLK\n"
                             "0\nBLOCK\n2\nD\n0\nINSERT\n2\nA\n0\nENDBLK\n0\nENDSEC\n"
                             "0\nSECTION\n2\nENTITIES\n0\nINSERT\n2\nA\n0\nINSERT\n2\nC\n0\nINSERT\n2\nD\n"
                             "0\nENDSEC\n0\nEOF\n";
    auto document = Import(text);
    ASSERT_EQ(document->m_xBlocks.size(), 3u);
    auto insertIn = [&](int block) {
        return static_cast<VZ_DXF_DrawEntity_Insert*>(document->m_xBlocks[block]->m_xEntities.back().get());
    };
    EXPECT_EQ(insertIn(0)->m_pBlock, nullptr);
    EXPECT_EQ(insertIn(1)->m_pBlock, nullptr);
    EXPECT_EQ(insertIn(2)->m_pBlock, document->m_xBlocks[0].get());
    // The top-level INSERT of A gives A's LINE to its layer; D's INSERT (on the default layer,
    // having no layer group) gives its whole block, A's LINE, to the default layer.
    EXPECT_EQ(Layer(*document, "LineLayer")->m_xLineMesh.size(), 2u);
    EXPECT_EQ(Layer(*document, "DefaultLayer")->m_xLineMesh.size(), 2u);
}

TEST_F(DXFReaderTest, DeepNestingIsCappedAndWideNestingBounded)
{
    // A chain of blocks each placing the one before it twice: the depth past the cap is cut,
    // and the doubling cannot make the geometry grow beyond its bound.
    std::string text = "0\nSECTION\n2\nBLOCKS\n0\nBLOCK\n2\nB0\n0\nLINE\n10\n0\n11\n1\n0\nENDBLK\n";
    const int depth = 40;
    for (int i = 1; i <= depth; ++i) {
        const std::string prev = "B" + std::to_string(i - 1);
        text += "0\nBLOCK\n2\nB" + std::to_string(i) + "\n0\nINSERT\n2\n" + prev + "\n0\nINSERT\n2\n" + prev +
                "\n0\nENDBLK\n";
    }
    text += "0\nENDSEC\n0\nSECTION\n2\nENTITIES\n0\nINSERT\n2\nB" + std::to_string(depth) + "\n0\nENDSEC\n0\nEOF\n";
    auto document = Import(text);
    const VZ_DXF_Layer* layer = Layer(*document, "LineLayer");
    ASSERT_TRUE(layer);
    // B1 .. B8 nest; the INSERTs of B9 into B8 are refused, so B9 and above give nothing.
    EXPECT_EQ(document->m_xBlocks[8]->CountLineVertices(), 256u);
    EXPECT_EQ(document->m_xBlocks[9]->CountLineVertices(), 0u);
    EXPECT_LE(layer->m_xLineMesh.size(), VZ_DXF_Document::kMaxLayerPoints);
}

TEST_F(DXFReaderTest, BlocksAreFoundByNameInALongChain)
{
    // Two blocks share a name (the first is the one placed), and a long chain of blocks each
    // places the one before it: every INSERT finds its block by name, whatever its place.
    const int chain = 50000;
    std::string text = "0\nSECTION\n2\nBLOCKS\n0\nBLOCK\n2\nC0\n0\nLINE\n10\n0\n11\n1\n0\nENDBLK\n"
                       "0\nBLOCK\n2\nC0\n0\nLINE\n10\n0\n11\n1\n0\nLINE\n10\n0\n11\n1\n0\nENDBLK\n";
    for (int i = 1; i <= chain; ++i)
        text += "0\nBLOCK\n2\nC" + std::to_string(i) + "\n0\nINSERT\n2\nC" + std::to_string(i - 1) + "\n0\nENDBLK\n";
    text += "0\nENDSEC\n0\nEOF\n";
    auto document = Import(text);
    ASSERT_EQ(document->m_xBlocks.size(), size_t(chain) + 2);
    EXPECT_EQ(document->FindBlock(DXFNameKey("C0")), document->m_xBlocks[0].get());
    const auto insertIn = [&](size_t block) {
        return static_cast<VZ_DXF_DrawEntity_Insert*>(document->m_xBlocks[block]->m_xEntities.back().get());
    };
    EXPECT_EQ(insertIn(2)->m_pBlock, document->m_xBlocks[0].get());
    EXPECT_EQ(insertIn(5)->m_pBlock, document->m_xBlocks[4].get());
    // Past the nesting cap the chain is cut; the far end reaches no line.
    EXPECT_EQ(insertIn(size_t(VZ_DXF_Document::kMaxInsertNesting) + 1)->m_pBlock,
              document->m_xBlocks[size_t(VZ_DXF_Document::kMaxInsertNesting)].get());
    EXPECT_EQ(document->m_xBlocks.back()->CountLineVertices(), 0u);
    // C3 reaches the first C0 (one line), not the second (two).
    EXPECT_EQ(document->m_xBlocks[4]->CountLineVertices(), 1u);
}

TEST_F(DXFReaderTest, GeometryOfAllLayersIsBounded)
{
    // A block whose nesting multiplies a few lines into millions of segments, placed on forty
    // layers at once: each layer is capped, and all of them together.
    const int layers = 40;
    std::string text = "0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nLAYER\n70\n" + std::to_string(layers) + "\n";
    for (int i = 0; i < layers; ++i) text += "0\nLAYER\n2\nL" + std::to_string(i) + "\n";
    text += "0\nENDTAB\n0\nENDSEC\n0\nSECTION\n2\nBLOCKS\n0\nBLOCK\n2\nB0\n";
    for (int i = 0; i < 16; ++i) text += "0\nLINE\n8\nL0\n11\n1\n";
    text += "0\nENDBLK\n";
    for (int level = 1; level <= 7; ++level) {
        text += "0\nBLOCK\n2\nB" + std::to_string(level) + "\n";
        for (int i = 0; i < 8; ++i) text += "0\nINSERT\n8\nL0\n2\nB" + std::to_string(level - 1) + "\n";
        text += "0\nENDBLK\n";
    }
    text += "0\nBLOCK\n2\nTOP\n";
    for (int i = 0; i < layers; ++i) text += "0\nINSERT\n8\nL" + std::to_string(i) + "\n2\nB7\n";
    text += "0\nENDBLK\n0\nENDSEC\n0\nSECTION\n2\nENTITIES\n0\nINSERT\n2\nTOP\n0\nENDSEC\n0\nEOF\n";
    auto document = Import(text);
    size_t total = 0;
    for (int i = 0; i < document->GetLayerCount(); ++i) {
        const size_t points = document->GetLayer(i)->m_xLineMesh.size();
        EXPECT_LE(points, VZ_DXF_Document::kMaxLayerPoints);
        EXPECT_EQ(points % 2, 0u);
        total += points;
    }
    EXPECT_EQ(document->GetLayer(0)->m_xLineMesh.size(), VZ_DXF_Document::kMaxLayerPoints);
    EXPECT_EQ(total, VZ_DXF_Document::kMaxDrawingPoints);
}

TEST_F(DXFReaderTest, CurrentDrawingIsReplacedAndFreed)
{
    SetCurrentDXFDocument(Import(TwoLines(false)));
    ASSERT_NE(GetCurrentDXFDocument(), nullptr);
    EXPECT_EQ(GetCurrentDXFDocument()->m_xEntities.size(), 2u);
    SetCurrentDXFDocument(std::make_unique<VZ_DXF_Document>());
    EXPECT_TRUE(GetCurrentDXFDocument()->m_xEntities.empty());
    FreeDXFDocument();
    EXPECT_EQ(GetCurrentDXFDocument(), nullptr);
    FreeDXFDocument();  // without a drawing: nothing
}
