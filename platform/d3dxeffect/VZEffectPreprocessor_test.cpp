/*
 * Feeds short effect sources held in strings to the preprocessor and checks what comes out: the
 * surviving lines, the file and line recorded for each, or the error text. Most tests go through
 * one helper that runs a fresh preprocessor and returns its results by value, and a second helper
 * that flattens the output into one string to compare. Includes are served from an in-memory table
 * whose open and close counts show whether the preprocessor released what it opened. The last test
 * calls the integer expression evaluator directly.
 */
#include "platform/d3dxeffect/VZEffectPreprocessor.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>

#include "platform/d3dxeffect/VZEffectExpression.h"

namespace VZR::Platform {
namespace {

// Include handler over a table of named texts; counts opens and closes.
class TableInclude final : public ID3DXInclude {
public:
    std::map<std::string, std::string> files;
    int opened = 0;
    int closed = 0;

    // Hands out a pointer into the table's own string without copying, so an entry must not be
    // changed or removed while it is open. The lookup is by exact name; the include type and the
    // parent data play no part.
    HRESULT Open(D3DXINCLUDE_TYPE, LPCSTR name, LPCVOID, LPCVOID* data, UINT* bytes) override
    {
        const auto found = files.find(name);
        if (found == files.end()) return E_FAIL;
        // Counted only after the lookup succeeds: a failed open gets no matching close, so
        // counting it would upset the opened == closed checks.
        ++opened;
        *data = found->second.data();
        *bytes = static_cast<UINT>(found->second.size());
        return S_OK;
    }
    // Nothing to free, since the table still owns the text.
    HRESULT Close(LPCVOID) override
    {
        ++closed;
        return S_OK;
    }
};

struct Result {
    bool ok;
    VZPreprocessedSource out;
    std::string errors;
};

// Each call builds its own preprocessor, so macros and the include total never carry over from one
// case to the next. With no handler given, the source must not reach an active #include.
Result Preprocess(const std::string& text, ID3DXInclude* include = nullptr,
                  std::initializer_list<std::pair<const char*, const char*>> defines = {})
{
    VZEffectPreprocessor pre(include);
    for (const auto& d : defines) pre.Define(d.first, d.second);
    Result run;
    run.ok = pre.Run(text.data(), text.size(), "main.fx", run.out);
    run.errors = pre.Errors();
    return run;
}

// The non-blank output lines joined by '|'.
std::string Lines(const VZPreprocessedSource& out)
{
    // Blank lines are dropped and outer spaces trimmed, so expectations need not mention the empty
    // lines left by joined continuations or the space left by a removed comment. Spaces inside a
    // line are kept and must match.
    std::string joined;
    size_t begin = 0;
    while (begin < out.text.size()) {
        size_t end = out.text.find('\n', begin);
        // The last line may lack a line break; end + 1 then lies past the text and ends the loop.
        if (end == std::string::npos) end = out.text.size();
        std::string line = out.text.substr(begin, end - begin);
        while (!line.empty() && line.back() == ' ') line.pop_back();
        while (!line.empty() && line.front() == ' ') line.erase(0, 1);
        if (!line.empty()) joined += (joined.empty() ? "" : "|") + line;
        begin = end + 1;
    }
    return joined;
}

TEST(EffectPreprocessor, ExpandsDefinitionsGivenBeforeTheSource)
{
    const Result run = Preprocess("uniform mat4 m[HIER_MAX_MATRICES];\n#ifdef SM3\nsm3\n#else\nlow\n#endif\n", nullptr,
                                  {{"SM3", ""}, {"HIER_MAX_MATRICES", "26"}});
    ASSERT_TRUE(run.ok) << run.errors;
    EXPECT_EQ(Lines(run.out), "uniform mat4 m[26];|sm3");
}

// NUM is 1 and A is undefined throughout. In the first case 1 > 1 fails, so #elif NUM == 1 gives
// "b"; in the last, 1 << 3 is 8 and 8 >= 8 selects 1. The #if 0 case shows that a skipped branch
// neither raises its #error nor opens its include.
TEST(EffectPreprocessor, ConditionalsTakeOneBranch)
{
    const struct {
        const char* text;
        const char* expected;
    } cases[] = {
        {"#if NUM > 1 && defined(A)\na\n#elif NUM == 1\nb\n#else\nc\n#endif\n", "b"},
        {"#if !defined A || NUM * 2 == 4\na\n#endif\n", "a"},
        {"#ifndef A\n#if 1\nx\n#endif\n#else\ny\n#endif\n", "x"},
        {"#if 0\n#error never\n#include \"missing\"\n#endif\nz\n", "z"},
        {"#if (NUM << 3) >= 8 ? 1 : 0\nq\n#endif\n", "q"},
    };
    for (const auto& c : cases) {
        const Result run = Preprocess(c.text, nullptr, {{"NUM", "1"}});
        ASSERT_TRUE(run.ok) << c.text << run.errors;
        EXPECT_EQ(Lines(run.out), c.expected) << c.text;
    }
}

// SQ(TWO + 1) becomes ((2 + 1) * (2 + 1)): the argument is expanded as well as substituted. 1.0e-5
// must come through as one unbroken number.
TEST(EffectPreprocessor, FunctionMacrosAndCommentsAndContinuations)
{
    const Result run =
        Preprocess("#define SQ(x) ((x) * (x))\n#define TWO 2 /* two */\n"
                   "float a = SQ(TWO + 1); // comment\n"
                   "#define LONG(a, b) \\\n  (a + b)\nfloat b = LONG(1.0e-5, SQ(3));\nfloat c = 1.0f;\n");
    ASSERT_TRUE(run.ok) << run.errors;
    EXPECT_EQ(Lines(run.out), "float a = ((2 + 1) * (2 + 1));|float b = (1.0e-5 + ((3) * (3)));|float c = 1.0f;");
}

// A gives B, B gives A, and that inner A is left alone because A is already being expanded.
TEST(EffectPreprocessor, RecursiveMacroStops)
{
    const Result run = Preprocess("#define A B\n#define B A\nA\n");
    ASSERT_TRUE(run.ok) << run.errors;
    EXPECT_EQ(Lines(run.out), "A");
}

// In the second case B gives "A B" on its own but only "A" inside A, where A is disabled, so "A B"
// yields "A A" then "A B". In the last, redefining N must also discard the earlier result of M,
// which was built from it.
TEST(EffectPreprocessor, RepeatedExpansionsGiveWhatAFreshOneWould)
{
    // Expansions are reused only where the definitions, the arguments and the macros being
    // expanded around them are the same.
    const struct {
        const char* source;
        const char* lines;
    } cases[] = {
        {"#define X 1\nX X\n#undef X\n#define X 2\nX X\n", "1 1|2 2"},
        {"#define A A B\n#define B A\nA\nB\nA B\n", "A A|A B|A A A B"},
        {"#define F(a) (a + a)\n#define G F(1) F(2) F(1)\nG G\n", "(1 + 1) (2 + 2) (1 + 1) (1 + 1) (2 + 2) (1 + 1)"},
        {"#define N 1\n#define M N N\n#if N == 1\nyes\n#endif\nM\n#define N 3\nM\n", "yes|1 1|3 3"},
    };
    for (const auto& c : cases) {
        const Result run = Preprocess(c.source);
        ASSERT_TRUE(run.ok) << c.source << run.errors;
        EXPECT_EQ(Lines(run.out), c.lines) << c.source;
    }
}

TEST(EffectPreprocessor, IncludesNestThroughTheHandlerAndMapLines)
{
    TableInclude include;
    include.files["Common.fxh"] = "common\n#include \"Inner.fxh\"\nafter\n";
    include.files["Inner.fxh"] = "#define INNER 7\ninner INNER\n";
    const Result run = Preprocess("first\n#include \"Common.fxh\"\nlast INNER\n", &include);
    ASSERT_TRUE(run.ok) << run.errors;
    EXPECT_EQ(Lines(run.out), "first|common|inner 7|after|last 7");
    EXPECT_EQ(include.opened, 2);
    EXPECT_EQ(include.closed, 2);
    // Asserted, not just expected, because the indexing below relies on these sizes. Five entries
    // for five text lines also shows that directives leave no output line here.
    ASSERT_EQ(run.out.files.size(), 3u);
    // "inner 7" came from line 2 of Inner.fxh; "last 7" from line 3 of the main file.
    const auto& lines = run.out.lines;
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(run.out.files[static_cast<size_t>(lines[2].file)], "Inner.fxh");
    EXPECT_EQ(lines[2].line, 2);
    EXPECT_EQ(run.out.files[static_cast<size_t>(lines[4].file)], "main.fx");
    EXPECT_EQ(lines[4].line, 3);
}

// Messages are matched as substrings. In the macro chain A0 holds 2 x's and each step doubles it,
// so B9 would hold 2^20, about 2 MB with the spaces and over the 1 MB line limit.
TEST(EffectPreprocessor, ErrorsNameTheFileAndLine)
{
    TableInclude include;
    include.files["Self.fxh"] = "#include \"Self.fxh\"\n";
    const struct {
        const char* text;
        const char* message;
    } cases[] = {
        {"a\n#include \"Missing.fxh\"\n", "main.fx(2): error: cannot open include \"Missing.fxh\""},
        {"#if 1\na\n", "#if without #endif"},
        {"#endif\n", "main.fx(1): error: #endif without #if"},
        {"#else\n", "#else without #if"},
        {"\n\n#error stop here\n", "main.fx(3): error: #error stop here"},
        {"#if 1 / 0\n#endif\n", "division by zero"},
        {"#define F(a) a\nF(1, 2)\n", "macro F takes 1 arguments"},
        {"#include \"Self.fxh\"\n", "nested too deeply"},
        {"#bogus\n", "unknown directive #bogus"},
        {"#if "
         "((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((("
         "(((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((1\n#endif\n",
         "nested too deeply"},
        {"#define A0 x x\n#define A1 A0 A0\n#define A2 A1 A1\n#define A3 A2 A2\n#define A4 A3 A3\n#define A5 A4 A4\n"
         "#define A6 A5 A5\n#define A7 A6 A6\n#define A8 A7 A7\n#define A9 A8 A8\n#define B0 A9 A9\n#define B1 B0 B0\n"
         "#define B2 B1 B1\n#define B3 B2 B2\n#define B4 B3 B3\n#define B5 B4 B4\n#define B6 B5 B5\n#define B7 B6 B6\n"
         "#define B8 B7 B7\n#define B9 B8 B8\nB9\n",
         "macro expansion too long"},
    };
    for (const auto& c : cases) {
        const Result run = Preprocess(c.text, &include);
        EXPECT_FALSE(run.ok) << c.text;
        EXPECT_NE(run.errors.find(c.message), std::string::npos) << c.text << " gave " << run.errors;
    }
    // Summed over all cases, including the self-include that fails deep inside nested files: each
    // opened file must be closed on the error path too.
    EXPECT_EQ(include.opened, include.closed);
}

TEST(EffectPreprocessor, IncludeAndMacroBombsAreRefusedQuickly)
{
    // Each member includes the next twice: 2^20 includes unless the total is capped.
    TableInclude include;
    // The chain is only 21 files deep, under the nesting limit of 32, so it is the cap on the
    // total that must stop it.
    for (int i = 0; i < 20; ++i) {
        const std::string next = "m" + std::to_string(i + 1) + ".fxh";
        include.files["m" + std::to_string(i) + ".fxh"] = "#include \"" + next + "\"\n#include \"" + next + "\"\n";
    }
    include.files["m20.fxh"] = "float4 x;\n";
    Result run = Preprocess("#include \"m0.fxh\"\n", &include);
    EXPECT_FALSE(run.ok);
    EXPECT_NE(run.errors.find("includes at"), std::string::npos) << run.errors;
    EXPECT_EQ(include.opened, include.closed);
    EXPECT_LE(include.opened, 300);

    // Lines each under the line cap, together far beyond the effect's cap.
    std::string doubling = "#define A0 x x\n";
    // A17 expands to 2^18 x's, about 512 KB with spaces, so one line passes but around eight of
    // them reach the 4 MB cap.
    for (int i = 1; i <= 17; ++i)
        doubling +=
            "#define A" + std::to_string(i) + " A" + std::to_string(i - 1) + " A" + std::to_string(i - 1) + "\n";
    for (int i = 0; i < 200; ++i) doubling += "A17\n";
    run = Preprocess(doubling);
    EXPECT_FALSE(run.ok);
    EXPECT_NE(run.errors.find("expands beyond"), std::string::npos) << run.errors;

    // A parameter used many times over a long argument.
    std::string body = "#define M(a)";
    // 2000 uses of a 4000-character argument would make 8 million characters in a single
    // substitution, with no nested macros involved.
    for (int i = 0; i < 2000; ++i) body += " a";
    run = Preprocess(body + "\nM(" + std::string(4000, 'y') + ")\n");
    EXPECT_FALSE(run.ok);
    EXPECT_NE(run.errors.find("too long"), std::string::npos) << run.errors;
}

// The cases pin down precedence and number bases: 1 < 2 == 1 groups as (1 < 2) == 1, and 010 is
// octal 8.
TEST(EffectExpression, EvaluatesLikeC)
{
    const struct {
        const char* text;
        long long value;
    } cases[] = {
        {"1 + 2 * 3", 7},  {"(1 + 2) * 3", 9}, {"-4 / 2", -2},          {"7 % 4", 3}, {"0x10 | 1", 17},
        {"1 < 2 == 1", 1}, {"!0 && ~0", 1},    {"3 > 2 ? 10 : 20", 10}, {"010", 8},   {"2 >= 3 || 0", 0},
    };
    for (const auto& c : cases) {
        long long value = 0;
        std::string error;
        ASSERT_TRUE(EvaluateIntegerExpression(c.text, value, error)) << c.text << error;
        EXPECT_EQ(value, c.value) << c.text;
    }
    long long value = 0;
    std::string error;
    // Cut-off input, an unclosed parenthesis and a zero divisor must be reported by returning
    // false; the contents of value are not checked then.
    EXPECT_FALSE(EvaluateIntegerExpression("1 +", value, error));
    EXPECT_FALSE(EvaluateIntegerExpression("(1", value, error));
    EXPECT_FALSE(EvaluateIntegerExpression("5 % 0", value, error));
}

}  // namespace
}  // namespace VZR::Platform
