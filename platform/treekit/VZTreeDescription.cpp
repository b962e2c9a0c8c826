/*
 * Turns the text form of a tree description into fields and back. Parse takes one line at a time
 * as a key word with its values, checks their number and range, and gathers them in a local
 * description that replaces the object only after the whole text has passed. A refused text
 * therefore leaves the object as it was and gives a reason in the error string. Write puts the
 * fields out in the same grammar, and both directions share the name tables for kinds and shapes.
 */
#include "platform/treekit/VZTreeDescription.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>

namespace {

// The position in each table is the stored number: EKind for kinds, iType for shapes. Reordering
// would change the meaning of existing values, and a new entry also needs the loop bounds in Parse
// raised.
const char* const kKinds[] = {"broadleaf", "conifer", "palm", "bush"};
const char* const kShapes[] = {"sphere", "capsule", "box"};

// Splits a line into words (whitespace-separated, '#' ends it).
std::vector<std::string> Words(const std::string& line)
{
    std::vector<std::string> words;
    std::string cur;
    for (char c : line) {
        // The mark ends the line even inside a word, so "LEAF#2.TGA" yields "LEAF".
        if (c == '#') break;
        // Carriage returns count as blanks, so files with Windows line ends read the same.
        if (c == ' ' || c == '\t' || c == '\r') {
            if (!cur.empty()) words.push_back(cur);
            cur.clear();
        } else {
            cur += c;
        }
    }
    if (!cur.empty()) words.push_back(cur);
    return words;
}

// Accepts a word only if all of it is a number within lo and hi, both included; "2.5x" fails.
// strtod also understands "nan" and "inf", which is why finiteness is tested. On failure out is
// left untouched.
bool ToFloat(const std::string& s, float lo, float hi, float& out)
{
    char* end = nullptr;
    double v = std::strtod(s.c_str(), &end);
    if (end == s.c_str() || *end != '\0' || !std::isfinite(v) || v < lo || v > hi) return false;
    out = float(v);
    return true;
}

// Reads base 10 only, so "010" is ten, and "3.5" fails because the point is left over.
bool ToInt(const std::string& s, long lo, long hi, long& out)
{
    char* end = nullptr;
    long v = std::strtol(s.c_str(), &end, 10);
    if (end == s.c_str() || *end != '\0' || v < lo || v > hi) return false;
    out = v;
    return true;
}

bool MapName(const std::string& s)
{
    // Bare file names only: the maps are looked up beside the tree or in its archive.
    if (s.empty() || s.size() > 64) return false;
    // The cast keeps bytes above 127 from counting as control characters where char is signed.
    for (char c : s)
        if (c == '/' || c == '\\' || c == ':' || static_cast<unsigned char>(c) < 32) return false;
    // Both names pass the character test but mean folders, not files.
    return s != "." && s != "..";
}

}  // namespace

