/*
 * Scatters and removes the grass objects of the course's lines, each call returning the sum of
 * what the lines report.
 */
#include "course/VZ_Course2.h"
#include "features/VZ_Line.h"

namespace VZR {

int VZ_Course2::StartLineDecorations()
{
    int iMade = 0;
    for (VZ_Line* pxLine : GetLines()) iMade += pxLine->ScatterGrassObjects();
    return iMade;
}

int VZ_Course2::StopLineDecorations()
{
    int iRemoved = 0;
    for (VZ_Line* pxLine : GetLines()) iRemoved += pxLine->RemoveGrassObjects();
    return iRemoved;
}
}  // namespace VZR
