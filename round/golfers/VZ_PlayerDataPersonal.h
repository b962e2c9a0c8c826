// The personal record of a player profile ("PPER", 120 bytes): name and personal settings.
//
// Payload layout (offsets from the payload's start, little-endian):
//   0  WCHAR[16] Name          56 float MeterSize     80  float PwrAcc
//   32 int Sex                 60 float MeterX        84  int   PowerGuide
//   36 int Type                64 float MeterY        88  int   ReservedC
//   40 int Hand                68 float MeterOpacity  92  int   ReservedD
//   44 int SwingType           72 int NormalShotCam   96  8 reserved bytes
//   48 int ReservedA           76 int PuttShotCam
//   52 int ReservedB
//
// Owner: the player profile that embeds it. Thread: main thread.
#pragma once

#include <cstddef>

#include "VZTypes.h"
#include "foundation/VZ_SaveData.h"

namespace VZR {

struct VZ_PlayerDataPersonalFields {
    WCHAR Name[16];
    INT Sex;        // 0 male, 1 female
    INT Type;       // 0 human, 1 computer, 2 network player
    INT Hand;       // 0 right-handed, 1 left-handed
    INT SwingType;  // 0 two-click bar, 1 three-click bar, 2 horizontal mouse, 3 vertical mouse
    INT ReservedA;
    INT ReservedB;
    FLOAT MeterSize;     // swing meter size, 0.25..1.2
    FLOAT MeterX;        // swing meter horizontal offset, -1..1
    FLOAT MeterY;        // swing meter vertical offset, -0.5..1
    FLOAT MeterOpacity;  // 0.5..1
    INT NormalShotCam;   // default shot camera for full shots
    INT PuttShotCam;     // default shot camera for putts
    FLOAT PwrAcc;        // "Skill" between power and accuracy, 0..1
    INT PowerGuide;
    INT ReservedC;
    INT ReservedD;
    BYTE Reserved[8];
};
static_assert(sizeof(VZ_PlayerDataPersonalFields) == 104, "PPER payload is 104 bytes");
static_assert(offsetof(VZ_PlayerDataPersonalFields, Sex) == 32);
static_assert(offsetof(VZ_PlayerDataPersonalFields, MeterSize) == 56);
static_assert(offsetof(VZ_PlayerDataPersonalFields, PwrAcc) == 80);
static_assert(offsetof(VZ_PlayerDataPersonalFields, Reserved) == 96);

class VZ_PlayerDataPersonal : public VZ_SaveData, public VZ_PlayerDataPersonalFields {
public:
    static constexpr INT kSize = 120;

    VZ_PlayerDataPersonal();
    VZ_PlayerDataPersonal(const VZ_PlayerDataPersonal&) = default;
    VZ_PlayerDataPersonal& operator=(const VZ_PlayerDataPersonal&) = default;

    void SetDefaults();
    // Reads the record; a name that fills its field is cut by one so it always ends.
    bool Read(VZ_FileStream* stream) override;

protected:
    BYTE* GetPayload() override { return reinterpret_cast<BYTE*>(static_cast<VZ_PlayerDataPersonalFields*>(this)); }
};

}  // namespace VZR
