/*
 * Turns a shot record into text lines and sends them to the log under a running shot number. Write
 * raises the counter, has FormatLines build the lines and logs them one by one; FormatLines itself
 * reads and changes no shared state, so it can be called without counting a shot. The counter is
 * one variable for the whole program.
 */
#include "golfphysics/VZ_ShotLog.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "foundation/VZ_Log.h"

namespace VZR {

namespace {

int s_iShotCounter = 0;

// The attribute makes the compiler check the arguments against the format, as it does for printf.
std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));

std::string Format(const char* format, ...)
{
    char buffer[512];
    va_list args;
    va_start(args, format);
    const int length = std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    // vsnprintf returns the length the whole text needs, not what it wrote, so a longer text is
    // cut to 511 characters; a negative result, an error, gives an empty string.
    return std::string(buffer, length < 0 ? 0 : (length < int(sizeof buffer) ? length : int(sizeof buffer) - 1));
}

std::string Vector(const char* label, const VZ_Vector3& v, const char* end)
{
    return Format("%s: %x, %x, %x%s", label, VZ_ShotLog::Bits(v.x), VZ_ShotLog::Bits(v.y), VZ_ShotLog::Bits(v.z), end);
}

}  // namespace

uint32_t VZ_ShotLog::Bits(float value)
{
    uint32_t bits;
    // Copying the bytes keeps the exact pattern without breaking the aliasing rules: 1.0f gives
    // 3f800000.
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

std::vector<std::string> VZ_ShotLog::FormatLines(int shotNumber, const VZ_ShotRecord& r)
{
    std::vector<std::string> lines;
    lines.push_back(Format("\nShot %03d - Player %d\n", shotNumber, r.PlayerNumber));
    if (r.Replay) lines.push_back("[Replay]\n");
    lines.push_back(Format("Wind Speed: %x\n", Bits(r.WindSpeed)));
    lines.push_back(Format("Wind Angle: %x\n", Bits(r.WindAngle)));
    lines.push_back(Vector("Pos", r.Position, "\n"));
    std::string orientation = "Ori:";
    for (int row = 0; row < 4; ++row)
        orientation += Format(" ( %x, %x, %x, %x )", Bits(r.Orientation.m[row][0]), Bits(r.Orientation.m[row][1]),
                              Bits(r.Orientation.m[row][2]), Bits(r.Orientation.m[row][3]));
    lines.push_back(orientation + "\n");
    lines.push_back(Vector("LVl", r.LinearVelocity, "\n"));
    lines.push_back(Vector("AVl", r.AngularVelocity, "\n"));
    lines.push_back(Vector("Last Shot Line Up Pos", r.LastHitFrom, " \n"));
    lines.push_back(Format("Shot Direction: %x \n", Bits(r.ShotDirection)));
    if (r.HasGolfer) lines.push_back(Format("Tee=%d, Club=%d\n\n", r.OnTee, r.Club));
    return lines;
}

int VZ_ShotLog::Write(const VZ_ShotRecord& record)
{
    // Raised before use, so after SetShotCounter(0) the next shot is number 1.
    ++s_iShotCounter;
    for (const std::string& line : FormatLines(s_iShotCounter, record)) LogMessage(u"%S", line.c_str());
    return s_iShotCounter;
}

int VZ_ShotLog::ShotCounter()
{
    return s_iShotCounter;
}

void VZ_ShotLog::SetShotCounter(int value)
{
    s_iShotCounter = value;
}

}  // namespace VZR
