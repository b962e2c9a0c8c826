/*
 * Evaluates an integer expression directly while reading it, without building a tree. Each
 * precedence tier is a method that reads its operands through the next tighter tier and then loops
 * over its own operators, from Conditional down to Unary and Primary; a parenthesis starts again
 * at Conditional. All of them share one read position, which Accept moves past an operator when it
 * matches. Errors do not unwind by exception: Fail records the message and moves the position to
 * the end, so the open calls run out of operators and return.
 */
#include "platform/d3dxeffect/VZEffectExpression.h"

#include <cctype>
#include <cstdlib>

namespace VZR::Platform {

namespace {

// Recursive descent over the text; each level handles one precedence tier.
class ExpressionParser {
public:
    // Limits how many Unary calls may be open at once, to bound the stack. A number inside 199
    // parentheses is the 200th and passes; one more parenthesis fails.
    static constexpr int kMaxDepth = 200;

    explicit ExpressionParser(const std::string& text) : m_text(text) {}

    // Good for one call per parser, since position, depth and error are not reset. On failure
    // value is still written but means nothing. Text left over is an error: "1 2" stops at the 2.
    bool Parse(long long& value, std::string& error)
    {
        value = Conditional();
        Skip();
        if (m_error.empty() && m_pos < m_text.size()) m_error = "unexpected '" + m_text.substr(m_pos, 1) + "'";
        error = m_error;
        return m_error.empty();
    }

private:
    void Skip()
    {
        while (m_pos < m_text.size() && std::isspace(static_cast<unsigned char>(m_text[m_pos]))) ++m_pos;
    }

    // Consumes op if it comes next. On a mismatch only white space has been skipped, so the caller
    // can try another operator at the same place.
    bool Accept(const char* op)
    {
        Skip();
        size_t n = 0;
        while (op[n] != '\0') ++n;
        if (m_text.compare(m_pos, n, op) != 0) return false;
        // "&" must not take the first half of "&&", "<" not of "<<" or "<=", and so on.
        if (n == 1 && m_pos + 1 < m_text.size()) {
            const char next = m_text[m_pos + 1];
            const char c = op[0];
            if ((c == '&' || c == '|') && next == c) return false;
            if ((c == '<' || c == '>') && (next == c || next == '=')) return false;
            if ((c == '!' || c == '=') && next == '=') return false;
        }
        m_pos += n;
        return true;
    }

    long long Conditional()
    {
        if (m_depth > kMaxDepth) {
            Fail("expression nested too deeply");
            return 0;
        }
        const long long condition = LogicalOr();
        if (!Accept("?")) return condition;
        // Both branches recurse into Conditional, which makes ?: group to the right: "0 ? 1 : 0 ?
        // 2 : 3" reads as 0 ? 1 : (0 ? 2 : 3) and gives 3.
        const long long a = Conditional();
        if (!Accept(":")) {
            Fail("expected ':'");
            return 0;
        }
        const long long b = Conditional();
        return condition != 0 ? a : b;
    }

    long long LogicalOr()
    {
        long long v = LogicalAnd();
        while (Accept("||")) {
            // Read before the values are combined. Calling LogicalAnd inside the || below would
            // skip it when v is not 0 and leave its text unread.
            const long long r = LogicalAnd();
            v = (v != 0 || r != 0) ? 1 : 0;
        }
        return v;
    }

    long long LogicalAnd()
    {
        long long v = BitOr();
        while (Accept("&&")) {
            const long long r = BitOr();
            v = (v != 0 && r != 0) ? 1 : 0;
        }
        return v;
    }

    long long BitOr()
    {
        long long v = BitXor();
        while (Accept("|")) v |= BitXor();
        return v;
    }

    long long BitXor()
    {
        long long v = BitAnd();
        while (Accept("^")) v ^= BitAnd();
        return v;
    }

    long long BitAnd()
    {
        long long v = Equality();
        while (Accept("&")) v &= Equality();
        return v;
    }

    long long Equality()
    {
        long long v = Relational();
        for (;;) {
            // The result, 1 or 0, is the left operand of the next comparison: "3 == 3 == 1" gives
            // 1.
            if (Accept("==")) v = v == Relational();
            else if (Accept("!=")) v = v != Relational();
            else return v;
        }
    }

    long long Relational()
    {
        long long v = Shift();
        for (;;) {
            if (Accept("<=")) v = v <= Shift();
            else if (Accept(">=")) v = v >= Shift();
            else if (Accept("<")) v = v < Shift();
            else if (Accept(">")) v = v > Shift();
            else return v;
        }
    }

