/*
 * Tests the shot record in memory and through XML. SampleStart supplies one shot with awkward
 * float values, which RecordShot copies into a record. The round trip then saves that record,
 * prints and parses the document, and loads a second record for comparison. The last test loads a
 * sparse element to show what happens to absent keys.
 */
#include "round/golfers/VZ_ShotHistoryRecord.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <cmath>
#include <cstring>

#include "platform/VZPlatformText.h"

namespace VZR {
namespace {

VZ_ShotStart SampleStart()
{
    VZ_ShotStart start;
    start.Club = 3;
    start.OnTee = true;
    start.BallPos = {10.5f, -0.0f, 1e-40f};  // -0 and a denormal come back bit for bit
    VZ_Matrix::Identity(start.BallOrientation);
    start.BallOrientation.m[3][0] = 0.1f;
    // A third has no exact binary form, so the matrix comes back unchanged only if enough digits
    // are written.
    start.BallOrientation.m[1][2] = -1.0f / 3.0f;
    start.BallLinearVelocity = {1.0f, 2.0f, 3.0f};
    start.BallAngularVelocity = {-4.0f, 0.5f, 0.25f};
    start.CharPos = {9.0f, 8.0f, 7.0f};
    start.ShotPower = 0.75f;
    start.HasHole = true;
    start.HoleNumber = 7;
    start.HoleHasPin = true;
    start.HolePinShown = false;
    return start;
}

// Compares bytes, because == would accept 0 for -0 and miss a lost sign.
bool SameBits(const void* a, const void* b, size_t n)
{
    return std::memcmp(a, b, n) == 0;
}

TEST(ShotHistory, RecordShot)
{
    VZ_ShotHistoryRecord record;
    EXPECT_EQ(record.Valid, 0);
    EXPECT_EQ(record.Club, 19);
    EXPECT_TRUE(record.StartOriMat.IsIdentity());
    record.RecordShot(SampleStart(), 2, 30);
    EXPECT_EQ(record.Valid, 1);
    EXPECT_EQ(record.Club, 3);
    EXPECT_EQ(record.BallOnTee, 1);
    EXPECT_EQ(record.NumShots, 2);
    EXPECT_EQ(record.TotalNumShots, 30);
    EXPECT_EQ(record.HoleNum, 7);
    EXPECT_EQ(record.PinInCup, 0);  // the flagstick was out

    // The same record is used again, so PinInCup has to go from 0 back to 1 although the sample's
    // pin is still hidden.
    VZ_ShotStart practice = SampleStart();
    practice.HoleNumber = -1;  // practice areas count the pin as in
    record.RecordShot(practice, 1, 1);
    EXPECT_EQ(record.PinInCup, 1);
    record.Reset();
    EXPECT_EQ(record.Valid, 0);
    EXPECT_FALSE(record.HasHole);
}

TEST(ShotHistory, ReplayXmlRoundTrip)
{
    VZ_ShotHistoryRecord record;
    record.RecordShot(SampleStart(), 2, 30);
    // The accented letter lies outside ASCII, so it checks the conversion to narrow text and back.
    Platform::WideCopy(record.HudMsg1, 256, u"Fairway \u00e9");
    Platform::WideCopy(record.HudMsg2, 256, u"Distance Hit 200 yds");

    TiXmlDocument doc;
    doc.LinkEndChild(new TiXmlElement("Player"));
    ASSERT_NE(record.SaveXML(doc.RootElement()), nullptr);
    // Printing and parsing again makes the values pass through real XML text instead of the tree
    // that SaveXML built.
    TiXmlPrinter printer;
    doc.Accept(&printer);
    TiXmlDocument again;
    again.Parse(printer.CStr());

    VZ_ShotHistoryRecord back;
    back.LoadXML(again.RootElement()->FirstChildElement("Replay"));
    EXPECT_EQ(back.Valid, 1);
    EXPECT_EQ(back.Club, 3);
    EXPECT_EQ(back.BallOnTee, 1);
    EXPECT_EQ(back.NumShots, 2);
    EXPECT_EQ(back.TotalNumShots, 30);
    EXPECT_FLOAT_EQ(back.ShotPower, 0.75f);
    EXPECT_EQ(back.PinInCup, 0);
    EXPECT_TRUE(back.HasHole);
    EXPECT_EQ(back.HoleNum, 7);
    EXPECT_TRUE(SameBits(&back.StartPos, &record.StartPos, sizeof(VZ_Vector3)));
    EXPECT_TRUE(SameBits(&back.StartOriMat, &record.StartOriMat, sizeof(VZ_Matrix)));
    EXPECT_TRUE(SameBits(&back.LVel, &record.LVel, sizeof(VZ_Vector3)));
    EXPECT_TRUE(SameBits(&back.AVel, &record.AVel, sizeof(VZ_Vector3)));
    EXPECT_TRUE(SameBits(&back.CharPos, &record.CharPos, sizeof(VZ_Vector3)));
    EXPECT_EQ(Platform::WideCompare(back.HudMsg1, record.HudMsg1), 0);
    EXPECT_EQ(Platform::WideCompare(back.HudMsg2, record.HudMsg2), 0);
}

TEST(ShotHistory, ReplayWithoutHoleOrValid)
{
    TiXmlDocument doc;
    doc.Parse("<Replay><Club>4</Club></Replay>");
    VZ_ShotHistoryRecord record;
    // Set beforehand, so the 0 expected below proves that LoadXML clears it.
    record.Valid = 1;
    record.LoadXML(doc.RootElement());
    EXPECT_EQ(record.Valid, 0);  // a missing Valid reads as 0
    EXPECT_FALSE(record.HasHole);
    EXPECT_EQ(record.Club, 4);
}

}  // namespace
}  // namespace VZR
