// Single values in the game's XML files (surface, water and particle templates, game-mode data
// and saved games, shot history, tournament set-ups, player data), read and written through
// TinyXML.
//
// A value is either a child element whose text is the value, or an attribute of an element.
// Forms of the element text (narrow characters):
//   integer  "%d"                  -12
//   float    "%f" (six decimals)   0.500000 (so a float does not come back bit for bit)
//   vector   "%x, %x, %x"          the 32-bit patterns of x, y, z: 3f800000, 0, c0000000
//   matrix   sixteen "%x" words    the patterns of the sixteen floats in memory (row) order
// Hexadecimal words are lower case, without prefix or leading zeros, so vectors and matrices
// come back bit for bit, -0.0, denormals and NaN payloads included.
//
// Readers report a missing element or attribute with false (or null) and then leave their
// output unchanged; numeric readers also give false for a child without any text. Parse errors
// of the document itself are the loader's business.
//
// Narrow text is the platform's code page (UTF-8 here); wide outputs go through NarrowToWide.
// No state; any thread, one document per thread.
#pragma once

#include <tinyxml.h>

#include "VZTypes.h"
#include "foundation/VZ_Matrix.h"
#include "foundation/VZ_Vector3.h"

namespace VZR {

// --- Writers: each builds <name>text</name>, appends a copy of it to parent and returns the
// appended element (null when parent is null or the append failed).

TiXmlElement* XmlAddString(const char* name, const char* text, TiXmlNode* parent);
TiXmlElement* XmlAddInt(const char* name, int value, TiXmlNode* parent);
TiXmlElement* XmlAddFloat(const char* name, float value, TiXmlNode* parent);
TiXmlElement* XmlAddVector(const char* name, const VZ_Vector3& value, TiXmlNode* parent);
TiXmlElement* XmlAddMatrix(const char* name, const VZ_Matrix& value, TiXmlNode* parent);

// --- Readers of the first child element called name.

// "%d" of the child's text. False when the child is missing, has no text, or its text does
// not start with a number; a text of white space only gives 0 and true. "12abc" gives 12.
bool XmlGetInt(const char* name, int* out, const TiXmlNode* parent);
// The same with "%f".
bool XmlGetFloat(const char* name, float* out, const TiXmlNode* parent);
// The child (null when missing); its text, when it has one, converted into out (length
// characters, terminator included).
const TiXmlElement* XmlGetString(const TiXmlNode* parent, const char* name, WCHAR* out, int length);
// True only when exactly the three (sixteen) hexadecimal words could be read; the words are
// the floats' bit patterns. out is unchanged on false.
bool XmlGetVector(const TiXmlNode* parent, const char* name, VZ_Vector3* out);
bool XmlGetMatrix(const TiXmlNode* parent, const char* name, VZ_Matrix* out);

// --- Readers of an attribute of element.

// True when the attribute exists; out gets its value read as a decimal integer (0 when it
// holds no number; clamped to the int range).
bool XmlGetIntAttribute(const TiXmlElement* element, const char* name, int* out);
// True when the attribute exists; its value is read as a double and stored as a float when
// out is given.
bool XmlGetFloatAttribute(const TiXmlElement* element, const char* name, float* out);
// True when the attribute exists; its text converted into out (length characters).
bool XmlGetAttributeWide(const TiXmlElement* element, const char* name, WCHAR* out, int length);
// True when the attribute exists; at most length - 1 of its characters copied, terminated.
bool XmlGetAttributeNarrow(const TiXmlElement* element, const char* name, char* out, int length);

// --- Documents at game paths (backslashes; see platform/VZPlatformFiles.h).

// Loads and parses the file. False when it cannot be opened, is nested deeper than
// kXmlMaxDepth, or does not parse (the parse error is logged, with its row and column when
// known); doc then holds no usable content.
bool XmlLoadFile(TiXmlDocument& doc, const WCHAR* path);

// Elements nested deeper than this are refused before parsing: the parser recurses once per
// level, and no file of the game comes near it.
constexpr int kXmlMaxDepth = 256;
// The deepest element nesting of an XML text (comments, CDATA, processing instructions and
// declarations skipped; quoted attribute values honoured), counted up to limit + 1.
int XmlNestingDepth(const char* text, size_t length, int limit = kXmlMaxDepth);
// Writes the document as TinyXML prints it. The file is replaced only once every byte is on
// disk; false (old file untouched) on any failure.
bool XmlSaveFile(const TiXmlDocument& doc, const WCHAR* path);

// The text of element's first text node (comments and other nodes before it are passed
// over); null when it has none.
const char* XmlGetText(const TiXmlElement* element);

}  // namespace VZR
