// VZ_GrassSectionIO: the reader and writer of the body of a course file's grass section
// (CourseSection::kGrass). The grass lives in the scenery, above the course layer; the one
// object that implements this registers itself as the global one, and the course's reader and
// writer hand the section to it. Without one the section is written empty and skipped on read.
// The course also lets the grass go when the ground under it is made again. Main thread.
#pragma once

#include "VZTypes.h"
#include "foundation/TGlobal.h"

namespace VZR {
class VZ_Course2;
class VZ_FileStream;

class VZ_GrassSectionIO : public TGlobal<VZ_GrassSectionIO> {
public:
    // Reads a section body that ends at dwEnd for the course (whose terrain is loaded). False
    // when the body does not fit the course or is damaged: the course then has no stored
    // grass, and the load goes on.
    virtual bool ReadGrassData(VZ_FileStream* pxStream, DWORD dwEnd, VZ_Course2& xCourse) = 0;
    // Writes the section body for the course. False when a write failed.
    virtual bool WriteGrassData(VZ_FileStream* pxStream, VZ_Course2& xCourse) = 0;
    // Frees the grass and its grid: the grid holds the old ground's heights, and a round
    // builds a new one over the course's areas when none is held.
    virtual void Release() = 0;

protected:
    VZ_GrassSectionIO() = default;
    virtual ~VZ_GrassSectionIO() = default;
};

}  // namespace VZR
