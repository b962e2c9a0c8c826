// DefineEntry: one preprocessor definition an effect is compiled with. The name is not copied
// (every name is a constant string of the program); the value is copied into a 256-character
// buffer (values of up to 255 characters; most are empty or a number). Plain value.
#pragma once

namespace VZR {

struct DefineEntry {
    const char* pszName;
    char szValue[256];
};

}  // namespace VZR
