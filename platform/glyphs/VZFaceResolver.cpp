/*
 * Builds a fontconfig pattern from a GDI-style request, has fontconfig complete it, and takes the
 * file of the best match. Resolve keeps the completed pattern, and FindFallback sorts the
 * installed fonts against that same pattern when a character first needs one, then walks the list.
 * FindFallback therefore depends on a successful Resolve, and each new Resolve drops the previous
 * pattern and its list.
 */
#include "platform/glyphs/VZFaceResolver.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cctype>

#include "platform/VZPlatformText.h"

namespace VZR::Platform {

namespace {

struct FaceMapping {
    const char* szWindows;
    const char* szStandIn;
};

// Metric-compatible stand-ins, so that text laid out for the Windows faces keeps its widths.
constexpr FaceMapping kFaceMappings[] = {
    {"arial", "Liberation Sans"},
    {"arial narrow", "Liberation Sans Narrow"},
};

bool EqualNoCase(const std::string& a, const char* b)
{
    size_t i = 0;
    for (; i < a.size() && b[i] != '\0'; ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    }
    // Both strings must end together, so "arial" does not match "arial narrow".
    return i == a.size() && b[i] == '\0';
}

// GDI weight to the OpenType weight asked of fontconfig: 0 (don't care) is normal, and from 550
// up the bold face is wanted even where fontconfig would find regular and bold equally near.
double RequestedWeight(int weight)
{
    if (weight <= 0) weight = 400;
    // So 500 stays 500, 550 becomes 700 and 800 stays 800.
    if (weight >= 550) weight = std::max(weight, 700);
    return FcWeightFromOpenTypeDouble(static_cast<double>(std::min(weight, 1000)));
}

// Copies the path because the string belongs to the pattern, which Resolve destroys straight
// afterwards. A pattern without an index means face 0, and without a path the output is left
// untouched.
bool FileOf(FcPattern* pattern, VZFontFile& file)
{
    FcChar8* path = nullptr;
    if (FcPatternGetString(pattern, FC_FILE, 0, &path) != FcResultMatch || path == nullptr) return false;
    int index = 0;
    if (FcPatternGetInteger(pattern, FC_INDEX, 0, &index) != FcResultMatch) index = 0;
    file.sPath = reinterpret_cast<const char*>(path);
    file.iIndex = index;
    return true;
}

}  // namespace

struct VZFaceResolver::Impl {
    FcPattern* pxRequest = nullptr;  // the configured request of the last Resolve
    FcFontSet* pxSorted = nullptr;   // fonts in order of preference, made on first need
    bool bSortTried = false;

    ~Impl() { Clear(); }

    void Clear()
    {
        // Resolve and the destructor both come through here, so the pointers are nulled to keep a
        // second call from freeing them again.
        if (pxSorted != nullptr) FcFontSetDestroy(pxSorted);
        if (pxRequest != nullptr) FcPatternDestroy(pxRequest);
        pxSorted = nullptr;
        pxRequest = nullptr;
        bSortTried = false;
    }
};

VZFaceResolver::VZFaceResolver() : m_pxImpl(std::make_unique<Impl>()) {}

VZFaceResolver::~VZFaceResolver() = default;

std::string VZFaceResolver::StandInFamily(const WCHAR* face)
{
    // A null face gives an empty name, for which Resolve adds no family and leaves the choice to
    // fontconfig.
    std::string name = face != nullptr ? ToUtf8(face) : std::string();
    for (const FaceMapping& mapping : kFaceMappings) {
        if (EqualNoCase(name, mapping.szWindows)) return mapping.szStandIn;
    }
    return name;
}

bool VZFaceResolver::Resolve(const WCHAR* face, int weight, bool italic, VZFontFile& file)
{
    m_pxImpl->Clear();
    if (!FcInit()) return false;
    FcPattern* request = FcPatternCreate();
    if (request == nullptr) return false;
    const std::string family = StandInFamily(face);
    if (!family.empty()) FcPatternAddString(request, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcPatternAddDouble(request, FC_WEIGHT, RequestedWeight(weight));
    FcPatternAddInteger(request, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcPatternAddBool(request, FC_OUTLINE, FcTrue);
    // Both substitutions have to run before matching: the configuration's rules first, then
    // defaults for what is still unset.
    FcConfigSubstitute(nullptr, request, FcMatchPattern);
    FcDefaultSubstitute(request);

    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, request, &result);
    const bool found = match != nullptr && FileOf(match, file);
    if (match != nullptr) FcPatternDestroy(match);
    if (!found) {
        FcPatternDestroy(request);
        return false;
    }
    // Kept on success only, so after a failed Resolve FindFallback finds no request and returns
    // false.
    m_pxImpl->pxRequest = request;
    return true;
}

bool VZFaceResolver::FindFallback(char32_t character, VZFontFile& file)
{
    Impl& impl = *m_pxImpl;
    if (impl.pxRequest == nullptr) return false;
    if (!impl.bSortTried) {
        // Set before the sort, so that a failed one is not repeated for each character.
        impl.bSortTried = true;
        FcResult result = FcResultNoMatch;
        // FcTrue trims fonts that add no characters to those ahead of them.
        impl.pxSorted = FcFontSort(nullptr, impl.pxRequest, FcTrue, nullptr, &result);
    }
    if (impl.pxSorted == nullptr) return false;
    for (int i = 0; i < impl.pxSorted->nfont; ++i) {
        FcPattern* font = impl.pxSorted->fonts[i];
        FcCharSet* characters = nullptr;
        if (FcPatternGetCharSet(font, FC_CHARSET, 0, &characters) != FcResultMatch || characters == nullptr) continue;
        if (FcCharSetHasChar(characters, static_cast<FcChar32>(character)) && FileOf(font, file)) return true;
    }
    return false;
}

}  // namespace VZR::Platform
