/*
 * Turns values into XML text and back. The writers format into a stack buffer and pass it to
 * XmlAddString, which builds the element; the readers fetch the text of a named child or an
 * attribute, and the numeric ones mostly run it through scan helpers that follow scanf but settle
 * what scanf leaves undefined. Numbers of a child are scanned into locals first, so a failed read
 * leaves the caller's output alone. Loading reads the bytes, evens out line ends, measures the
 * nesting and only then parses; saving prints to memory and hands the bytes to an atomic write.
 */
#include "foundation/VZ_XmlValues.h"

#include <algorithm>
#include <bit>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "foundation/VZ_Log.h"
#include "foundation/VZ_StringUtils.h"
#include "platform/VZPlatformFiles.h"

namespace VZR {

namespace {

// Zero bytes behind a text handed to TinyXML's parser.
constexpr size_t kParsePadding = 8;

// A fixed set of six characters: unlike isspace, it does not depend on the locale and takes
// negative char values, such as UTF-8 bytes.
bool XmlIsSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

const char* SkipSpace(const char* p)
{
    while (XmlIsSpace(*p)) ++p;
    return p;
}

// Gives -1 for anything else, the terminator included, so digit loops stop at the end of the text
// by themselves.
int HexDigit(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// What a scanf conversion made of a text: a value, no match, or no input at all.
enum class Scan { Value, NoMatch, Empty };

// "%d": white space, an optional sign, decimal digits; values beyond int are clamped rather
// than left undefined.
Scan ScanInt(const char* text, int& out)
{
    const char* p = SkipSpace(text);
    if (!*p) return Scan::Empty;
    char* end = nullptr;
    // strtoll saturates at the long long limits, so even a number of fifty digits reaches the
    // clamp below with the right sign.
    const long long v = std::strtoll(p, &end, 10);
    if (end == p) return Scan::NoMatch;
    out = v > INT_MAX ? INT_MAX : (v < INT_MIN ? INT_MIN : static_cast<int>(v));
    return Scan::Value;
}

// "%f": the C library's float syntax after white space.
Scan ScanFloat(const char* text, float& out)
{
    const char* p = SkipSpace(text);
    if (!*p) return Scan::Empty;
    char* end = nullptr;
    const float v = std::strtof(p, &end);
    if (end == p) return Scan::NoMatch;
    out = v;
    return Scan::Value;
}

// One "%x" word: white space, an optional sign, an optional 0x, hexadecimal digits. A word
// wider than 32 bits does not match (scanf would leave it undefined).
bool ScanHexWord(const char*& p, uint32_t& out)
{
    const char* q = SkipSpace(p);
    bool negative = false;
    if (*q == '+' || *q == '-') negative = *q++ == '-';
    // The prefix is skipped only when a digit follows it. A bare "0x" therefore reads as the word
    // 0 and leaves the x unread.
    if (q[0] == '0' && (q[1] == 'x' || q[1] == 'X') && HexDigit(q[2]) >= 0) q += 2;
    if (HexDigit(*q) < 0) return false;
    uint64_t v = 0;
    for (int d; (d = HexDigit(*q)) >= 0; ++q) {
        v = v * 16 + static_cast<uint64_t>(d);
        // Checking after each digit keeps v far below 64 bits however long the word is. Leading
        // zeros cost nothing; 1ffffffff fails at its ninth digit.
        if (v > 0xFFFFFFFFull) return false;
    }
    // A minus sign negates modulo 2^32, so "-1" gives ffffffff.
    out = static_cast<uint32_t>(negative ? (0ull - v) : v);
    // The caller's position moves only on success, to just behind the last digit, where the comma
    // is expected.
    p = q;
    return true;
}

// count words in the pattern "%x, %x, ...": a comma right behind each word (as scanf matches
// the literal), white space after it.
bool ScanHexWords(const char* text, uint32_t* words, int count)
{
    const char* p = text;
    for (int i = 0; i < count; ++i) {
        if (i > 0) {
            if (*p != ',') return false;
            ++p;
        }
        if (!ScanHexWord(p, words[i])) return false;
    }
    // Text after the last word is not looked at. On failure some words may already be written, so
    // callers pass a local array and copy from it only on true.
    return true;
}

// "%x, %x, ..." of the bit patterns.
void FormatHexWords(char* buffer, size_t size, const float* values, int count)
{
    size_t used = 0;
    buffer[0] = 0;
    // snprintf returns the length it wanted, not what it stored, so used can pass size after a
    // cut. The loop test then stops before size - used could wrap.
    for (int i = 0; i < count && used < size; ++i) {
        const int n = std::snprintf(buffer + used, size - used, i == 0 ? "%x" : ", %x",
                                    static_cast<unsigned>(std::bit_cast<uint32_t>(values[i])));
        if (n < 0) break;
        used += static_cast<size_t>(n);
    }
}

const TiXmlElement* FindChild(const TiXmlNode* parent, const char* name)
{
    return parent && name ? parent->FirstChildElement(name) : nullptr;
}

const char* ChildText(const TiXmlNode* parent, const char* name)
{
    return XmlGetText(FindChild(parent, name));
}

// Position just past the first occurrence of end at or after i, or length.
size_t SkipPast(const char* text, size_t length, size_t i, const char* end)
{
    const size_t n = std::strlen(end);
    // Comparing i + n with length keeps memcmp inside the text, which need not be terminated.
    for (; i + n <= length; ++i) {
        if (std::memcmp(text + i, end, n) == 0) return i + n;
    }
    return length;
}

bool StartsWith(const char* text, size_t length, size_t i, const char* prefix)
{
    const size_t n = std::strlen(prefix);
    return i + n <= length && std::memcmp(text + i, prefix, n) == 0;
}

}  // namespace

// Walks the text once, jumping from one '<' to the next, and keeps a running depth without
// recursion or a stack of names. Tags are not matched by name: an end tag simply takes one level
// off.
int XmlNestingDepth(const char* text, size_t length, int limit)
{
    int depth = 0, deepest = 0;
    // The scan ends as soon as the limit is exceeded, so a hopelessly deep text is not read to its
    // end.
    for (size_t i = 0; i < length && deepest <= limit;) {
        if (text[i] != '<') {
            ++i;
            continue;
        }
        // The longer openings must be tested before the plain "<!". Otherwise a comment would end
        // at its first '>' and tags inside it would be counted.
        if (StartsWith(text, length, i, "<!--")) {
            i = SkipPast(text, length, i + 4, "-->");
        } else if (StartsWith(text, length, i, "<![CDATA[")) {
            i = SkipPast(text, length, i + 9, "]]>");
        } else if (StartsWith(text, length, i, "<?")) {
            i = SkipPast(text, length, i + 2, "?>");
        } else if (StartsWith(text, length, i, "<!")) {
            i = SkipPast(text, length, i + 2, ">");
        } else if (StartsWith(text, length, i, "</")) {
            // A stray end tag at depth 0 is ignored, so the count cannot go negative and hide
            // later nesting.
            depth = depth > 0 ? depth - 1 : 0;
            i = SkipPast(text, length, i + 2, ">");
        } else {
            // A start tag: to its '>' outside quotes; "/>" closes it at once.
            char quote = 0;
            size_t j = i + 1;
            for (; j < length; ++j) {
                if (quote) {
                    if (text[j] == quote) quote = 0;
                } else if (text[j] == '"' || text[j] == '\'') {
                    quote = text[j];
                } else if (text[j] == '>') {
                    break;
                }
            }
            // At '>' the character before it decides: "<b/>" is empty, "<b>" is not. j is at least
            // i + 1, so j - 1 never falls before the tag. A tag cut off by the end of the text
            // counts as opened.
            const bool empty = j < length && text[j - 1] == '/';
            // An empty element still forms a level: "<a><b/></a>" has depth 2 although depth
            // itself stays at 1 after b.
            deepest = std::max(deepest, depth + 1);
            if (!empty) ++depth;
            i = j + 1;
        }
    }
    return deepest;
}

bool XmlLoadFile(TiXmlDocument& doc, const WCHAR* path)
{
    if (!path) return false;
    std::FILE* file = Platform::OpenFile(path, "rb");
    if (!file) return false;
    std::string text;
    char block[4096];
    for (size_t n; (n = std::fread(block, 1, sizeof block, file)) > 0;) text.append(block, n);
    // fread gives 0 both at the end of the file and on an error, so only ferror tells a complete
    // text from a partial one.
    const bool readError = std::ferror(file) != 0;
    std::fclose(file);
    if (readError) return false;

    // Line endings become line feeds, as TinyXML's own file loader makes them.
    std::string normalised;
    // Line ends can only shrink the text, so this one reservation also covers the padding appended
    // later.
    normalised.reserve(text.size() + kParsePadding);
    for (size_t i = 0; i < text.size(); ++i) {
        // A carriage return before a line feed is dropped and a lone one becomes a line feed:
        // "a\r\nb\rc" gives "a\nb\nc".
        if (text[i] != '\r') normalised += text[i];
        else if (i + 1 >= text.size() || text[i + 1] != '\n') normalised += '\n';
    }
    // TinyXML steps over a whole UTF-8 sequence at once, so a lead byte at the very end of the
    // text would carry it past a single terminator; the padding stops it.
    if (XmlNestingDepth(normalised.data(), normalised.size()) > kXmlMaxDepth) {
        LogMessage(u"XML file %s is nested deeper than %d levels - refused\n", path, kXmlMaxDepth);
        return false;
    }
    // The padding comes after the depth check, which thus sees only the file's own text.
    normalised.append(kParsePadding, '\0');
    doc.Parse(normalised.c_str());
    if (!doc.Error()) return true;
    // A row above 0 means that the parser knew the place of the error; otherwise the message
    // leaves it out.
    if (doc.ErrorRow() > 0) {
        LogMessage(u"XML file %s does not parse: %S (row %d, column %d)\n", path, doc.ErrorDesc(), doc.ErrorRow(),
                   doc.ErrorCol());
    } else {
        LogMessage(u"XML file %s does not parse: %S\n", path, doc.ErrorDesc());
    }
    return false;
}

bool XmlSaveFile(const TiXmlDocument& doc, const WCHAR* path)
{
    if (!path) return false;
    TiXmlPrinter printer;
    // The whole document is printed in memory before the file is touched, so a printing failure
    // cannot damage an existing file.
    if (!doc.Accept(&printer)) return false;
    return Platform::WriteFileAtomic(path, printer.CStr(), printer.Size());
}

// The returned pointer refers to the text node's own string, so it is good only while that node
// exists and keeps its value.
const char* XmlGetText(const TiXmlElement* element)
{
    if (!element) return nullptr;
    for (const TiXmlNode* node = element->FirstChild(); node; node = node->NextSibling()) {
        if (const TiXmlText* text = node->ToText()) return text->Value();
    }
    return nullptr;
}

TiXmlElement* XmlAddString(const char* name, const char* text, TiXmlNode* parent)
{
    if (!name || !parent) return nullptr;
    TiXmlElement element(name);
    // Null text is stored as an empty text node, so the child has a text to find and the numeric
    // readers give 0 for it.
    TiXmlText node(text ? text : "");
    element.InsertEndChild(node);
    // InsertEndChild stores a copy of the element with its text, which is why both can be locals
    // here. The pointer returned is to the copy, owned by parent.
    TiXmlNode* added = parent->InsertEndChild(element);
    return added ? added->ToElement() : nullptr;
}

TiXmlElement* XmlAddInt(const char* name, int value, TiXmlNode* parent)
{
    // The longest value, -2147483648, needs 11 characters and the terminator.
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%d", value);
    return XmlAddString(name, buffer, parent);
}

TiXmlElement* XmlAddFloat(const char* name, float value, TiXmlNode* parent)
{
    char buffer[64];  // "%f" of the largest float is 46 characters
    std::snprintf(buffer, sizeof buffer, "%f", static_cast<double>(value));
    return XmlAddString(name, buffer, parent);
}

TiXmlElement* XmlAddVector(const char* name, const VZ_Vector3& value, TiXmlNode* parent)
{
    const float values[3] = {value.x, value.y, value.z};
    // Three words of 8 digits and two separators of 2 characters make at most 28, plus the
    // terminator.
    char buffer[48];
    FormatHexWords(buffer, sizeof buffer, values, 3);
    return XmlAddString(name, buffer, parent);
}

TiXmlElement* XmlAddMatrix(const char* name, const VZ_Matrix& value, TiXmlNode* parent)
{
    float values[16];
    // Row by row: i = 6 is row 1, column 2. XmlGetMatrix uses the same mapping, and the two must
    // stay alike.
    for (int i = 0; i < 16; ++i) values[i] = value.m[i / 4][i % 4];
    // At most 16 * 8 + 15 * 2 = 158 characters, plus the terminator.
    char buffer[256];
    FormatHexWords(buffer, sizeof buffer, values, 16);
    return XmlAddString(name, buffer, parent);
}

bool XmlGetInt(const char* name, int* out, const TiXmlNode* parent)
{
    const char* text = ChildText(parent, name);
    if (!text || !out) return false;
    int value = 0;
    switch (ScanInt(text, value)) {
    case Scan::Value:
        *out = value;
        return true;
    // The text node exists but holds nothing except white space, which counts as 0; a child
    // without a text node has already returned false above.
    case Scan::Empty:
        *out = 0;
        return true;
    case Scan::NoMatch:
        break;
    }
    return false;
}

bool XmlGetFloat(const char* name, float* out, const TiXmlNode* parent)
{
    const char* text = ChildText(parent, name);
    if (!text || !out) return false;
    float value = 0.0f;
    switch (ScanFloat(text, value)) {
    case Scan::Value:
        *out = value;
        return true;
    case Scan::Empty:
        *out = 0.0f;
        return true;
    case Scan::NoMatch:
        break;
    }
    return false;
}

const TiXmlElement* XmlGetString(const TiXmlNode* parent, const char* name, WCHAR* out, int length)
{
    const TiXmlElement* child = FindChild(parent, name);
    if (!child) return nullptr;
    // A child without text is still returned, with out unchanged, so a non-null result does not
    // prove that out was filled.
    if (const char* text = XmlGetText(child); text && out && length > 0) NarrowToWide(out, text, length);
    return child;
}

bool XmlGetVector(const TiXmlNode* parent, const char* name, VZ_Vector3* out)
{
    const char* text = ChildText(parent, name);
    uint32_t words[3];
    if (!text || !out || !ScanHexWords(text, words, 3)) return false;
    out->x = std::bit_cast<float>(words[0]);
    out->y = std::bit_cast<float>(words[1]);
    out->z = std::bit_cast<float>(words[2]);
    return true;
}

bool XmlGetMatrix(const TiXmlNode* parent, const char* name, VZ_Matrix* out)
{
    const char* text = ChildText(parent, name);
    uint32_t words[16];
    // All sixteen words must scan before the first element is stored, so a short text never leaves
    // a half-filled matrix.
    if (!text || !out || !ScanHexWords(text, words, 16)) return false;
    for (int i = 0; i < 16; ++i) out->m[i / 4][i % 4] = std::bit_cast<float>(words[i]);
    return true;
}

bool XmlGetIntAttribute(const TiXmlElement* element, const char* name, int* out)
{
    const char* text = element && name ? element->Attribute(name) : nullptr;
    if (!text) return false;
    if (out) {
        int value = 0;
        // Unlike XmlGetInt, text without a number is not a failure here: out becomes 0 and the
        // result stays true, since it reports only that the attribute exists.
        if (ScanInt(text, value) != Scan::Value) value = 0;
        *out = value;
    }
    return true;
}

bool XmlGetFloatAttribute(const TiXmlElement* element, const char* name, float* out)
{
    const char* text = element && name ? element->Attribute(name) : nullptr;
    if (!text) return false;
    // strtod gives 0 when the text does not start with a number, so this too stores 0 and returns
    // true.
    if (out) *out = static_cast<float>(std::strtod(text, nullptr));
    return true;
}

bool XmlGetAttributeWide(const TiXmlElement* element, const char* name, WCHAR* out, int length)
{
    const char* text = element && name ? element->Attribute(name) : nullptr;
    if (!text) return false;
    if (out && length > 0) NarrowToWide(out, text, length);
    return true;
}

bool XmlGetAttributeNarrow(const TiXmlElement* element, const char* name, char* out, int length)
{
    const char* text = element && name ? element->Attribute(name) : nullptr;
    if (!text) return false;
    if (out && length > 0) {
        // Looks at no more than length - 1 characters, leaving room for the terminator: with
        // length 4, "0.25" is stored as "0.2".
        const size_t count = strnlen(text, static_cast<size_t>(length - 1));
        std::memcpy(out, text, count);
        out[count] = 0;
    }
    return true;
}

}  // namespace VZR
