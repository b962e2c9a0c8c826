// VZ_OldCourseImport: reads a course file of the first-generation format (".VZC") into the
// current course model: the settings header, the splines (bordered areas, banks and spline
// areas, each with its own surface description, which becomes a library template), placed
// objects, trees, a terrain height grid and the holes with their pins, tees, greens, centre
// lines (shot markers) and fly-by lines; then the water areas become water markers over sunk
// basins, islands are raised out of their water and bunkers sunk between their bank lines.
//
// The older file has no container: a header record "VZC" (9248 bytes, version 1), then either
// the parts in a fixed order (layout word below 2) or keyed sections of a 12-byte header
// {0x8A3DDA02, identifier, length including the header}. Its records are saved records of the
// usual 16-byte header; their fields are read by offset (the table in VZ_OldCourseImport.cpp).
//
// Everything read is outside input: every record's header is checked, every count is bounded
// by the bytes left before anything is made, texts are terminated inside their fields, names
// must stay inside their folders, and a failure ends the import with false.
//
// Owner: VZ_Course2::ImportOldCourse, for one import. Thread: main.
#pragma once

#include "VZTypes.h"

namespace VZR {
class VZ_Course2;
class VZ_FileStream;

namespace OldCourse {
constexpr DWORD kSectionMagic = 0x8A3DDA02;
enum SectionID : DWORD {
    kSplines = 0x1F2CFA16,
    kObjects = 0x280445BF,
    kTrees = 0x54E1871B,
    kParticleSystems = 0x3B136E02,
    kHeightGrid = 0xECDBD9D9,
    kHoles = 0xD231BBDB,
};
// The hole-spline kinds the import gives a meaning.
enum Kind : INT {
    kCentreLine = 1,
    kPlot = 3,
    kGreen = 8,
    kBunker = 23,
    kBunkerBanks = 24,
    kDropped = 25,
    kOldLake = 26,
    kOldLakeBanks = 27,
    kLake = 28,
    kLakeBanks = 29,
    kWaterBank = 30,
    kOverlay = 37,
    kFlyBy = 45,
};
// Depth of a lake's bed below its water, and of the marker's water below the surface
// level the older file gave (metres).
constexpr float kBedDepth = 1.65f;
constexpr float kMarkerWaterBelowLevel = 0.65f;

// The name a template of the kind gets: "<Import> <kind name>", or "<Import>" alone.
void TemplateName(INT iKind, WCHAR* pszOut, size_t uCapacity);
}  // namespace OldCourse

// Runs one import into the course (which the caller has reset); false on any failure.
bool ImportOldCourseFile(VZ_Course2& xCourse, VZ_FileStream& xStream);

}  // namespace VZR
