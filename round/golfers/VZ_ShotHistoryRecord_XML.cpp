// The shot record's "Replay" element in the round's XML.
#include <tinyxml.h>

#include "foundation/VZ_StringUtils.h"
#include "foundation/VZ_XmlValues.h"
#include "round/golfers/VZ_ShotHistoryRecord.h"

namespace VZR {

// Each value is stored under the key that LoadXML looks up, so a key must change in both.
TiXmlElement* VZ_ShotHistoryRecord::SaveXML(TiXmlNode* parent) const
{
    TiXmlElement* replay = XmlAddString("Replay", "", parent);
    if (!replay) {
        return nullptr;
    }
    XmlAddInt("Valid", Valid, replay);
    XmlAddInt("Club", Club, replay);
    XmlAddInt("BallOnTee", BallOnTee, replay);
    XmlAddInt("NumShots", NumShots, replay);
    XmlAddInt("TotalNumShots", TotalNumShots, replay);
    XmlAddFloat("ShotPower", ShotPower, replay);
    XmlAddInt("PinInCup", PinInCup, replay);
    // The key's presence stands for HasHole: LoadXML sets that flag only when it finds HoleNum.
    if (HasHole) {
        XmlAddInt("HoleNum", HoleNum, replay);
    }
    XmlAddString("HudMsg1", WideToNarrowTemp(HudMsg1), replay);
    XmlAddString("HudMsg2", WideToNarrowTemp(HudMsg2), replay);
    XmlAddVector("StartPos", StartPos, replay);
    XmlAddMatrix("StartOriMat", StartOriMat, replay);
    XmlAddVector("LVel", LVel, replay);
    XmlAddVector("AVel", AVel, replay);
    XmlAddVector("CharPos", CharPos, replay);
    return replay;
}

// A missing key leaves its field as it was, so load into a new or Reset record; otherwise the old
// hole or messages stay. A null element changes nothing, Valid included.
void VZ_ShotHistoryRecord::LoadXML(const TiXmlElement* element)
{
    if (!element) {
        return;
    }
    // Cleared before the read, so that a record already marked valid does not stay so when the
    // element has no such key.
    Valid = 0;
    XmlGetInt("Valid", &Valid, element);
    XmlGetInt("Club", &Club, element);
    XmlGetInt("BallOnTee", &BallOnTee, element);
    XmlGetInt("NumShots", &NumShots, element);
    XmlGetInt("TotalNumShots", &TotalNumShots, element);
    XmlGetFloat("ShotPower", &ShotPower, element);
    XmlGetInt("PinInCup", &PinInCup, element);
    int hole = 0;
    if (XmlGetInt("HoleNum", &hole, element)) {
        HasHole = true;
        HoleNum = hole;
    }
    XmlGetString(element, "HudMsg1", HudMsg1, kMessageLength);
    XmlGetString(element, "HudMsg2", HudMsg2, kMessageLength);
    XmlGetVector(element, "StartPos", &StartPos);
    XmlGetMatrix(element, "StartOriMat", &StartOriMat);
    XmlGetVector(element, "LVel", &LVel);
    XmlGetVector(element, "AVel", &AVel);
    XmlGetVector(element, "CharPos", &CharPos);
}

}  // namespace VZR
