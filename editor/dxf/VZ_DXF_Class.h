// One CLASS record of a DXF drawing, kept in file order and read by nothing else.
// A plain value; owner: the drawing.
#pragma once

namespace VZR {

struct VZ_DXF_Class {
    static constexpr int kTextSize = 64;

    char m_szRecordName[kTextSize] = {};  // group 1
    char m_szClassName[kTextSize] = {};   // group 2
    char m_szAppName[kTextSize] = {};     // group 3
    int m_iProxyFlags = 0;                // group 90
    int m_iInstanceCount = 0;             // group 91
    int m_iWasProxy = 0;                  // group 280
    int m_iIsEntity = 0;                  // group 281
};

}  // namespace VZR
