// The words that frame a course file: the two course kinds (editor ".VJ2", published ".VJP"),
// the identifiers of the course file's sections and of a hole's nested sections. The record
// layouts themselves live with their record classes (VZ_CourseRecords.h).
//
// A course file: the 48-byte "VJC" header record (kind, identifier), one FileContainerHeader
// with its first section at offset 64, then the sections. All numbers little-endian.
#pragma once

#include "VZTypes.h"

namespace VZR {
// CourseKind: the kind word of the header; it also keys the mark section.
enum CourseKind : DWORD {
    COURSE_KIND_EDITOR = 0xA86374F1,     // ".VJ2", written by the editor save
    COURSE_KIND_PUBLISHED = 0x844A68BB,  // ".VJP", written by publish and the play-by-mail save
};

namespace CourseSection {
constexpr DWORD kPlayMail = 0x9B288815;
constexpr DWORD kInfo = 0x7C8CE144;
constexpr DWORD kResources = 0x01AE3501;
constexpr DWORD kMark = 0x206076C2;
constexpr DWORD kLines = 0x7549DD94;
constexpr DWORD kTemplates = 0xE6E4C694;
constexpr DWORD kTerrain = 0x01EAA20F;
constexpr DWORD kTerrainOld = 0xD7D09169;
constexpr DWORD kPlacedObjects = 0x21804C3D;
constexpr DWORD kTrees = 0x052F189B;
constexpr DWORD kObjects2D = 0x3B4A38F5;
constexpr DWORD kHoles = 0x2362E687;
constexpr DWORD kSettings = 0x0A7C7F66;
constexpr DWORD kWaterMarkers = 0xC143710C;
constexpr DWORD kHybridLines = 0x964A4460;
constexpr DWORD kParticleTemplates = 0x9F7EC9CA;
constexpr DWORD kParticleSystems = 0x4C8C1D27;
constexpr DWORD kMovingEntities = 0xDAB5F65F;
constexpr DWORD kTestStarts = 0x0AC16C8D;
constexpr DWORD kFlyBy = 0x7FAE4B42;
constexpr DWORD kWaterBodies = 0x805DE301;
constexpr DWORD kWaterBodiesOld = 0x37EEBA81;
constexpr DWORD kGrassObjects = 0xF171FD7C;
constexpr DWORD kGrassTrees = 0x829CB6AF;
constexpr DWORD kBlueprint = 0xA5482E30;
constexpr DWORD kGPS = 0xFF81AE04;
constexpr DWORD kTriMesh = 0x317BE68C;
constexpr DWORD kWaterMesh = 0x345E57DA;
constexpr DWORD kGrass = 0xFB3F9109;
constexpr DWORD kCompositeTexture = 0xB61DF7E5;
}  // namespace CourseSection

namespace HoleSection {
constexpr DWORD kTee = 0x2D248D34;
constexpr DWORD kPin = 0xC962B459;
constexpr DWORD kFlyBy = 0x7FAE4B42;
constexpr DWORD kPinDesc = 0xFD12AC74;
constexpr DWORD kFlagDesc = 0xCC9B4EDC;
constexpr DWORD kShotMarker = 0xDF5F4E0C;
}  // namespace HoleSection

// Entity type codes of the course layer.
constexpr INT kEntityTypeCourse = 1021;
constexpr INT kEntityTypeShotMarker = 1022;

// The largest composite map texture a file may carry (100 MiB).
constexpr DWORD kMaxCompositeTextureBytes = 104857600;
}  // namespace VZR
