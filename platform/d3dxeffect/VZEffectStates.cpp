/*
 * Translates the text of effect state assignments into Direct3D 9 state numbers and 32-bit values.
 * It is driven by constant tables: a state table maps a name to its number and a value kind, and
 * that kind then selects how ParseEffectStateValue reads the text after '='. A caller therefore
 * looks up the state first and passes the kind on. Names are matched in upper case on both sides,
 * and float values travel as their bit pattern inside a DWORD.
 */
#include "platform/d3dxeffect/VZEffectStates.h"

#include <cctype>
#include <cstdlib>
#include <cstring>

#include "platform/d3d9/VZD3D9Constants.h"

namespace VZR::Platform {

namespace {

// One row of a state table. The name must be written in upper case, because FindState raises the
// searched name before comparing.
struct StateName {
    const char* name;
    DWORD state;
    VZStateValueKind kind;
};

// One word allowed as a value and the Direct3D number it stands for, also in upper case.
struct ValueName {
    const char* name;
    DWORD value;
};

using K = VZStateValueKind;

// The kind in each row decides which words and number formats the state accepts. K::Float also
// makes IsFloatRenderState answer true, so a new float state needs only its row here.
const StateName kRenderStates[] = {
    {"ZENABLE", D3DRS_ZENABLE, K::ZBuffer},
    {"FILLMODE", D3DRS_FILLMODE, K::Fill},
    {"SHADEMODE", D3DRS_SHADEMODE, K::Shade},
    {"ZWRITEENABLE", D3DRS_ZWRITEENABLE, K::Bool},
    {"ALPHATESTENABLE", D3DRS_ALPHATESTENABLE, K::Bool},
    {"SRCBLEND", D3DRS_SRCBLEND, K::Blend},
    {"DESTBLEND", D3DRS_DESTBLEND, K::Blend},
    {"CULLMODE", D3DRS_CULLMODE, K::Cull},
    {"ZFUNC", D3DRS_ZFUNC, K::Compare},
    {"ALPHAREF", D3DRS_ALPHAREF, K::Integer},
    {"ALPHAFUNC", D3DRS_ALPHAFUNC, K::Compare},
    {"DITHERENABLE", D3DRS_DITHERENABLE, K::Bool},
    {"ALPHABLENDENABLE", D3DRS_ALPHABLENDENABLE, K::Bool},
    {"FOGENABLE", D3DRS_FOGENABLE, K::Bool},
    {"SPECULARENABLE", D3DRS_SPECULARENABLE, K::Bool},
    {"FOGCOLOR", D3DRS_FOGCOLOR, K::Integer},
    {"FOGSTART", D3DRS_FOGSTART, K::Float},
    {"FOGEND", D3DRS_FOGEND, K::Float},
    {"FOGDENSITY", D3DRS_FOGDENSITY, K::Float},
    {"STENCILENABLE", D3DRS_STENCILENABLE, K::Bool},
    {"STENCILFAIL", D3DRS_STENCILFAIL, K::StencilOp},
    {"STENCILZFAIL", D3DRS_STENCILZFAIL, K::StencilOp},
    {"STENCILPASS", D3DRS_STENCILPASS, K::StencilOp},
    {"STENCILFUNC", D3DRS_STENCILFUNC, K::Compare},
    {"STENCILREF", D3DRS_STENCILREF, K::Integer},
    {"STENCILMASK", D3DRS_STENCILMASK, K::Integer},
    {"STENCILWRITEMASK", D3DRS_STENCILWRITEMASK, K::Integer},
    {"TEXTUREFACTOR", D3DRS_TEXTUREFACTOR, K::Integer},
    {"CLIPPING", D3DRS_CLIPPING, K::Bool},
    {"LIGHTING", D3DRS_LIGHTING, K::Bool},
    {"NORMALIZENORMALS", D3DRS_NORMALIZENORMALS, K::Bool},
    {"POINTSIZE", D3DRS_POINTSIZE, K::Float},
    {"POINTSIZE_MIN", D3DRS_POINTSIZE_MIN, K::Float},
    {"POINTSIZE_MAX", D3DRS_POINTSIZE_MAX, K::Float},
    {"POINTSPRITEENABLE", D3DRS_POINTSPRITEENABLE, K::Bool},
    {"POINTSCALEENABLE", D3DRS_POINTSCALEENABLE, K::Bool},
    {"POINTSCALE_A", D3DRS_POINTSCALE_A, K::Float},
    {"POINTSCALE_B", D3DRS_POINTSCALE_B, K::Float},
    {"POINTSCALE_C", D3DRS_POINTSCALE_C, K::Float},
    {"MULTISAMPLEANTIALIAS", D3DRS_MULTISAMPLEANTIALIAS, K::Bool},
    {"COLORWRITEENABLE", D3DRS_COLORWRITEENABLE, K::ColourWrite},
    {"BLENDOP", D3DRS_BLENDOP, K::BlendOp},
    {"SCISSORTESTENABLE", D3DRS_SCISSORTESTENABLE, K::Bool},
    {"SLOPESCALEDEPTHBIAS", D3DRS_SLOPESCALEDEPTHBIAS, K::Float},
    {"DEPTHBIAS", D3DRS_DEPTHBIAS, K::Float},
};

// Kept apart from the render states because the two numberings overlap: 7 is ZENABLE as a render
// state and MIPFILTER as a sampler state.
const StateName kSamplerStates[] = {
    {"ADDRESSU", D3DSAMP_ADDRESSU, K::Address},       {"ADDRESSV", D3DSAMP_ADDRESSV, K::Address},
    {"ADDRESSW", D3DSAMP_ADDRESSW, K::Address},       {"BORDERCOLOR", D3DSAMP_BORDERCOLOR, K::Integer},
    {"MAGFILTER", D3DSAMP_MAGFILTER, K::Filter},      {"MINFILTER", D3DSAMP_MINFILTER, K::Filter},
    {"MIPFILTER", D3DSAMP_MIPFILTER, K::Filter},      {"MIPMAPLODBIAS", D3DSAMP_MIPMAPLODBIAS, K::Float},
    {"MAXMIPLEVEL", D3DSAMP_MAXMIPLEVEL, K::Integer}, {"MAXANISOTROPY", D3DSAMP_MAXANISOTROPY, K::Integer},
};

// Each kind has its own word list because the same word can mean different numbers: NONE is 1 for
// culling but 0 for a filter, and ZERO is 1 for blending but 2 as a stencil operation.
const ValueName kBools[] = {{"TRUE", 1}, {"FALSE", 0}};
// Separate from kBools because depth testing has a third choice, USEW.
const ValueName kZBuffer[] = {{"TRUE", D3DZB_TRUE}, {"FALSE", D3DZB_FALSE}, {"USEW", D3DZB_USEW}};
const ValueName kCull[] = {{"NONE", D3DCULL_NONE}, {"CW", D3DCULL_CW}, {"CCW", D3DCULL_CCW}};
const ValueName kBlend[] = {
    {"ZERO", D3DBLEND_ZERO},
    {"ONE", D3DBLEND_ONE},
    {"SRCCOLOR", D3DBLEND_SRCCOLOR},
    {"INVSRCCOLOR", D3DBLEND_INVSRCCOLOR},
    {"SRCALPHA", D3DBLEND_SRCALPHA},
    {"INVSRCALPHA", D3DBLEND_INVSRCALPHA},
    {"DESTALPHA", D3DBLEND_DESTALPHA},
    {"INVDESTALPHA", D3DBLEND_INVDESTALPHA},
    {"DESTCOLOR", D3DBLEND_DESTCOLOR},
    {"INVDESTCOLOR", D3DBLEND_INVDESTCOLOR},
    {"SRCALPHASAT", D3DBLEND_SRCALPHASAT},
};
const ValueName kBlendOp[] = {{"ADD", D3DBLENDOP_ADD},
                              {"SUBTRACT", D3DBLENDOP_SUBTRACT},
                              {"REVSUBTRACT", D3DBLENDOP_REVSUBTRACT},
                              {"MIN", D3DBLENDOP_MIN},
                              {"MAX", D3DBLENDOP_MAX}};
const ValueName kCompare[] = {{"NEVER", D3DCMP_NEVER},
                              {"LESS", D3DCMP_LESS},
                              {"EQUAL", D3DCMP_EQUAL},
                              {"LESSEQUAL", D3DCMP_LESSEQUAL},
                              {"GREATER", D3DCMP_GREATER},
                              {"NOTEQUAL", D3DCMP_NOTEQUAL},
                              {"GREATEREQUAL", D3DCMP_GREATEREQUAL},
                              {"ALWAYS", D3DCMP_ALWAYS}};
const ValueName kFill[] = {{"POINT", D3DFILL_POINT}, {"WIREFRAME", D3DFILL_WIREFRAME}, {"SOLID", D3DFILL_SOLID}};
const ValueName kShade[] = {{"FLAT", D3DSHADE_FLAT}, {"GOURAUD", D3DSHADE_GOURAUD}};
const ValueName kStencilOp[] = {{"KEEP", D3DSTENCILOP_KEEP},       {"ZERO", D3DSTENCILOP_ZERO},
                                {"REPLACE", D3DSTENCILOP_REPLACE}, {"INCRSAT", D3DSTENCILOP_INCRSAT},
                                {"DECRSAT", D3DSTENCILOP_DECRSAT}, {"INVERT", D3DSTENCILOP_INVERT},
                                {"INCR", D3DSTENCILOP_INCR},       {"DECR", D3DSTENCILOP_DECR}};
// Each value is a single bit, which is what allows names to be joined with '|'.
const ValueName kColourWrite[] = {{"RED", D3DCOLORWRITEENABLE_RED},
                                  {"GREEN", D3DCOLORWRITEENABLE_GREEN},
                                  {"BLUE", D3DCOLORWRITEENABLE_BLUE},
                                  {"ALPHA", D3DCOLORWRITEENABLE_ALPHA}};
const ValueName kFilter[] = {
    {"NONE", D3DTEXF_NONE}, {"POINT", D3DTEXF_POINT}, {"LINEAR", D3DTEXF_LINEAR}, {"ANISOTROPIC", D3DTEXF_ANISOTROPIC}};
const ValueName kAddress[] = {{"WRAP", D3DTADDRESS_WRAP},
                              {"MIRROR", D3DTADDRESS_MIRROR},
                              {"CLAMP", D3DTADDRESS_CLAMP},
                              {"BORDER", D3DTADDRESS_BORDER},
                              {"MIRRORONCE", D3DTADDRESS_MIRRORONCE}};

// The cast to unsigned char matters: toupper is undefined for negative values, which a plain char
// can hold for bytes above 127.
std::string Upper(const std::string& text)
{
    std::string out = text;
    for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

// Text made only of white space gives an empty string, which the parsers below reject.
std::string StatesTrim(const std::string& text)
{
    size_t begin = 0, end = text.size();
    while (begin < end && std::isspace(static_cast<unsigned char>(text[begin]))) ++begin;
    while (end > begin && std::isspace(static_cast<unsigned char>(text[end - 1]))) --end;
    return text.substr(begin, end - begin);
}

// Searches row by row, with the table's size taken from its type. On a miss both outputs keep
// their old contents.
template <size_t N>
bool FindState(const StateName (&table)[N], const std::string& name, DWORD& state, VZStateValueKind& kind)
{
    const std::string upper = Upper(name);
    for (const StateName& entry : table) {
        if (upper == entry.name) {
            state = entry.state;
            kind = entry.kind;
            return true;
        }
    }
    return false;
}

// Compares exactly, so the word must already be trimmed and in upper case, as
// ParseEffectStateValue makes it.
template <size_t N> bool FindValue(const ValueName (&table)[N], const std::string& word, DWORD& value)
{
    for (const ValueName& entry : table) {
        if (word == entry.name) {
            value = entry.value;
            return true;
        }
    }
    return false;
}

// Accepts whatever fits 32 bits either as signed or as unsigned, from -2147483648 to 4294967295,
// and leaves value alone on failure.
bool ParseInteger(const std::string& text, DWORD& value)
{
    if (text.empty()) return false;
    const char* begin = text.c_str();
    char* end = nullptr;
    // Base 0 lets the prefix choose the base: "0x10" is 16, "010" is octal 8 and "10" is ten.
    const long long v = std::strtoll(begin, &end, 0);
    // The whole text must be used up, so "12abc" fails. A number too large for long long is
    // clamped by strtoll and then falls outside the range test.
    if (end == begin || *end != '\0' || v < -2147483648LL || v > 0xFFFFFFFFLL) return false;
    // Negative numbers wrap to their two's complement bits, so -1 is stored as 0xFFFFFFFF.
    value = static_cast<DWORD>(v);
    return true;
}

// Stores the bits of the float, not a converted integer: "1.0" gives 0x3F800000. This is the form
// in which Direct3D takes float states through a DWORD.
bool ParseFloat(const std::string& text, DWORD& value)
{
    std::string number = text;
    // strtof would stop at the suffix of a literal such as "0.5f" and the end test would then
    // refuse it, so one suffix letter is removed first.
    if (!number.empty() && (number.back() == 'f' || number.back() == 'F')) number.pop_back();
    if (number.empty()) return false;
    const char* begin = number.c_str();
    char* end = nullptr;
    const float f = std::strtof(begin, &end);
    if (end == begin || *end != '\0') return false;
    // Copying the bytes moves the bit pattern without reading a float through a pointer to another
    // type.
    std::memcpy(&value, &f, sizeof(value));
    return true;
}

// Picks the word list of the kind. A colour write mask is looked up one name at a time; splitting
// at '|' is the caller's work.
bool ParseNamed(VZStateValueKind kind, const std::string& word, DWORD& value)
{
    switch (kind) {
    case K::Bool:
        return FindValue(kBools, word, value);
    case K::ZBuffer:
        return FindValue(kZBuffer, word, value);
    case K::Cull:
        return FindValue(kCull, word, value);
    case K::Blend:
        return FindValue(kBlend, word, value);
    case K::BlendOp:
        return FindValue(kBlendOp, word, value);
    case K::Compare:
        return FindValue(kCompare, word, value);
    case K::Fill:
        return FindValue(kFill, word, value);
    case K::Shade:
        return FindValue(kShade, word, value);
    case K::StencilOp:
        return FindValue(kStencilOp, word, value);
    case K::Filter:
        return FindValue(kFilter, word, value);
    case K::Address:
        return FindValue(kAddress, word, value);
    case K::ColourWrite:
        return FindValue(kColourWrite, word, value);
    // These kinds have no words, only numbers, which are parsed before this function is reached.
    case K::Integer:
    case K::Float:
        return false;
    }
    // Reached only by a kind outside the enumeration.
    return false;
}

}  // namespace

bool FindEffectRenderState(const std::string& name, DWORD& state, VZStateValueKind& kind)
{
    return FindState(kRenderStates, name, state, kind);
}

bool FindEffectSamplerState(const std::string& name, DWORD& state, VZStateValueKind& kind)
{
    return FindState(kSamplerStates, name, state, kind);
}

// Takes render state numbers only, as a sampler state's number would be looked up as an unrelated
// render state. Numbers not in the table count as not float.
bool IsFloatRenderState(DWORD state)
{
    for (const StateName& entry : kRenderStates)
        if (entry.state == state) return entry.kind == K::Float;
    return false;
}

// Tries the readings in a fixed order: float kinds take float text only, the other kinds take an
// integer first and then a word. Use value only when the result is true, since a failed mask may
// have left some bits in it.
bool ParseEffectStateValue(VZStateValueKind kind, const std::string& text, DWORD& value)
{
    // Trimming and raising the case once here lets the tables be compared exactly; number parsing
    // accepts upper case too, as in "0XFF" or "1E-3F".
    const std::string word = Upper(StatesTrim(text));
    // Floats must be settled before the integer attempt, or "1" would be stored as the integer 1
    // instead of the bits of 1.0.
    if (kind == K::Float) return ParseFloat(word, value);
    // A number is taken for the other kinds without being compared with their word lists, so
    // CULLMODE may be given as "2" as well as "CW".
    if (ParseInteger(word, value)) return true;
    if (kind != K::ColourWrite) return ParseNamed(kind, word, value);
    // Channel names joined by '|'.
    value = 0;
    size_t begin = 0;
    for (;;) {
        // For "RED | BLUE" the first round takes "RED", trimmed, and gives 1; the second finds no
        // further bar, takes "BLUE" and gives 4, so the mask is 5.
        const size_t bar = word.find('|', begin);
        const std::string part =
            StatesTrim(word.substr(begin, bar == std::string::npos ? std::string::npos : bar - begin));
        DWORD bit = 0;
        // Names and numbers may be mixed, as in "RED|4". An empty part, as in "RED|", is neither
        // and fails the whole value.
        if (!ParseNamed(kind, part, bit) && !ParseInteger(part, bit)) return false;
        value |= bit;
        if (bar == std::string::npos) return true;
        begin = bar + 1;
    }
}

}  // namespace VZR::Platform
