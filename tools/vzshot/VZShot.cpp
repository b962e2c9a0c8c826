#include "tools/vzshot/VZShot.h"

#include <cstdio>

#include "physics/golf/VZ_Clubs.h"
#include "physics/golf/VZ_ShotRange.h"

namespace VZR {

namespace {

// The fairway of the shipped surface templates; the template defaults when it cannot be read.
SurfaceProperties FairwayGround()
{
    SurfaceProperties ground;
    const std::string path = std::string(VZSHOT_TEMPLATES_DIR) + "/Fairway.XML";
    if (!VZ_ShotRange::ReadGround(path, &ground))
        std::fprintf(stderr, "vzshot: %s could not be read; default ground values used\n", path.c_str());
    return ground;
}

} // namespace

void PrintShot(const VZ_ShotResult& shot, const std::string& lie)
{
    std::printf("club=%s power=%.3f speed=%.2f angle=%.2f spin=%.1f carry=%.2f roll=%.2f total=%.2f apex=%.2f "
                "flight=%.2f lie=%s%s\n",
                VZ_Clubs::ShortNameText(shot.Club), shot.Power, shot.LaunchSpeed,
                shot.LaunchAngle * (180.0 / 3.14159265358979), shot.Spin, shot.Carry, shot.Roll, shot.Total, shot.Apex,
                shot.FlightTime, lie.c_str(), shot.Rested ? "" : " (still moving)");
}

int StrikeShot(const VZShotOptions& options)
{
    if (!options.CourseFile.empty()) {
        std::fprintf(stderr, "vzshot: shots on a course need the play layer's world, which this build lacks\n");
        return 1;
    }
    VZ_ShotRange range(FairwayGround(), "Fairway");
    const VZ_ShotResult shot = range.Strike(options.Club, options.Power, options.WindSpeed, options.WindAngle);
    PrintShot(shot, range.Lie());
    return 0;
}

} // namespace VZR