bool VZTreeDescription::Parse(const char* pText, size_t uiSize, std::string& strError)
{
    if (!pText || uiSize == 0) {
        strError = "empty tree description";
        return false;
    }
    if (uiSize > kMaxText) {
        strError = "tree description too long";
        return false;
    }
    // The number readers work on C strings and would stop at an inner zero, taking "3", a zero and
    // more text as a plain 3.
    if (std::memchr(pText, 0, uiSize)) {
        strError = "tree description is not text";
        return false;
    }
    // Keys missing from the text keep the defaults of this fresh object, not the values held
    // before the call. A repeated key overrides the earlier line, except collision, which adds an
    // object.
    VZTreeDescription d;
    std::string text(pText, uiSize);
    std::istringstream in(text);
    std::string line;
    int lineNo = 0;
    bool header = false;
    // Always returns false so that a caller can report and leave in one statement. It holds lineNo
    // by reference and so names the line being read at that moment.
    auto fail = [&](const char* what) {
        char buf[160];
        std::snprintf(buf, sizeof buf, "line %d: %s", lineNo, what);
        strError = buf;
        return false;
    };
    while (std::getline(in, line)) {
        ++lineNo;
        std::vector<std::string> w = Words(line);
        // Blank lines and pure comments are skipped before the header test, so they may stand
        // above the header.
        if (w.empty()) continue;
        const std::string& k = w[0];
        // Counts the values without the key: "size 40 5" gives 2.
        const size_t n = w.size() - 1;
        if (!header) {
            if (k != "VZTREE" || n != 1 || w[1] != "1") return fail("not a version 1 tree description");
            header = true;
            continue;
        }
        long iv = 0;
        // The count is checked first, which keeps w[i + 1] in bounds. A later value that fails can
        // leave out partly filled, but the caller then drops the whole description.
        auto floats = [&](size_t count, const float* lo, const float* hi, float* out) {
            if (n != count) return false;
            for (size_t i = 0; i < count; ++i)
                if (!ToFloat(w[i + 1], lo[i], hi[i], out[i])) return false;
            return true;
        };
        if (k == "kind") {
            bool ok = false;
            // The test of n in the loop condition keeps w[1] from being read when the key stands
            // alone.
            for (int i = 0; i < 4 && n == 1; ++i)
                if (w[1] == kKinds[i]) {
                    d.eKind = EKind(i);
                    ok = true;
                }
            if (!ok) return fail("unknown kind");
        } else if (k == "seed") {
            if (n != 1 || !ToInt(w[1], 0, 0x7fffffffL, iv)) return fail("bad seed");
            d.uiSeed = uint32_t(iv);
        } else if (k == "size") {
            const float lo[] = {1.0f, 0.0f}, hi[] = {400.0f, 100.0f};
            float v[2];
            // The variance must be strictly below the size, so size minus variance stays above
            // zero; "size 30 30" is refused.
            if (!floats(2, lo, hi, v) || v[1] >= v[0]) return fail("bad size");
            d.fSize = v[0];
            d.fVariance = v[1];
        } else if (k == "trunk") {
            const float lo[] = {0.01f, 0.0f}, hi[] = {20.0f, 0.95f};
            float v[2];
            if (!floats(2, lo, hi, v)) return fail("bad trunk");
            d.fTrunkRadius = v[0];
            d.fBareTrunk = v[1];
        } else if (k == "limbs") {
            long a = 0, b = 0;
            if (n != 2 || !ToInt(w[1], 0, 64, a) || !ToInt(w[2], 0, 16, b)) return fail("bad limbs");
            d.iLimbs = int(a);
            d.iTwigs = int(b);
        } else if (k == "leaves") {
            long a = 0;
            float v[2];
            if (n != 3 || !ToInt(w[1], 0, 64, a) || !ToFloat(w[2], 0.05f, 50.0f, v[0]) ||
                !ToFloat(w[3], 0.05f, 50.0f, v[1]))
                return fail("bad leaves");
            d.iLeavesPerCluster = int(a);
            d.fLeafWidth = v[0];
            d.fLeafHeight = v[1];
        } else if (k == "fronds") {
            long a = 0;
            if (n != 2 || !ToInt(w[1], 0, 64, a) || !ToFloat(w[2], 0.1f, 100.0f, d.fFrondLength))
                return fail("bad fronds");
            d.iFronds = int(a);
        } else if (k == "lods") {
            if (n != 1 || !ToInt(w[1], 1, 6, iv)) return fail("bad lods");
            d.iLods = int(iv);
        } else if (k == "images") {
            if (n != 1 || !ToInt(w[1], 0, 32, iv)) return fail("bad images");
            d.iImages = int(iv);
        } else if (k == "billboard") {
            const float lo[] = {0.0f, 0.0f}, hi[] = {800.0f, 800.0f};
            float v[2];
            if (!floats(2, lo, hi, v)) return fail("bad billboard");
            d.fBillboardWidth = v[0];
            d.fBillboardHeight = v[1];
        } else if (k == "branchmap" || k == "branchnormal" || k == "leafmap" || k == "frondmap" || k == "composite" ||
                   k == "billboardmap" || k == "billboardnormal") {
            if (n != 1 || !MapName(w[1])) return fail("bad map name");
            // The last arm takes whichever key is left, so a new map key must be added both to the
            // condition above and to this chain.
            std::string* dst = k == "branchmap"      ? &d.strBranchMap
                               : k == "branchnormal" ? &d.strBranchNormal
                               : k == "leafmap"      ? &d.strLeafMap
                               : k == "frondmap"     ? &d.strFrondMap
                               : k == "composite"    ? &d.strComposite
                               : k == "billboardmap" ? &d.strBillboardMap
                                                     : &d.strBillboardNormal;
            *dst = w[1];
        } else if (k == "branchcolour" || k == "leafcolour" || k == "frondcolour") {
            const float lo[] = {0, 0, 0}, hi[] = {1, 1, 1};
            float* dst = k == "branchcolour" ? d.afBranchColour : k == "leafcolour" ? d.afLeafColour : d.afFrondColour;
            if (!floats(3, lo, hi, dst)) return fail("bad colour");
        } else if (k == "ambient") {
            const float lo[] = {0}, hi[] = {1};
            if (!floats(1, lo, hi, &d.fAmbient)) return fail("bad ambient");
        } else if (k == "collision") {
            if (d.vCollision.size() >= size_t(kMaxCollision)) return fail("too many collision objects");
            Collision c;
            int type = -1;
            for (int i = 0; i < 3 && n >= 1; ++i)
                if (w[1] == kShapes[i]) type = i;
            // A sphere has one size, a capsule two, a box three. With the shape word and three
            // coordinates that makes 4 + dims values, so "collision sphere 0 28 0 12" has 5. An
            // unknown shape falls to three here but is refused by the type test next.
            const size_t dims = type == 0 ? 1 : type == 1 ? 2 : 3;
            if (type < 0 || n != 4 + dims) return fail("bad collision object");
            for (int i = 0; i < 3; ++i)
                if (!ToFloat(w[2 + i], -1000.0f, 1000.0f, c.afPos[i])) return fail("bad collision position");
            for (size_t i = 0; i < dims; ++i)
                if (!ToFloat(w[5 + i], 0.0f, 1000.0f, c.afDims[i])) return fail("bad collision size");
            c.iType = type;
            d.vCollision.push_back(c);
        } else {
            return fail("unknown key");
        }
    }
    // Reached without a header when the text held only blanks and comments.
    if (!header) return fail("not a version 1 tree description");
    *this = d;
    return true;
}

