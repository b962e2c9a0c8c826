// VZ_WaterBodyEntry: one entry of the course's water-body section: the outlines of one water
// marker, stored apart from its H20 record so that the markers are all made before their
// outlines are attached.
//
//   28 bytes   the marker's identifier
//   uint32     number of outlines
//   per outline: a LINE record (VZ_Line_SaveData) and its point count x 12 bytes of points
//
// The older section (read only) stores each marker as LINE records with their points, as many
// as follow, and the marker's identifier after them.
//
// Reading bounds every count by the end of the section: a count that cannot fit in the bytes
// left is refused before anything is allocated for it.
// Owner: the water marker or the section reader that holds it. Thread: main.
#pragma once

#include <vector>

#include "VZTypes.h"
#include "foundation/VZ_UniqueID.h"
#include "foundation/VZ_Vector3.h"

namespace VZR {
class VZ_FileStream;

class VZ_WaterBodyEntry {
public:
    struct Outline {
        INT iRole = 0;
        INT iClosed = 1;
        std::vector<VZ_Vector3> axPoints;
    };

    VZ_UniqueID m_xMarkerID;
    std::vector<Outline> m_axOutlines;

    // True when every byte reached the stream.
    bool Write(VZ_FileStream* pxStream) const;
    // Reads one entry ending at or before dwEnd (0: the end of the file); false for a cut or
    // refused entry (the entry is then left empty).
    bool Read(VZ_FileStream* pxStream, DWORD dwEnd);
    // Reads one entry of the older layout; false when the identifier is cut short or a LINE
    // record's points do not fit.
    bool ReadOld(VZ_FileStream* pxStream, DWORD dwEnd);

private:
    static bool ReadOutline(VZ_FileStream* pxStream, DWORD dwLimit, UINT uPointCount, Outline& xOutline);
};
}  // namespace VZR
