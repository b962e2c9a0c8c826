// VZFaceResolver: which font file stands in for a Windows face, through fontconfig.
//
// The Windows faces the game names map to metric-compatible families: "Arial" to "Liberation
// Sans", "Arial Narrow" to "Liberation Sans Narrow" (case-insensitive, as GDI compares face
// names); any other face is asked for by its own name, and like GDI's font mapper fontconfig
// substitutes the nearest installed family when it is missing.
//
// Weights are GDI's (400 normal, 700 bold). A weight from 550 up asks for the bold face (GDI's
// mapper takes the heavier face from half-way between normal and bold); below that the nearest
// face fontconfig has.
//
// After Resolve, FindFallback answers for a character the resolved face lacks: the first font in
// fontconfig's order of preference for the same request whose character set holds it.
//
// Owner: one VZGlyphFont. Any thread, one at a time (fontconfig's current configuration is
// shared and safe to read from several threads).
#pragma once

#include <memory>
#include <string>

#include "VZTypes.h"

namespace VZR::Platform {

struct VZFontFile {
    std::string sPath;
    int iIndex = 0;  // face index inside the file
};

class VZFaceResolver {
public:
    VZFaceResolver();
    ~VZFaceResolver();
    VZFaceResolver(const VZFaceResolver&) = delete;
    VZFaceResolver& operator=(const VZFaceResolver&) = delete;

    // The family asked of fontconfig for a Windows face name (UTF-8).
    static std::string StandInFamily(const WCHAR* face);

    // The file of the best face for the request; false when fontconfig has no font at all.
    bool Resolve(const WCHAR* face, int weight, bool italic, VZFontFile& file);

    // A font that holds the character, in order of preference; false when none does (or before
    // a successful Resolve).
    bool FindFallback(char32_t character, VZFontFile& file);

private:
    struct Impl;
    std::unique_ptr<Impl> m_pxImpl;
};

}  // namespace VZR::Platform
