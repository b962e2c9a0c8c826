// vzshot: strikes golf shots through the game's own ball, club table and physics, headless, and
// prints one line per shot. For people tuning clubs and for tests.
//
//   vzshot --clubs                       the club table: each club's full-power carry
//   vzshot [--club ID] [--power P] [--spin S] [--path DEG] [--swing T] [--seed N] [--wind SPEED,ANGLE]
//          [--course FILE --hole N] [--player FILE]
//
// --club: the club id of the club table (0 driver ... 18 gap wedge; default 0); --power: the
// shot meter's power 0..1 (default 1); --spin: the meter's spin result -1..1 (default 0, dead
// straight); --path: the mouse swing's path in degrees, -35..35 (default 0), which the ball takes
// only from a mouse swing (swing type 2 or 3); --swing: the golfer's swing type 0..3 (default
// the player's). The swing is launched as the game launches a player's swing from the meter
// (VZ_LaunchRule: the spread, the lie's luck and the golfer's random strike error drawn from the
// program-wide sequence, which --seed N (0..4294967295) starts at N), for the golfer of --player
// (a player file, .PLR; default: the default player profile); --wind: speed in m/s and angle in
// radians; --course and --hole: the shot is struck off a tee peg at the centre of the first tee of
// hole N of the course file towards its pin, in the course's own physics world prepared for play
// (cups with their bodies and pins, whose models come from the game's Sys/Objs.QXV above the
// course's folder); without them from flat fairway ground. First the golfer's line:
// golfer=NAME pwracc=P swing=T (NAME "default" for the default player profile); then the shot's
// line: club=SHORT power=P speed=M/S angle=DEG dir=DEG spin=RAD/S carry=M roll=M total=M apex=M
// flight=S lie=SURFACE (dir: the launch's direction from the aim, + to the right of a golfer
// aiming along +z towards +x). The shot record and the collision lines of the game's log go to
// standard error. Exit codes: 0 done, 1 the player file, the course or hole could not be used,
// 2 bad arguments.
#include <cerrno>
#include <cstdint>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "golfphysics/VZ_Clubs.h"
#include "tools/vzshot/VZShot.h"

using namespace VZR;

namespace {

int Usage(const char* problem)
{
    if (problem != nullptr) std::fprintf(stderr, "vzshot: %s\n", problem);
    std::fprintf(
        stderr,
        "usage: vzshot --clubs\n"
        "       vzshot [--club ID] [--power P] [--spin S] [--path DEG] [--swing T] [--seed N] [--wind SPEED,ANGLE]\n"
        "              [--course FILE --hole N] [--player FILE]\n");
    return 2;
}

bool ParseInt(const char* text, int* out)
{
    errno = 0;
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    if (errno != 0 || end == text || *end != '\0' || value < -1000000 || value > 1000000) return false;
    *out = static_cast<int>(value);
    return true;
}

bool ParseSeed(const char* text, uint32_t* out)
{
    errno = 0;
    char* end = nullptr;
    const unsigned long long value = std::strtoull(text, &end, 10);
    if (errno != 0 || end == text || *end != '\0' || text[0] == '-' || value > 0xFFFFFFFFull) return false;
    *out = static_cast<uint32_t>(value);
    return true;
}

bool ParseFloat(const char* text, float* out)
{
    errno = 0;
    char* end = nullptr;
    const float value = std::strtof(text, &end);
    if (errno != 0 || end == text || *end != '\0' || !std::isfinite(value)) return false;
    *out = value;
    return true;
}

int PrintClubs()
{
    std::printf("%-3s %-15s %-3s %9s %9s %9s %10s %10s\n", "id", "club", "", "launch", "head m/s", "ball m/s",
                "carry m", "carry yd");
    for (int club = 0; club < kClubCount; ++club) {
        const VZ_ClubData* data = VZ_Clubs::Get(club);
        const float carry = data->Carries[kCarrySteps - 1];
        std::printf("%-3d %-15s %-3s %9.2f %9.3f %9.3f %10.2f %10.2f\n", club, VZ_Clubs::NameText(club),
                    VZ_Clubs::ShortNameText(club), data->LaunchLoft * (180.0 / 3.14159265358979), data->MaxHeadSpeed,
                    VZ_Clubs::BallSpeed(club, 1.0f), carry, carry / VZ_Clubs::kYard);
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    VZShotOptions options;
    bool clubs = false;
    bool hasHole = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--clubs") {
            clubs = true;
        } else if (arg == "--club") {
            if (!hasValue || !ParseInt(argv[++i], &options.Club) || VZ_Clubs::Get(options.Club) == nullptr)
                return Usage("--club takes a club id from 0 to 18");
        } else if (arg == "--power") {
            if (!hasValue || !ParseFloat(argv[++i], &options.Power) || options.Power < 0.0f || options.Power > 1.0f)
                return Usage("--power takes a number from 0 to 1");
        } else if (arg == "--spin") {
            if (!hasValue || !ParseFloat(argv[++i], &options.Spin) || options.Spin < -1.0f || options.Spin > 1.0f)
                return Usage("--spin takes a number from -1 to 1");
        } else if (arg == "--path") {
            if (!hasValue || !ParseFloat(argv[++i], &options.PathDegrees) || options.PathDegrees < -35.0f ||
                options.PathDegrees > 35.0f)
                return Usage("--path takes degrees from -35 to 35");
        } else if (arg == "--swing") {
            if (!hasValue || !ParseInt(argv[++i], &options.SwingType) || options.SwingType < 0 || options.SwingType > 3)
                return Usage("--swing takes a swing type from 0 to 3");
        } else if (arg == "--seed") {
            if (!hasValue || !ParseSeed(argv[++i], &options.Seed))
                return Usage("--seed takes a number from 0 to 4294967295");
            options.Seeded = true;
        } else if (arg == "--wind") {
            const std::string value = hasValue ? argv[++i] : "";
            const size_t comma = value.find(',');
            if (comma == std::string::npos || !ParseFloat(value.substr(0, comma).c_str(), &options.WindSpeed) ||
                !ParseFloat(value.substr(comma + 1).c_str(), &options.WindAngle) || options.WindSpeed < 0.0f ||
                options.WindSpeed > 100.0f)
                return Usage("--wind takes SPEED,ANGLE: a speed from 0 to 100 m/s and an angle in radians");
        } else if (arg == "--course") {
            if (!hasValue) return Usage("--course takes a course file");
            options.CourseFile = argv[++i];
        } else if (arg == "--player") {
            if (!hasValue) return Usage("--player takes a player file");
            options.PlayerFile = argv[++i];
        } else if (arg == "--hole") {
            if (!hasValue || !ParseInt(argv[++i], &options.Hole) || options.Hole < 1)
                return Usage("--hole takes a hole number from 1");
            hasHole = true;
        } else {
            return Usage(("unknown argument " + arg).c_str());
        }
    }
    if (options.CourseFile.empty() != !hasHole) return Usage("--course and --hole go together");

    VZ_Clubs::InitCarryTables();
    if (clubs) return PrintClubs();
    return StrikeShot(options);
}
