// Platform-internal: the C-style preprocessor that effect sources go through before they are
// parsed.
//
// It offers what effect sources use: object-like and function-like #define (no # or ##),
// #undef, #ifdef, #ifndef, #if and #elif with integer expressions and defined(), #else,
// #endif, #include "name" and <name> through the caller's ID3DXInclude (nested, at most 32
// deep, at most 256 in all), #error, and ignores #pragma and #line. One effect expands to at
// most 4 MB of text and one line to at most 1 MB: sources that include or expand
// exponentially are refused instead of exhausting time and memory. Comments are removed and continued lines
// joined before anything else. Macros are expanded in every active line of code; a macro met
// again with the same arguments, nesting and disabled names reuses its earlier expansion, so a
// doubling chain costs time linear in the text it produces (until a #define or #undef).
//
// The output keeps one output line per source line that reached it, and records for each
// where it came from (file and line), so that later stages can report positions in the
// source. Messages read "name(line): error: text".
//
// Plain object used during one effect creation; any thread (the include handler decides).
#pragma once

#include <map>
#include <unordered_map>
#include <string>
#include <vector>

#include "platform/d3dxeffect/ID3DXInclude.h"

namespace VZR::Platform {

// Where an output line came from: an index into the file names, and a line (1-based).
struct VZSourceLine {
    int file = 0;
    int line = 0;
};

struct VZPreprocessedSource {
    std::string text;                 // lines separated by '\n'
    std::vector<VZSourceLine> lines;  // one per line of text
    std::vector<std::string> files;   // file names; 0 is the main source
};

class VZEffectPreprocessor {
public:
    explicit VZEffectPreprocessor(ID3DXInclude* include) : m_include(include) {}

    // A definition given before the source (a null or empty value defines it as empty).
    void Define(const std::string& name, const std::string& value);

    // Preprocesses the source named name. False with the messages in Errors() on failure.
    bool Run(const char* data, size_t size, const std::string& name, VZPreprocessedSource& output);

    const std::string& Errors() const { return m_errors; }

private:
    struct Macro {
        bool function = false;
        std::vector<std::string> parameters;
        std::string body;
    };
    struct Condition {
        bool active;  // lines of the current branch reach the output
        bool taken;   // some branch of this #if was taken
        bool seenElse;
        bool parentActive;
    };

    // data is also the parent data handed to the include handler for this file's includes.
    bool RunFile(const char* data, size_t size, int fileIndex, int depth, VZPreprocessedSource& output);
    bool Directive(const std::string& line, int fileIndex, int lineNumber, const void* data, int depth,
                   std::vector<Condition>& conditions, VZPreprocessedSource& output);
    bool DefineDirective(const std::string& rest, const std::string& where);
    bool IncludeDirective(const std::string& rest, const void* parentData, int depth, const std::string& where,
                          VZPreprocessedSource& output);
    bool Evaluate(const std::string& expression, const std::string& where, bool& result);

    // Macro expansion of a line of code; disabled holds the macros being expanded.
    bool Expand(const std::string& text, std::vector<std::string>& disabled, std::string& result,
                const std::string& where, int depth);
    bool ExpandCall(const Macro& macro, const std::vector<std::string>& arguments, std::vector<std::string>& disabled,
                    std::string& result, const std::string& where, int depth);
    // One macro's expansion (with its arguments), through the memo of earlier expansions.
    bool ExpandMacro(const std::string& name, const Macro& macro, const std::vector<std::string>* arguments,
                     std::vector<std::string>& disabled, std::string& result, const std::string& where, int depth);
    void ForgetExpansions();

    void Error(const std::string& where, const std::string& message);

    ID3DXInclude* m_include;
    int m_includeCount = 0;
    std::map<std::string, Macro> m_macros;
    // Expansions that succeeded, keyed by macro, nesting depth, disabled names and arguments;
    // valid while the definitions stand, at most kMaxMemo bytes in all.
    std::unordered_map<std::string, std::string> m_expansions;
    size_t m_expansionBytes = 0;
    std::string m_errors;
};

// The text with comments replaced by spaces (line breaks kept) and continued lines joined
// (the joined line keeps its place; empty lines follow so line numbers stay right).
std::string StripCommentsAndJoinLines(const char* data, size_t size);

}  // namespace VZR::Platform
