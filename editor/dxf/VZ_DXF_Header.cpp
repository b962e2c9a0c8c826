/*
 * Maps HEADER variable names to numbered slots and moves values between the accumulator and those
 * slots. One constant table gives each slot its name and kind, and the table index is also the
 * index into the drawing's slot array. A reader fills m_xValue, then SetVariable looks up the name
 * and StoreValue copies the fields that the kind calls for. The getters repeat the lookup and
 * check the kind before they read, so each call costs one binary search.
 */
#include "editor/dxf/VZ_DXF_Header.h"

#include <cstring>

#include "editor/dxf/VZ_DXF_Group.h"

namespace VZR {

namespace {

// An entry's position in the table is its slot number, so inserting a variable shifts the numbers
// of those behind it.
struct Variable {
    const char* name;
    VZ_DXF_Header::Kind kind;
};

using enum VZ_DXF_Header::Kind;

// Sorted by name (byte order of the upper-case names) for the binary search.
constexpr Variable kVariables[] = {
    {"$ACADMAINTVER", kInteger},
    {"$ACADVER", kText},
    {"$ANGBASE", kReal},
    {"$ANGDIR", kInteger},
    {"$ATTMODE", kInteger},
    {"$AUNITS", kInteger},
    {"$AUPREC", kInteger},
    {"$CECOLOR", kInteger},
    {"$CELTSCALE", kReal},
    {"$CELTYPE", kText},
    {"$CELWEIGHT", kInteger},
    {"$CEPSNID", kText},
    {"$CEPSNTYPE", kInteger},
    {"$CHAMFERA", kReal},
    {"$CHAMFERB", kReal},
    {"$CHAMFERC", kReal},
    {"$CHAMFERD", kReal},
    {"$CLAYER", kText},
    {"$CMLJUST", kInteger},
    {"$CMLSCALE", kReal},
    {"$CMLSTYLE", kText},
    {"$DIMADEC", kInteger},
    {"$DIMALT", kInteger},
    {"$DIMALTD", kInteger},
    {"$DIMALTF", kReal},
    {"$DIMALTRND", kReal},
    {"$DIMALTTD", kInteger},
    {"$DIMALTTZ", kInteger},
    {"$DIMALTU", kInteger},
    {"$DIMALTZ", kInteger},
    {"$DIMAPOST", kText},
    {"$DIMASO", kInteger},
    {"$DIMASSOC", kInteger},
    {"$DIMASZ", kReal},
    {"$DIMATFIT", kInteger},
    {"$DIMAUNIT", kInteger},
    {"$DIMAZIN", kInteger},
    {"$DIMBLK", kText},
    {"$DIMBLK1", kText},
    {"$DIMBLK2", kText},
    {"$DIMCEN", kReal},
    {"$DIMCLRD", kInteger},
    {"$DIMCLRE", kInteger},
    {"$DIMCLRT", kInteger},
    {"$DIMDEC", kInteger},
    {"$DIMDLE", kReal},
    {"$DIMDLI", kReal},
    {"$DIMDSEP", kInteger},
    {"$DIMEXE", kReal},
    {"$DIMEXO", kReal},
    {"$DIMFAC", kReal},
    {"$DIMGAP", kReal},
    {"$DIMJUST", kInteger},
    {"$DIMLDRBLK", kText},
    {"$DIMLFAC", kReal},
    {"$DIMLIM", kInteger},
    {"$DIMLUNIT", kInteger},
    {"$DIMLWD", kInteger},
    {"$DIMLWE", kInteger},
    {"$DIMPOST", kText},
    {"$DIMRND", kReal},
    {"$DIMSAH", kInteger},
    {"$DIMSCALE", kReal},
    {"$DIMSD1", kInteger},
    {"$DIMSD2", kInteger},
    {"$DIMSE1", kInteger},
    {"$DIMSE2", kInteger},
    {"$DIMSHO", kInteger},
    {"$DIMSOXD", kInteger},
    {"$DIMSTYLE", kText},
    {"$DIMTAD", kInteger},
    {"$DIMTDEC", kInteger},
    {"$DIMTFAC", kReal},
    {"$DIMTIH", kInteger},
    {"$DIMTIX", kInteger},
    {"$DIMTM", kReal},
    {"$DIMTMOVE", kInteger},
    {"$DIMTOFL", kInteger},
    {"$DIMTOH", kInteger},
    {"$DIMTOL", kInteger},
    {"$DIMTOLJ", kInteger},
    {"$DIMTP", kReal},
    {"$DIMTSZ", kReal},
    {"$DIMTVP", kReal},
    {"$DIMTXSTY", kText},
    {"$DIMTXT", kReal},
    {"$DIMTZIN", kInteger},
    {"$DIMUPT", kInteger},
    {"$DIMZIN", kInteger},
    {"$DISPSILH", kInteger},
    {"$DWGCODEPAGE", kText},
    {"$ELEVATION", kReal},
    {"$ENDCAPS", kInteger},
    {"$EXTMAX", kPoint3D},
    {"$EXTMIN", kPoint3D},
    {"$EXTNAMES", kInteger},
    {"$FILLETRAD", kReal},
    {"$FILLMODE", kInteger},
    {"$FINGERPRINTGUID", kText},
    {"$HALOGAP", kInteger},
    {"$HANDSEED", kText},
    {"$HIDETEXT", kInteger},
    {"$HYPERLINKBASE", kText},
    {"$INDEXCTL", kInteger},
    {"$INSBASE", kPoint3D},
    {"$INSUNITS", kInteger},
    {"$INTERSECTIONCOLOR", kInteger},
    {"$INTERSECTIONDISPLAY", kInteger},
    {"$JOINSTYLE", kInteger},
    {"$LIMCHECK", kInteger},
    {"$LIMMAX", kPoint2D},
    {"$LIMMIN", kPoint2D},
    {"$LTSCALE", kReal},
    {"$LUNITS", kInteger},
    {"$LUPREC", kInteger},
    {"$LWDISPLAY", kInteger},
    {"$MAXACTVP", kInteger},
    {"$MEASUREMENT", kInteger},
    {"$MENU", kText},
    {"$MIRRTEXT", kInteger},
    {"$OBSCOLOR", kInteger},
    {"$OBSLTYPE", kInteger},
    {"$ORTHOMODE", kInteger},
    {"$PDMODE", kInteger},
    {"$PDSIZE", kReal},
    {"$PELEVATION", kReal},
    {"$PEXTMAX", kPoint3D},
    {"$PEXTMIN", kPoint3D},
    {"$PINSBASE", kPoint3D},
    {"$PLIMCHECK", kInteger},
    {"$PLIMMAX", kPoint2D},
    {"$PLIMMIN", kPoint2D},
    {"$PLINEGEN", kInteger},
    {"$PLINEWID", kReal},
    {"$PROJECTNAME", kText},
    {"$PROXYGRAPHICS", kInteger},
    {"$PSLTSCALE", kInteger},
    {"$PSTYLEMODE", kInteger},
    {"$PSVPSCALE", kReal},
    {"$PUCSBASE", kText},
    {"$PUCSNAME", kText},
    {"$PUCSORG", kPoint3D},
    {"$PUCSORGBACK", kPoint3D},
    {"$PUCSORGBOTTOM", kPoint3D},
    {"$PUCSORGFRONT", kPoint3D},
    {"$PUCSORGLEFT", kPoint3D},
    {"$PUCSORGRIGHT", kPoint3D},
    {"$PUCSORGTOP", kPoint3D},
    {"$PUCSORTHOREF", kText},
    {"$PUCSORTHOVIEW", kInteger},
    {"$PUCSXDIR", kPoint3D},
    {"$PUCSYDIR", kPoint3D},
    {"$QTEXTMODE", kInteger},
    {"$REGENMODE", kInteger},
    {"$SHADEDGE", kInteger},
    {"$SHADEDIF", kInteger},
    {"$SKETCHINC", kReal},
    {"$SKPOLY", kInteger},
    {"$SORTENTS", kInteger},
    {"$SPLFRAME", kInteger},
    {"$SPLINESEGS", kInteger},
    {"$SPLINETYPE", kInteger},
    {"$SURFTAB1", kInteger},
    {"$SURFTAB2", kInteger},
    {"$SURFTYPE", kInteger},
    {"$SURFU", kInteger},
    {"$SURFV", kInteger},
    {"$TDCREATE", kReal},
    {"$TDINDWG", kReal},
    {"$TDUCREATE", kReal},
    {"$TDUPDATE", kReal},
    {"$TDUSRTIMER", kReal},
    {"$TDUUPDATE", kReal},
    {"$TEXTSIZE", kReal},
    {"$TEXTSTYLE", kText},
    {"$THICKNESS", kReal},
    {"$TILEMODE", kInteger},
    {"$TRACEWID", kReal},
    {"$TREEDEPTH", kInteger},
    {"$UCSBASE", kText},
    {"$UCSNAME", kText},
    {"$UCSORG", kPoint3D},
    {"$UCSORGBACK", kPoint3D},
    {"$UCSORGBOTTOM", kPoint3D},
    {"$UCSORGFRONT", kPoint3D},
    {"$UCSORGLEFT", kPoint3D},
    {"$UCSORGRIGHT", kPoint3D},
    {"$UCSORGTOP", kPoint3D},
    {"$UCSORTHOREF", kText},
    {"$UCSORTHOVIEW", kInteger},
    {"$UCSXDIR", kPoint3D},
    {"$UCSYDIR", kPoint3D},
    {"$UNITMODE", kInteger},
    {"$USERI1", kInteger},
    {"$USERI2", kInteger},
    {"$USERI3", kInteger},
    {"$USERI4", kInteger},
    {"$USERI5", kInteger},
    {"$USERR1", kReal},
    {"$USERR2", kReal},
    {"$USERR3", kReal},
    {"$USERR4", kReal},
    {"$USERR5", kReal},
    {"$USRTIMER", kInteger},
    {"$VERSIONGUID", kText},
    {"$VISRETAIN", kInteger},
    {"$WORLDVIEW", kInteger},
    {"$XCLIPFRAME", kInteger},
    {"$XEDIT", kInteger},
};
// Ties the table to the slot array of the same length, so adding or removing an entry needs
// kVariableCount changed too. The order of the names is not checked here: a misplaced entry still
// compiles, and the search may then miss it.
static_assert(sizeof kVariables / sizeof kVariables[0] == VZ_DXF_Header::kVariableCount);

}  // namespace

// Halves the range from low to high until the name is hit or the range is empty. For "$extmin" the
// first probe is slot 104, $INSBASE; the name sorts before it, so high becomes 103, and slots 51,
// 77, 90, 97, 93 and 95 follow before 94 matches.
int VZ_DXF_Header::FindSlot(const char* name)
{
    char upper[VZ_DXF_Group::kValueSize];
    int n = 0;
    // Upper-casing comes first because the table holds capitals and strcmp minds the case. The
    // loop leaves room for the terminator; cutting a name at 63 characters cannot make it match,
    // as the listed names are all far shorter.
    for (; n < VZ_DXF_Group::kValueSize - 1 && name[n]; ++n)
        upper[n] = (name[n] >= 'a' && name[n] <= 'z') ? static_cast<char>(name[n] - 'a' + 'A') : name[n];
    upper[n] = 0;
    int low = 0, high = kVariableCount - 1;
    while (low <= high) {
        const int mid = (low + high) / 2;
        const int order = std::strcmp(upper, kVariables[mid].name);
        if (order == 0) return mid;
        if (order < 0) high = mid - 1;
        else low = mid + 1;
    }
    return -1;
}

// The slot has to come from a FindSlot that succeeded: it indexes the table directly, so the
// caller must rule out -1 first.
VZ_DXF_Header::Kind VZ_DXF_Header::GetKind(int slot)
{
    return kVariables[slot].kind;
}
const char* VZ_DXF_Header::GetName(int slot)
{
    return kVariables[slot].name;
}

// A variable that occurs twice keeps its last value, as the later store overwrites the slot. The
// accumulator is left as it is, so ClearValue has to run between variables; otherwise a coordinate
// missing from one point would be filled from the one before.
void VZ_DXF_Header::SetVariable(const char* name)
{
    const int slot = FindSlot(name);
    if (slot >= 0) StoreValue(slot, kVariables[slot].kind);
}

// The kind has to be the slot's own, as SetVariable passes it: the getters go by the table's kind,
// and a real stored as an integer would land in a field that GetReal does not read.
void VZ_DXF_Header::StoreValue(int slot, Kind kind)
{
    if (slot < 0 || slot >= kVariableCount) return;
    Slot& s = m_axSlots[slot];
    switch (kind) {
    case kInteger:
        s.integer = m_xValue.integer;
        break;
    case kReal:
        s.v[0] = m_xValue.real;
        break;
    case kPoint3D:
        // Only z separates the two point kinds: 3-D stores it and goes on to x and y, while 2-D
        // leaves v[2] at its initial 0.
        s.v[2] = m_xValue.z;
        [[fallthrough]];
    case kPoint2D:
        s.v[0] = m_xValue.x;
        s.v[1] = m_xValue.y;
        break;
    case kText:
        break;  // text values are recognised, not kept
    }
}

int VZ_DXF_Header::GetInteger(const char* name) const
{
    const int slot = FindSlot(name);
    // A result of 0 can be a stored 0, a variable the drawing lacks, an unlisted name or another
    // kind; the caller cannot tell these apart.
    return (slot >= 0 && kVariables[slot].kind == kInteger) ? m_axSlots[slot].integer : 0;
}

float VZ_DXF_Header::GetReal(const char* name) const
{
    const int slot = FindSlot(name);
    return (slot >= 0 && kVariables[slot].kind == kReal) ? m_axSlots[slot].v[0] : 0.0f;
}

VZ_Vector3 VZ_DXF_Header::GetPoint(const char* name) const
{
    const int slot = FindSlot(name);
    // Both point kinds are read alike, so $LIMMAX stored from 7 and 8 comes back as (7, 8, 0).
    if (slot < 0 || (kVariables[slot].kind != kPoint2D && kVariables[slot].kind != kPoint3D)) return {0, 0, 0};
    const Slot& s = m_axSlots[slot];
    return {s.v[0], s.v[1], s.v[2]};
}

}  // namespace VZR