    long long Shift()
    {
        long long v = Additive();
        for (;;) {
            // Shifting as unsigned avoids signed overflow, and the mask keeps the count within 0
            // to 63: "1 << 64" shifts by 0 and gives 1.
            if (Accept("<<")) v = static_cast<long long>(static_cast<unsigned long long>(v) << (Additive() & 63));
            else if (Accept(">>")) v = v >> (Additive() & 63);
            else return v;
        }
    }

    long long Additive()
    {
        long long v = Multiplicative();
        for (;;) {
            // Sums and differences go through unsigned so that overflow wraps instead of being
            // undefined.
            if (Accept("+"))
                v = static_cast<long long>(static_cast<unsigned long long>(v) +
                                           static_cast<unsigned long long>(Multiplicative()));
            else if (Accept("-"))
                v = static_cast<long long>(static_cast<unsigned long long>(v) -
                                           static_cast<unsigned long long>(Multiplicative()));
            else return v;
        }
    }

    long long Multiplicative()
    {
        long long v = Unary();
        for (;;) {
            // Accept moves the position, so each test runs only if the ones before it failed.
            const bool multiply = Accept("*");
            const bool divide = !multiply && Accept("/");
            const bool modulo = !multiply && !divide && Accept("%");
            if (!multiply && !divide && !modulo) return v;
            const long long r = Unary();
            if (multiply) {
                // The second case is the lowest 64-bit value divided by -1, whose quotient does
                // not fit and can trap like a division by zero.
                v = static_cast<long long>(static_cast<unsigned long long>(v) * static_cast<unsigned long long>(r));
            } else if (r == 0 || (r == -1 && v == (-9223372036854775807LL - 1))) {
                Fail("division by zero in #if");
                return 0;
            } else {
                // Truncates toward zero as in C: "-7 / 2" is -3 and "-7 % 2" is -1.
                v = divide ? v / r : v % r;
            }
        }
    }

    long long Unary()
    {
        // Every nesting (unary operators, parentheses, ?:) passes here or through Primary.
        if (++m_depth > kMaxDepth) {
            Fail("expression nested too deeply");
            return 0;
        }
        long long v;
        if (Accept("!")) v = Unary() == 0 ? 1 : 0;
        else if (Accept("~")) v = ~Unary();
        else if (Accept("-")) v = static_cast<long long>(0ull - static_cast<unsigned long long>(Unary()));
        else if (Accept("+")) v = Unary();
        else v = Primary();
        // Undone on return, so depth measures nesting and not length: a long flat sum stays
        // shallow.
        --m_depth;
        return v;
    }

    long long Primary()
    {
        long long v = 0;
        Skip();
        if (Accept("(")) {
            v = Conditional();
            if (!Accept(")")) Fail("expected ')'");
        } else if (m_pos < m_text.size() && std::isdigit(static_cast<unsigned char>(m_text[m_pos]))) {
            v = Number();
        } else if (m_pos < m_text.size() &&
                   (std::isalpha(static_cast<unsigned char>(m_text[m_pos])) || m_text[m_pos] == '_')) {
            while (m_pos < m_text.size() &&
                   (std::isalnum(static_cast<unsigned char>(m_text[m_pos])) || m_text[m_pos] == '_'))
                ++m_pos;
            v = 0;  // an identifier that is no macro
        } else {
            Fail(m_pos < m_text.size() ? "unexpected '" + m_text.substr(m_pos, 1) + "'" : "expression ends early");
        }
        return v;
    }

    long long Number()
    {
        const char* begin = m_text.c_str() + m_pos;
        char* end = nullptr;
        // Base 0 lets the prefix decide: "0x10" is 16, "010" is 8. For "09" it stops after the 0,
        // and Parse then reports the 9. Values above the signed range come out negative.
        const unsigned long long v = std::strtoull(begin, &end, 0);
        m_pos += static_cast<size_t>(end - begin);
        while (m_pos < m_text.size() &&
               (m_text[m_pos] == 'u' || m_text[m_pos] == 'U' || m_text[m_pos] == 'l' || m_text[m_pos] == 'L'))
            ++m_pos;
        return static_cast<long long>(v);
    }

    // Keeps the first message, because callers still returning may fail again at the end of the
    // text.
    void Fail(const std::string& message)
    {
        if (m_error.empty()) m_error = message;
        m_pos = m_text.size();
    }

    // A reference, so the text must outlive the parser.
    const std::string& m_text;
    size_t m_pos = 0;
    int m_depth = 0;
    std::string m_error;
};

}  // namespace

bool EvaluateIntegerExpression(const std::string& text, long long& value, std::string& error)
{
    ExpressionParser parser(text);
    return parser.Parse(value, error);
}

}  // namespace VZR::Platform
