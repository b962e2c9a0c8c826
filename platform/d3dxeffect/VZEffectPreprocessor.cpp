/*
 * Turns raw effect text into one expanded text plus a table with the file and line of each output
 * line. Run resets the state of the last effect and calls RunFile, which strips comments, sends
 * '#' lines to Directive and passes active lines through Expand. An include goes back into RunFile
 * with the same output and macro table, so its definitions hold afterwards. Expand and ExpandMacro
 * call each other for nested macros and share a memo that is cleared when a definition changes. A
 * failing step adds its message to m_errors and ends the run.
 */
#include "platform/d3dxeffect/VZEffectPreprocessor.h"

#include <algorithm>
#include <cctype>

#include "platform/d3dxeffect/VZEffectExpression.h"

namespace VZR::Platform {

namespace {

constexpr int kMaxIncludeDepth = 32;
constexpr int kMaxExpansionDepth = 64;
// 1048576 bytes for the expansion of one line. The limit is tested while the text grows, so macros
// that double at each level are stopped early.
constexpr size_t kMaxExpandedLine = 1u << 20;
constexpr int kMaxIncludes = 256;        // in one effect, nested or not
constexpr size_t kMaxOutput = 4u << 20;  // expanded text of one effect
constexpr size_t kMaxMemo = 8u << 20;    // remembered expansions of one effect

bool IsIdentifierStart(char c)
{
    return std::isalpha(static_cast<unsigned char>(c)) || c == '_';
}

bool IsIdentifierChar(char c)
{
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

std::string Trim(const std::string& text)
{
    size_t begin = 0, end = text.size();
    while (begin < end && std::isspace(static_cast<unsigned char>(text[begin]))) ++begin;
    while (end > begin && std::isspace(static_cast<unsigned char>(text[end - 1]))) --end;
    return text.substr(begin, end - begin);
}

// The identifier at pos (advancing pos), or empty.
std::string ReadIdentifier(const std::string& text, size_t& pos)
{
    if (pos >= text.size() || !IsIdentifierStart(text[pos])) return {};
    const size_t begin = pos;
    while (pos < text.size() && IsIdentifierChar(text[pos])) ++pos;
    return text.substr(begin, pos - begin);
}

void SkipSpaces(const std::string& text, size_t& pos)
{
    while (pos < text.size() && std::isspace(static_cast<unsigned char>(text[pos]))) ++pos;
}

// Reads the arguments of a macro call whose '(' is at pos; pos ends after the ')'.
bool ReadArguments(const std::string& text, size_t& pos, std::vector<std::string>& arguments)
{
    // Only commas outside inner parentheses separate arguments: (a, g(b, c)) gives "a" and "g(b,
    // c)". An empty pair gives one empty argument, which Expand drops for a macro without
    // parameters. False means there is no closing ')' in this text; a call can go on to the next
    // line only when a backslash joins them.
    ++pos;  // '('
    int depth = 0;
    std::string current;
    while (pos < text.size()) {
        const char c = text[pos++];
        if (c == '(') {
            ++depth;
        } else if (c == ')') {
            if (depth == 0) {
                arguments.push_back(Trim(current));
                return true;
            }
            --depth;
        } else if (c == ',' && depth == 0) {
            arguments.push_back(Trim(current));
            current.clear();
            continue;
        }
        current += c;
    }
    return false;
}

// Replaces "defined NAME" and "defined(NAME)" by 1 or 0.
template <class IsDefined> bool ReplaceDefined(const std::string& text, IsDefined isDefined, std::string& result)
{
    // Has to run before macro expansion: with FOO defined as 1, expanding first would turn
    // defined(FOO) into defined(1) and lose the name. The blanks around the digit keep it apart
    // from neighbouring words.
    size_t pos = 0;
    while (pos < text.size()) {
        if (!IsIdentifierStart(text[pos])) {
            result += text[pos++];
            continue;
        }
        const std::string word = ReadIdentifier(text, pos);
        if (word != "defined") {
            result += word;
            continue;
        }
        SkipSpaces(text, pos);
        const bool parenthesised = pos < text.size() && text[pos] == '(';
        if (parenthesised) {
            ++pos;
            SkipSpaces(text, pos);
        }
        const std::string name = ReadIdentifier(text, pos);
        if (name.empty()) return false;
        if (parenthesised) {
            SkipSpaces(text, pos);
            if (pos >= text.size() || text[pos] != ')') return false;
            ++pos;
        }
        result += isDefined(name) ? " 1 " : " 0 ";
    }
    return true;
}

}  // namespace

std::string StripCommentsAndJoinLines(const char* data, size_t size)
{
    std::string out;
    out.reserve(size);
    size_t pendingBreaks = 0;  // line breaks swallowed by continuations, given back at the line's end
    bool inBlock = false, inLine = false;
    char quote = 0;
    for (size_t i = 0; i < size; ++i) {
        const char c = data[i];
        const char next = i + 1 < size ? data[i + 1] : '\0';
        if (c == '\r') continue;
        if (c == '\\' && (next == '\n' || (next == '\r' && i + 2 < size && data[i + 2] == '\n')) && !inBlock) {
            i += next == '\r' ? 2 : 1;
            ++pendingBreaks;
            continue;
        }
        if (inBlock) {
            if (c == '*' && next == '/') {
                inBlock = false;
                out += ' ';
                ++i;
            } else if (c == '\n') {
                out += '\n';
            }
            continue;
        }
        if (inLine) {
            if (c != '\n') continue;
            // The break that ends a line comment is not dropped; it goes on to the output below.
            inLine = false;
        }
        if (quote != 0) {
            // A quote also ends at the line break, so an unpaired one can't hide the comments on
            // later lines.
            if (c == quote || c == '\n') quote = 0;
        } else if (c == '"') {
            quote = c;
        } else if (c == '/' && next == '*') {
            inBlock = true;
            ++i;
            continue;
        } else if (c == '/' && next == '/') {
            inLine = true;
            ++i;
            continue;
        }
        out += c;
        if (c == '\n') {
            out.append(pendingBreaks, '\n');
            pendingBreaks = 0;
        }
    }
    out.append(pendingBreaks, '\n');
    return out;
}

// Adds a macro without parameters and replaces one of the same name. Run doesn't clear the macros,
// so definitions meant for an effect have to be made before it, and those left by one Run still
// hold in the next on the same object.
void VZEffectPreprocessor::Define(const std::string& name, const std::string& value)
{
    Macro macro;
    macro.body = value;
    m_macros[name] = macro;
    ForgetExpansions();
}

// Remembered expansions fit only the macro table they were made with, so every change of m_macros
// has to be paired with this call.
void VZEffectPreprocessor::ForgetExpansions()
{
    m_expansions.clear();
    m_expansionBytes = 0;
}

void VZEffectPreprocessor::Error(const std::string& where, const std::string& message)
{
    m_errors += where + ": error: " + message + "\n";
}

bool VZEffectPreprocessor::Run(const char* data, size_t size, const std::string& name, VZPreprocessedSource& output)
{
    output = VZPreprocessedSource{};
    output.files.push_back(name);
    m_errors.clear();
    m_includeCount = 0;
    ForgetExpansions();
    return RunFile(data, size, 0, 0, output) && m_errors.empty();
}

// Appends one file to the shared output; depth is 0 for the effect itself. The condition stack is
// local, so an #if has to be closed in the file that opened it.
bool VZEffectPreprocessor::RunFile(const char* data, size_t size, int fileIndex, int depth,
                                   VZPreprocessedSource& output)
{
    const std::string text = StripCommentsAndJoinLines(data, size);
    std::vector<Condition> conditions;
    size_t begin = 0;
    int lineNumber = 0;
    bool ok = true;
    while (begin < text.size() && ok) {
        size_t end = text.find('\n', begin);
        if (end == std::string::npos) end = text.size();
        const std::string line = text.substr(begin, end - begin);
        ++lineNumber;
        const std::string where = output.files[static_cast<size_t>(fileIndex)] + "(" + std::to_string(lineNumber) + ")";
        const bool active = conditions.empty() || conditions.back().active;
        const std::string trimmed = Trim(line);
        if (!trimmed.empty() && trimmed[0] == '#') {
            // Called in skipped regions too, since #else and #endif have to be seen there. The
            // parent data is null for the main source and the block address given by the handler
            // for an include.
            ok = Directive(trimmed.substr(1), fileIndex, lineNumber, fileIndex == 0 ? nullptr : data, depth, conditions,
                           output);
        } else if (active) {
            std::vector<std::string> disabled;
            std::string expanded;
            ok = Expand(line, disabled, expanded, where, 0);
            if (ok && output.text.size() + expanded.size() + 1 > kMaxOutput) {
                Error(where, "the effect expands beyond " + std::to_string(kMaxOutput) + " bytes");
                ok = false;
            }
            output.text += expanded;
            output.text += '\n';
            // One entry per line added, which is what lets an offset be mapped to its source by
            // counting line breaks. Directives and skipped lines add neither text nor entry.
            output.lines.push_back(VZSourceLine{fileIndex, lineNumber});
        }
        if (end == text.size()) break;
        begin = end + 1;
    }
    if (ok && !conditions.empty()) {
        Error(output.files[static_cast<size_t>(fileIndex)] + "(" + std::to_string(lineNumber) + ")",
              "#if without #endif");
        ok = false;
    }
    return ok;
}

bool VZEffectPreprocessor::Directive(const std::string& line, int fileIndex, int lineNumber, const void* data,
                                     int depth, std::vector<Condition>& conditions, VZPreprocessedSource& output)
{
    const std::string where = output.files[static_cast<size_t>(fileIndex)] + "(" + std::to_string(lineNumber) + ")";
    size_t pos = 0;
    SkipSpaces(line, pos);
    const std::string keyword = ReadIdentifier(line, pos);
    const std::string rest = Trim(line.substr(pos));
    const bool active = conditions.empty() || conditions.back().active;

    if (keyword == "if" || keyword == "ifdef" || keyword == "ifndef") {
        bool value = false;
        if (active) {
            if (keyword == "if") {
                if (!Evaluate(rest, where, value)) return false;
            } else {
                size_t p = 0;
                const std::string name = ReadIdentifier(rest, p);
                if (name.empty()) {
                    Error(where, "#" + keyword + " needs a name");
                    return false;
                }
                value = (m_macros.count(name) != 0) == (keyword == "ifdef");
            }
        }
        // Pushed in a skipped region as well, so that its #endif has something to pop. The
        // condition is not evaluated there, and none of its branches can become active.
        conditions.push_back(Condition{active && value, active && value, false, active});
        return true;
    }
    if (keyword == "elif" || keyword == "else") {
        if (conditions.empty() || conditions.back().seenElse) {
            Error(where, "#" + keyword + " without #if");
            return false;
        }
        Condition& c = conditions.back();
        bool value = keyword == "else";
        if (keyword == "elif" && c.parentActive && !c.taken && !Evaluate(rest, where, value)) return false;
        // At most one branch of a chain is active. For #if 0, #elif 1, #else: the #elif is
        // evaluated, becomes active and sets taken, so the #else stays off. Once taken is set,
        // later #elif expressions are not evaluated.
        c.active = c.parentActive && !c.taken && value;
        c.taken = c.taken || c.active;
        // Makes a second #else, or an #elif after #else, an error.
        c.seenElse = keyword == "else";
        return true;
    }
    if (keyword == "endif") {
        if (conditions.empty()) {
            Error(where, "#endif without #if");
            return false;
        }
        conditions.pop_back();
        return true;
    }
    // The directives below act only in active text; in a skipped region even an #error or an
    // unknown keyword is passed over.
    if (!active) return true;
    if (keyword == "define") {
        ForgetExpansions();
        return DefineDirective(rest, where);
    }
    if (keyword == "undef") {
        ForgetExpansions();
        size_t p = 0;
        m_macros.erase(ReadIdentifier(rest, p));
        return true;
    }
    if (keyword == "include") return IncludeDirective(rest, data, depth, where, output);
    if (keyword == "error") {
        Error(where, "#error " + rest);
        return false;
    }
    if (keyword == "pragma" || keyword == "line" || keyword.empty()) return true;
    Error(where, "unknown directive #" + keyword);
    return false;
}

bool VZEffectPreprocessor::DefineDirective(const std::string& rest, const std::string& where)
{
    size_t pos = 0;
    const std::string name = ReadIdentifier(rest, pos);
    if (name.empty()) {
        Error(where, "#define needs a name");
        return false;
    }
    Macro macro;
    // The '(' must touch the name: #define A(x) x has a parameter, while #define A (x) has the
    // body (x).
    if (pos < rest.size() && rest[pos] == '(') {
        macro.function = true;
        ++pos;
        for (;;) {
            SkipSpaces(rest, pos);
            if (pos < rest.size() && rest[pos] == ')') {
                ++pos;
                break;
            }
            const std::string parameter = ReadIdentifier(rest, pos);
            SkipSpaces(rest, pos);
            if (parameter.empty() || pos >= rest.size() || (rest[pos] != ',' && rest[pos] != ')')) {
                Error(where, "bad parameter list of macro " + name);
                return false;
            }
            macro.parameters.push_back(parameter);
            if (rest[pos++] == ')') break;
        }
    }
    macro.body = Trim(rest.substr(pos));
    if (macro.body.find('#') != std::string::npos) {
        Error(where, "# and ## are not offered in macro " + name);
        return false;
    }
    m_macros[name] = macro;
    return true;
}

bool VZEffectPreprocessor::IncludeDirective(const std::string& rest, const void* parentData, int depth,
                                            const std::string& where, VZPreprocessedSource& output)
{
    if (rest.size() < 2 || !((rest[0] == '"' && rest.find('"', 1) != std::string::npos) ||
                             (rest[0] == '<' && rest.find('>', 1) != std::string::npos))) {
        Error(where, "#include needs \"name\" or <name>");
        return false;
    }
    const char close = rest[0] == '"' ? '"' : '>';
    // The index of the closing mark less 1 is the length of the name: for "a.fx" the mark is at 5
    // and the length is 4.
    const std::string name = rest.substr(1, rest.find(close, 1) - 1);
    if (depth + 1 > kMaxIncludeDepth) {
        Error(where, "includes nested too deeply at \"" + name + "\"");
        return false;
    }
    if (++m_includeCount > kMaxIncludes) {
        Error(where, "more than " + std::to_string(kMaxIncludes) + " includes at \"" + name + "\"");
        return false;
    }
    if (m_include == nullptr) {
        Error(where, "cannot open include \"" + name + "\": no include handler");
        return false;
    }
    LPCVOID data = nullptr;
    UINT bytes = 0;
    const D3DXINCLUDE_TYPE type = rest[0] == '"' ? D3DXINC_LOCAL : D3DXINC_SYSTEM;
    if (FAILED(m_include->Open(type, name.c_str(), parentData, &data, &bytes)) || data == nullptr) {
        Error(where, "cannot open include \"" + name + "\"");
        return false;
    }
    output.files.push_back(name);
    const int index = static_cast<int>(output.files.size() - 1);
    // The block stays open during this call, because its address tells the handler which file a
    // nested include comes from. Close follows on success and failure alike.
    const bool ok = RunFile(static_cast<const char*>(data), bytes, index, depth + 1, output);
    m_include->Close(data);
    return ok;
}

bool VZEffectPreprocessor::Evaluate(const std::string& expression, const std::string& where, bool& result)
{
    std::string replaced;
    if (!ReplaceDefined(
            expression, [this](const std::string& n) { return m_macros.count(n) != 0; }, replaced)) {
        Error(where, "bad use of defined");
        return false;
    }
    std::vector<std::string> disabled;
    std::string expanded;
    if (!Expand(replaced, disabled, expanded, where, 0)) return false;
    long long value = 0;
    std::string error;
    if (!EvaluateIntegerExpression(expanded, value, error)) {
        Error(where, error);
        return false;
    }
    result = value != 0;
    return true;
}

// Appends to result, which may already hold the start of the line, so the length limit covers
// both. Names in disabled are copied unchanged, which keeps a macro from expanding itself: with
// #define A A + 1, the text A gives A + 1.
bool VZEffectPreprocessor::Expand(const std::string& text, std::vector<std::string>& disabled, std::string& result,
                                  const std::string& where, int depth)
{
    if (depth > kMaxExpansionDepth) {
        Error(where, "macros nested too deeply");
        return false;
    }
    size_t pos = 0;
    while (pos < text.size()) {
        if (result.size() > kMaxExpandedLine) {
            Error(where, "macro expansion too long");
            return false;
        }
        const char c = text[pos];
        if (std::isdigit(static_cast<unsigned char>(c)) || c == '.') {
            // A number (with suffixes like 1.0f or 1e-5) is never a macro.
            while (pos < text.size() && (IsIdentifierChar(text[pos]) || text[pos] == '.' ||
                                         ((text[pos] == '-' || text[pos] == '+') && pos > 0 &&
                                          (text[pos - 1] == 'e' || text[pos - 1] == 'E'))))
                result += text[pos++];
            continue;
        }
        if (!IsIdentifierStart(c)) {
            result += c;
            ++pos;
            continue;
        }
        const std::string word = ReadIdentifier(text, pos);
        const auto found = m_macros.find(word);
        if (found == m_macros.end() || std::find(disabled.begin(), disabled.end(), word) != disabled.end()) {
            result += word;
            continue;
        }
        const Macro& macro = found->second;
        if (!macro.function) {
            if (!ExpandMacro(word, macro, nullptr, disabled, result, where, depth)) return false;
            continue;
        }
        // A separate position, so that when no '(' follows, the blanks after the name are still
        // there to be copied.
        size_t after = pos;
        SkipSpaces(text, after);
        if (after >= text.size() || text[after] != '(') {
            result += word;  // a function-like macro's name without a call
            continue;
        }
        std::vector<std::string> arguments;
        if (!ReadArguments(text, after, arguments)) {
            Error(where, "unterminated call of macro " + word);
            return false;
        }
        if (arguments.size() == 1 && arguments[0].empty() && macro.parameters.empty()) arguments.clear();
        if (arguments.size() != macro.parameters.size()) {
            Error(where, "macro " + word + " takes " + std::to_string(macro.parameters.size()) + " arguments");
            return false;
        }
        pos = after;
        if (!ExpandMacro(word, macro, &arguments, disabled, result, where, depth)) return false;
    }
    return true;
}

bool VZEffectPreprocessor::ExpandMacro(const std::string& name, const Macro& macro,
                                       const std::vector<std::string>* arguments, std::vector<std::string>& disabled,
                                       std::string& result, const std::string& where, int depth)
{
    // What an expansion gives depends only on these (the definitions are fixed until the memo
    // is forgotten); errors are never remembered, so they are reported where they happen.
    std::string key = name;
    key += '\0';
    // Depth is part of the key because a macro that expands near the surface can hit
    // kMaxExpansionDepth when it is reached further down.
    key += std::to_string(depth);
    for (const std::string& off : disabled) (key += '\0') += off;
    key += '\1';
    if (arguments != nullptr)
        for (const std::string& argument : *arguments) (key += '\1') += argument;
    const auto known = m_expansions.find(key);
    // A repeated macro at the same level is worked out once. Without this, a chain in which each
    // macro names the next one twice would double the work per level, about a million steps for 20
    // levels, even if the result is empty and no length limit steps in.
    if (known != m_expansions.end()) {
        result += known->second;
        // A remembered text is added without passing through Expand's loop, so the length is
        // tested here.
        if (result.size() > kMaxExpandedLine) {
            Error(where, "macro expansion too long");
            return false;
        }
        return true;
    }
    const size_t start = result.size();
    // The macro is disabled only while its own body is scanned. The pop comes before the failure
    // check, so the caller gets its list back unchanged either way.
    disabled.push_back(name);
    const bool ok = arguments == nullptr ? Expand(macro.body, disabled, result, where, depth + 1)
                                         : ExpandCall(macro, *arguments, disabled, result, where, depth + 1);
    disabled.pop_back();
    if (!ok) return false;
    const size_t produced = result.size() - start;
    // When the memo is full, new results are not stored; the expansion itself goes on as usual.
    if (m_expansionBytes + produced + key.size() <= kMaxMemo) {
        m_expansionBytes += produced + key.size();
        m_expansions.emplace(std::move(key), result.substr(start));
    }
    return true;
}

bool VZEffectPreprocessor::ExpandCall(const Macro& macro, const std::vector<std::string>& arguments,
                                      std::vector<std::string>& disabled, std::string& result, const std::string& where,
                                      int depth)
{
    // Arguments are expanded on their own first, then put in place of the parameters, and the
    // whole is scanned again with this macro disabled.
    std::vector<std::string> expandedArguments(arguments.size());
    // Nothing is disabled here, so a macro may appear in its own argument: with #define SQ(x) x*x,
    // the argument of SQ(SQ(2)) becomes 2*2 and the whole 2*2*2*2. The depth limit bounds
    // recursion through arguments.
    for (size_t i = 0; i < arguments.size(); ++i) {
        std::vector<std::string> none;
        if (!Expand(arguments[i], none, expandedArguments[i], where, depth)) return false;
    }
    std::string substituted;
    size_t pos = 0;
    const std::string& body = macro.body;
    while (pos < body.size()) {
        if (!IsIdentifierStart(body[pos])) {
            substituted += body[pos++];
            continue;
        }
        // Whole words are compared, so a parameter x doesn't touch the x in max.
        const std::string word = ReadIdentifier(body, pos);
        const auto parameter = std::find(macro.parameters.begin(), macro.parameters.end(), word);
        if (parameter == macro.parameters.end()) substituted += word;
        else substituted += expandedArguments[static_cast<size_t>(parameter - macro.parameters.begin())];
        if (substituted.size() > kMaxExpandedLine) {
            Error(where, "macro expansion too long");
            return false;
        }
    }
    return Expand(substituted, disabled, result, where, depth);
}

}  // namespace VZR::Platform
