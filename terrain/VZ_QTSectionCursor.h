// Bounded reading of one terrain section of a course file (VZ_TerrainSection).
//
// Every read of the quadtree's section readers goes through a cursor that knows where the
// section ends: a read that would cross the end, that the file cuts short, or that yields a
// height that is not a finite number of sane size fails, and the cursor stays failed. It also carries the
// node budget that caps how far a section may refine the tree (every split, forced ones
// included, takes four nodes from it), and for the older section the count of split bits and
// splits read, so that a bitstream asking for more splits than its section has heights for
// fails before the nodes are made.
//
// Owner: the section reader, on its stack; the stream is borrowed. Thread: main thread.
#pragma once

#include "VZTypes.h"

namespace VZR {
class VZ_BitReader;
class VZ_FileStream;

class VZ_QTSectionCursor {
public:
    // A terrain of 300,000 vertices has about 100,000 nodes; this allows twenty times that
    // (some 6 million vertices, under a gigabyte) and no more.
    static constexpr int kDefaultNodeBudget = 1 << 21;

    // The section's data runs from the stream's position to dwEnd (an absolute offset).
    VZ_QTSectionCursor(VZ_FileStream& xStream, DWORD dwEnd, int iNodeBudget = kDefaultNodeBudget);

    // No stored coordinate or height lies further from 0 than this (10,000 km): the heights
    // made for new vertices interpolate between stored ones, and from values near the float
    // range those sums overflow to infinities that could not be saved.
    static constexpr float kMaxMagnitude = 1.0e7f;

    // iCount little-endian floats; each must be finite and within kMaxMagnitude.
    bool ReadFloats(float* pfOut, int iCount);
    bool ReadByte(BYTE& uOut);
    // Reads count bytes in one go.
    bool ReadBytes(BYTE* puOut, DWORD dwCount);
    // A node record: iCount floats as ReadFloats, then a byte. Decoded where it lies in the
    // stream's buffer (one check a record); it fails where the two reads would.
    bool ReadRecord(float* pfOut, int iCount, BYTE& uOut);

    // The split bitstream of the older section: BeginBits where it starts, then one bit at a
    // time (a word is fetched only when it lies inside the section).
    void BeginBits();
    bool ReadBit(VZ_BitReader& xBits, int& iBit);
    // Counts one split read from the bitstream; false when the section cannot hold the child
    // centres' heights that the splits so far demand (four per split, after the words).
    bool ClaimSplit();

    DWORD Remaining() const;
    bool Failed() const { return m_bFailed; }
    bool Fail()
    {
        m_bFailed = true;
        return false;
    }
    int* NodeBudget() { return &m_iNodeBudget; }
    VZ_FileStream& Stream() { return m_xStream; }

private:
    VZ_FileStream& m_xStream;
    DWORD m_dwEnd;
    int m_iNodeBudget;
    bool m_bFailed = false;
    DWORD m_dwBitsStart = 0;  // offset of the first bitstream word
    DWORD m_dwBitsRead = 0;
    DWORD m_dwSplitsRead = 0;
};
}  // namespace VZR
