// The shot half of vzshot: one shot struck through the game's own ball, club table and physics
// world, headless, and its line of figures.
#pragma once

#include <cstdint>
#include <string>

namespace VZR {

struct VZShotOptions {
    int Club = 0;              // club id 0..18
    float Power = 1.0f;        // the shot meter's power 0..1
    float Spin = 0.0f;         // the meter's spin result -1..1
    float PathDegrees = 0.0f;  // the mouse swing's path, degrees
    int SwingType = -1;        // 0..3; -1: the player's
    bool Seeded = false;       // the program-wide sequence starts at Seed
    uint32_t Seed = 0;
    float WindSpeed = 0.0f;  // m/s
    float WindAngle = 0.0f;  // radians
    std::string CourseFile;  // empty: flat fairway ground
    int Hole = 0;            // 1-based, with CourseFile
    std::string PlayerFile;  // a player file (.PLR) whose golfer swings; empty: the default player profile
};

struct VZ_ShotResult;

// The shot's line: club=SHORT power=P speed=M/S angle=DEG dir=DEG spin=RAD/S carry=M roll=M
// total=M apex=M flight=S lie=NAME (" (still moving)" after a ball that did not rest in 60 s).
void PrintShot(const VZ_ShotResult& shot);

// Strikes the shot, prints the golfer's line ("golfer=NAME pwracc=P swing=T", NAME "default"
// for the default player profile, else the player file's name) and the shot's line, and returns
// the exit code (0, or 1 when the player file, the course or the hole could not be used).
int StrikeShot(const VZShotOptions& options);

}  // namespace VZR