// Writes every numeric key, defaults included, so the text does not depend on what the defaults
// are. eKind and each iType must be valid table positions, as they are used as indices unchecked.
std::string VZTreeDescription::Write() const
{
    std::ostringstream o;
    // Nine significant digits are enough to bring any float back to the same value.
    o.precision(9);
    o << "VZTREE 1\n";
    o << "kind " << kKinds[eKind] << "\nseed " << uiSeed << "\nsize " << fSize << ' ' << fVariance << "\n";
    o << "trunk " << fTrunkRadius << ' ' << fBareTrunk << "\nlimbs " << iLimbs << ' ' << iTwigs << "\n";
    o << "leaves " << iLeavesPerCluster << ' ' << fLeafWidth << ' ' << fLeafHeight << "\n";
    o << "fronds " << iFronds << ' ' << fFrondLength << "\nlods " << iLods << "\nimages " << iImages << "\n";
    o << "billboard " << fBillboardWidth << ' ' << fBillboardHeight << "\n";
    const std::pair<const char*, const std::string*> maps[] = {{"branchmap", &strBranchMap},
                                                               {"branchnormal", &strBranchNormal},
                                                               {"leafmap", &strLeafMap},
                                                               {"frondmap", &strFrondMap},
                                                               {"composite", &strComposite},
                                                               {"billboardmap", &strBillboardMap},
                                                               {"billboardnormal", &strBillboardNormal}};
    // An empty name is left out, because a map key without a value would be refused by Parse.
    for (const auto& m : maps)
        if (!m.second->empty()) o << m.first << ' ' << *m.second << "\n";
    auto colour = [&](const char* key, const float* c) {
        o << key << ' ' << c[0] << ' ' << c[1] << ' ' << c[2] << "\n";
    };
    colour("branchcolour", afBranchColour);
    colour("leafcolour", afLeafColour);
    colour("frondcolour", afFrondColour);
    o << "ambient " << fAmbient << "\n";
    for (const Collision& c : vCollision) {
        o << "collision " << kShapes[c.iType] << ' ' << c.afPos[0] << ' ' << c.afPos[1] << ' ' << c.afPos[2];
        // Must give the same number of sizes per shape as Parse expects, or the written line could
        // not be read back.
        const int dims = c.iType == 0 ? 1 : c.iType == 1 ? 2 : 3;
        for (int i = 0; i < dims; ++i) o << ' ' << c.afDims[i];
        o << "\n";
    }
    return o.str();
}
