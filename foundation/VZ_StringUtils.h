// Text conversion and cleaning shared by every subsystem.
//
// Narrow text is the platform's code page, which on this system is UTF-8: conversions never
// cut a character in half, and every output is zero-terminated within its size. Functions
// without an output size write at most as many characters as their input holds, so an output
// buffer as large as the input always suffices.
//
// The *Temp conversions and FormatSystemTime return a buffer that the next call on the same
// thread overwrites (each thread has its own).
#pragma once

#include "VZTypes.h"

namespace VZR {

constexpr int kTempTextSize = 4096;  // units in each shared conversion buffer, terminator included

// False for a null argument or a size of 0, or when the text did not fit (the output then
// holds as much as fitted). The output's last unit is always zero.
bool WideToNarrow(char* output, const WCHAR* input, int outputSize);
bool NarrowToWide(WCHAR* output, const char* input, int outputSize);
// At most 4095 units; an empty text for a null input.
char* WideToNarrowTemp(const WCHAR* input);
WCHAR* NarrowToWideTemp(const char* input);

// Copies without tabs, line feeds and spaces.
void StripWhitespace(char* output, const char* input);
void StripWhitespaceW(WCHAR* output, const WCHAR* input);
// Copies without line feed, carriage return and " * / : ; < > ? \ |
void StripInvalidFileNameChars(WCHAR* output, const WCHAR* input);
// A name typed by a user or read from a profile, a saved game or a peer, made safe to join under
// one folder: the separators and the characters StripInvalidFileNameChars drops are removed, and
// the result must be non-empty, shorter than outputSize, not "." or "..", and hold no "..".
// False (output empty) when it is not such a bare name.
bool MakeBareFileName(WCHAR* output, const WCHAR* input, int outputSize);
// The input without any character of set, in work; returns work.
WCHAR* RemoveCharacters(WCHAR* work, const WCHAR* input, const WCHAR* set);
// Removes leading and trailing tabs, line feeds and spaces in place. A text that fills all
// maxLength units without a terminator is cut to maxLength - 1 and terminated.
void TrimWhitespace(WCHAR* text, int maxLength);
// Upper-cases the first character and each one after a space, "(" or "["; lower-cases the rest.
void TitleCase(WCHAR* text);
int CountChar(const WCHAR* text, WCHAR c);
// Characters other than tab, line feed and space.
int CountNonWhitespace(const WCHAR* text);
// Replaces the first line feed within maxLength bytes by a terminator.
void TerminateAtNewline(char* text, int maxLength);
// Leading white space, one sign, digits, then "." and fraction digits; no exponent; stops at
// the first other character. 0 for a null or empty text.
float ParseFloat(const WCHAR* text);
// "hh:mm:ss:ms dd/mm/yyyy" of the time.
const char* FormatSystemTime(const SYSTEMTIME& time);

}  // namespace VZR
