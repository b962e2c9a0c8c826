// Platform-internal: the integer expressions of #if and #elif, evaluated as 64-bit signed
// integers with C's operators and precedence (unary + - ! ~, * / %, + -, << >>, < <= > >=,
// == !=, &, ^, |, &&, ||, ?:, parentheses). Numbers are decimal, hexadecimal (0x) or octal
// (leading 0), with any u/l suffix ignored; an identifier left after macro expansion is 0.
// Division by zero is an error, not a crash. Pure function; any thread.
#pragma once

#include <string>

namespace VZR::Platform {

bool EvaluateIntegerExpression(const std::string& text, long long& value, std::string& error);

}  // namespace VZR::Platform
