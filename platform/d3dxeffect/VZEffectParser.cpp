/*
 * Turns preprocessed effect text into the lists of a VZEffectDescription in one forward pass.
 * ParseEffect builds a Parser over the text; its Run loop peeks at the next word, and the method
 * chosen by it consumes one top-level item through the Lexer and appends the result. Shader bodies
 * and shared code are kept as offset ranges, so the text must stay unchanged while they are in
 * use. The first failure clears m_ok, which ends the loop. Shader names used in passes are turned
 * into indices last, by ResolvePasses.
 */
#include "platform/d3dxeffect/VZEffectParser.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>

#include "platform/d3dxeffect/VZEffectStates.h"

namespace VZR::Platform {

namespace {

constexpr UINT kMaxArraySize = 4096;

// A piece of text with its offsets in the source, end exclusive. The offsets serve both error
// positions and code ranges. A default token is End with empty text, which is also what Expect
// returns on failure.
struct Token {
    enum Kind { End, Identifier, Number, Punct };
    Kind kind = End;
    std::string text;
    size_t begin = 0;
    size_t end = 0;
};

// Splits the text into words, numbers and single punctuation characters, so '==' arrives as two
// tokens. It keeps a reference to the text, which must outlive it. Comments are unknown here
// because the preprocessor has already removed them.
class Lexer {
public:
    explicit Lexer(const std::string& text) : m_text(text) {}

    Token Peek()
    {
        const size_t saved = m_pos;
        Token t = Next();
        m_pos = saved;
        return t;
    }

    Token Next()
    {
        while (m_pos < m_text.size() && std::isspace(static_cast<unsigned char>(m_text[m_pos]))) ++m_pos;
        Token t;
        t.begin = m_pos;
        if (m_pos >= m_text.size()) {
            t.end = m_pos;
            return t;
        }
        const char c = m_text[m_pos];
        if (std::isalpha(static_cast<unsigned char>(c)) || c == '_') {
            t.kind = Token::Identifier;
            while (m_pos < m_text.size() &&
                   (std::isalnum(static_cast<unsigned char>(m_text[m_pos])) || m_text[m_pos] == '_'))
                ++m_pos;
        } else if (std::isdigit(static_cast<unsigned char>(c)) ||
                   (c == '.' && m_pos + 1 < m_text.size() &&
                    std::isdigit(static_cast<unsigned char>(m_text[m_pos + 1])))) {
            t.kind = Token::Number;
            while (m_pos < m_text.size()) {
                const char d = m_text[m_pos];
                // A sign belongs to the number just after an exponent letter: 1e-5 is one token,
                // while 1-5 stops after the 1. In hexadecimal E is a digit, so 0x1E+2 stops after
                // 0x1E. Looking back at m_pos - 1 stays inside the token, as its first character
                // is a digit or a dot.
                const bool exponentSign =
                    (d == '-' || d == '+') && (m_text[m_pos - 1] == 'e' || m_text[m_pos - 1] == 'E') &&
                    !(m_text.compare(t.begin, 2, "0x") == 0 || m_text.compare(t.begin, 2, "0X") == 0);
                if (!(std::isalnum(static_cast<unsigned char>(d)) || d == '.' || d == '_' || exponentSign)) break;
                ++m_pos;
            }
        } else {
            t.kind = Token::Punct;
            ++m_pos;
        }
        t.end = m_pos;
        t.text = m_text.substr(t.begin, t.end - t.begin);
        return t;
    }

    size_t Position() const { return m_pos; }
    void Seek(size_t pos) { m_pos = pos; }

private:
    const std::string& m_text;
    size_t m_pos = 0;
};

bool IsSamplerType(const std::string& word)
{
    return word == "sampler2D" || word == "sampler2DShadow" || word == "samplerCube";
}

// Leaves type unchanged when the word is not in the table. The names have to agree with
// EffectParameterGLSLType, which writes the type back into the declarations.
bool ParameterType(const std::string& word, VZEffectParameterType& type)
{
    static const struct {
        const char* name;
        VZEffectParameterType type;
    } kTypes[] = {
        {"float", VZEffectParameterType::Float}, {"vec2", VZEffectParameterType::Vec2},
        {"vec3", VZEffectParameterType::Vec3},   {"vec4", VZEffectParameterType::Vec4},
        {"mat4", VZEffectParameterType::Mat4},   {"int", VZEffectParameterType::Int},
        {"bool", VZEffectParameterType::Bool},
    };
    for (const auto& entry : kTypes) {
        if (word == entry.name) {
            type = entry.type;
            return true;
        }
    }
    return false;
}

class Parser {
public:
    Parser(VZEffectDescription& description, std::string& errors)
        : m_d(description), m_text(description.source.text), m_lexer(m_text), m_errors(errors)
    {
    }

    bool Run()
    {
        while (m_ok) {
            const Token t = m_lexer.Peek();
            if (t.kind == Token::End) break;
            if (t.kind == Token::Identifier && t.text == "technique") ParseTechnique();
            else if (t.kind == Token::Identifier && (t.text == "vertexshader" || t.text == "pixelshader"))
                ParseShader();
            else if (t.kind == Token::Identifier && t.text == "texture") ParseTexture();
            else if (t.kind == Token::Identifier && t.text == "uniform") ParseUniform();
            else if (t.kind == Token::Identifier && IsSamplerType(t.text)) ParseSampler();
            else ParseShared();
        }
        // Skipped after an error, because m_shaderNames and the stored techniques may then be out
        // of step.
        if (m_ok) ResolvePasses();
        return m_ok;
    }

private:
    // Keeps the first error only. Later ones would often be consequences of it, and dropping them
    // lets a method make several Expect calls in a row and test m_ok once.
    void Fail(size_t offset, const std::string& message)
    {
        if (!m_ok) return;
        m_ok = false;
        m_errors += DescribeEffectPosition(m_d.source, offset) + ": error: " + message + "\n";
    }

    // Consumes one token whether it fits or not. A null text accepts any spelling of the kind.
    // After a failure the result is an empty token, so callers test m_ok before using it.
    Token Expect(Token::Kind kind, const char* text, const char* what)
    {
        const Token t = m_lexer.Next();
        if (t.kind != kind || (text != nullptr && t.text != text)) {
            Fail(t.begin,
                 std::string("expected ") + what + (t.kind == Token::End ? " at the end" : " before '" + t.text + "'"));
            return Token{};
        }
        return t;
    }

    bool NameIsFree(const std::string& name, size_t offset)
    {
        for (const auto& p : m_d.parameters)
            if (p.name == name) return Fail(offset, "'" + name + "' is declared twice"), false;
        for (const auto& s : m_d.samplers)
            if (s.name == name) return Fail(offset, "'" + name + "' is declared twice"), false;
        return true;
    }

    // --- Parameters --------------------------------------------------------------------------

    void ParseTexture()
    {
        m_lexer.Next();  // texture
        const Token name = Expect(Token::Identifier, nullptr, "a texture name");
        Expect(Token::Punct, ";", "';'");
        if (!m_ok || !NameIsFree(name.text, name.begin)) return;
        // A texture becomes a parameter without initial values, and no GLSL declaration is written
        // for it: samplers are declared instead and refer to the texture by index.
        VZEffectParameterDesc p;
        p.name = name.text;
        p.type = VZEffectParameterType::Texture;
        m_d.parameters.push_back(p);
    }

    void ParseUniform()
    {
        m_lexer.Next();  // uniform
        const Token type = m_lexer.Peek();
        if (type.kind == Token::Identifier && IsSamplerType(type.text)) {
            ParseSampler();
            return;
        }
        m_lexer.Next();
        VZEffectParameterDesc p;
        if (type.kind != Token::Identifier || !ParameterType(type.text, p.type)) {
            Fail(type.begin, "parameters are float, vec2, vec3, vec4, mat4, int or bool, not '" + type.text + "'");
            return;
        }
        const Token name = Expect(Token::Identifier, nullptr, "a parameter name");
        if (!m_ok || !NameIsFree(name.text, name.begin)) return;
        p.name = name.text;
        Token t = m_lexer.Next();
        if (t.kind == Token::Punct && t.text == "[") {
            const Token size = Expect(Token::Number, nullptr, "an array size");
            Expect(Token::Punct, "]", "']'");
            if (!m_ok) return;
            // Base 0 accepts C prefixes, so [0x10] is 16 elements. The range is checked before the
            // cast to UINT, so a huge size is refused instead of wrapping. Zero is refused because
            // arraySize 0 means "not an array".
            const long long n = std::strtoll(size.text.c_str(), nullptr, 0);
            if (n < 1 || n > kMaxArraySize) {
                Fail(size.begin, "array size of '" + p.name + "' out of range");
                return;
            }
            p.arraySize = static_cast<UINT>(n);
            t = m_lexer.Next();
        }
        // One DWORD per component and element: mat4 with [3] gives 16 * 3 = 48, a plain vec3 gives
        // 3 * 1. Zero bits read as 0 and as 0.0, so a parameter without '=' starts at zero
        // whatever its type.
        const UINT count = EffectParameterComponents(p.type) * std::max<UINT>(1, p.arraySize);
        p.initial.assign(count, 0);
        if (t.kind == Token::Punct && t.text == "=") {
            ParseInitialValue(p, t.begin);
            t = m_lexer.Next();
        }
        if (!m_ok) return;
        if (t.kind != Token::Punct || t.text != ";") {
            Fail(t.begin, "expected ';' after parameter '" + p.name + "'");
            return;
        }
        std::string declaration = std::string("uniform ") + EffectParameterGLSLType(p.type) + " " + p.name;
        if (p.arraySize > 0) declaration += "[" + std::to_string(p.arraySize) + "]";
        m_d.sharedDeclarations.push_back(declaration + ";");
        m_d.parameters.push_back(p);
    }

    // Numbers up to the ';', with constructor names, brackets and commas between them.
    void ParseInitialValue(VZEffectParameterDesc& p, size_t where)
    {
        std::vector<double> numbers;
        // Sign of the number to come: each '-' flips it and a number uses it up. Constructor
        // words, brackets, commas and '+' are passed over, so vec4(1.0, 0.5, 0.25, -2.0) becomes
        // the list 1, 0.5, 0.25, -2.
        bool negative = false;
        for (;;) {
            const Token t = m_lexer.Peek();
            if (t.kind == Token::End || (t.kind == Token::Punct && t.text == ";")) break;
            m_lexer.Next();
            if (t.kind == Token::Number) {
                std::string text = t.text;
                // strtod stops at the GLSL suffix, so 1.5f is cut to 1.5. In a hexadecimal number
                // F is a digit, so 0x1F keeps it.
                if (!text.empty() && (text.back() == 'f' || text.back() == 'F') &&
                    text.find_first_of("xX") == std::string::npos)
                    text.pop_back();
                char* end = nullptr;
                const double v = std::strtod(text.c_str(), &end);
                if (end == text.c_str() || *end != '\0') return Fail(t.begin, "bad number '" + t.text + "'");
                numbers.push_back(negative ? -v : v);
                negative = false;
            } else if (t.kind == Token::Identifier && (t.text == "true" || t.text == "false")) {
                numbers.push_back(t.text == "true" ? 1.0 : 0.0);
            } else if (t.kind == Token::Punct && t.text == "-") {
                negative = !negative;
            } else if (!(t.kind == Token::Identifier ||
                         (t.kind == Token::Punct && std::strchr("(),[]+", t.text[0]) != nullptr))) {
                return Fail(t.begin, "initial values are numbers");
            }
        }
        const UINT components = EffectParameterComponents(p.type);
        std::vector<double> values(p.initial.size(), 0.0);
        if (numbers.size() == values.size()) {
            values = numbers;
        } else if (numbers.size() == 1 && p.arraySize == 0 && p.type == VZEffectParameterType::Mat4) {
            // One number for a matrix sets the diagonal, as the GLSL constructor does: the indices
            // are 0, 5, 10 and 15, so mat4(1.0) is the identity.
            for (UINT i = 0; i < 4; ++i) values[i * 5] = numbers[0];
        } else if (numbers.size() == 1 && p.arraySize == 0) {
            // One number fills a vector: vec3(0.5) becomes 0.5, 0.5, 0.5. Arrays don't get this
            // shortcut and need every component written, so vec2 a[2] takes four numbers.
            std::fill(values.begin(), values.end(), numbers[0]);
        } else {
            return Fail(where, "'" + p.name + "' needs " + std::to_string(components * std::max<UINT>(1, p.arraySize)) +
                                   " initial values");
        }
        const bool integer = p.type == VZEffectParameterType::Int || p.type == VZEffectParameterType::Bool;
        for (size_t i = 0; i < values.size(); ++i) {
            if (integer) {
                // Going through INT cuts off the fraction and keeps the bits of negative values:
                // 2.9 gives 2 and -1 gives 0xFFFFFFFF.
                p.initial[i] = static_cast<DWORD>(static_cast<INT>(values[i]));
            } else {
                const float f = static_cast<float>(values[i]);
                // Floats are stored as their bit pattern, because initial holds DWORDs for every
                // type; 1.0f becomes 0x3F800000.
                std::memcpy(&p.initial[i], &f, sizeof(f));
            }
        }
    }

    void ParseSampler()
    {
        const Token type = m_lexer.Next();
        const Token name = Expect(Token::Identifier, nullptr, "a sampler name");
        if (!m_ok || !NameIsFree(name.text, name.begin)) return;
        VZEffectSamplerDesc s;
        s.name = name.text;
        s.glslType = type.text;
        Token t = m_lexer.Next();
        if (t.kind == Token::Punct && t.text == "=") {
            Expect(Token::Identifier, "sampler_state", "sampler_state");
            Expect(Token::Punct, "{", "'{'");
            while (m_ok) {
                const Token state = m_lexer.Next();
                if (state.kind == Token::Punct && state.text == "}") break;
                if (state.kind != Token::Identifier) return Fail(state.begin, "expected a sampler state");
                Expect(Token::Punct, "=", "'='");
                if (!m_ok) return;
                ParseSamplerState(s, state);
            }
            t = m_lexer.Next();
        }
        if (!m_ok) return;
        if (t.kind != Token::Punct || t.text != ";")
            return Fail(t.begin, "expected ';' after sampler '" + s.name + "'");
        m_d.sharedDeclarations.push_back("uniform " + s.glslType + " " + s.name + ";");
        m_d.samplers.push_back(s);
    }

    // Entered just after the '='. Texture becomes an index in s.texture; other states are appended
    // to s.states as type and value in source order, so one written twice is stored twice.
    void ParseSamplerState(VZEffectSamplerDesc& s, const Token& state)
    {
        const VZEffectTextRange value = ReadValue();
        if (!m_ok) return;
        std::string text = m_text.substr(value.begin, value.end - value.begin);
        if (state.text == "Texture" || state.text == "texture" || state.text == "TEXTURE") {
            text.erase(std::remove_if(text.begin(), text.end(),
                                      [](char c) {
                                          return c == '<' || c == '>' || c == '(' || c == ')' ||
                                                 std::isspace(static_cast<unsigned char>(c));
                                      }),
                       text.end());
            for (size_t i = 0; i < m_d.parameters.size(); ++i) {
                if (m_d.parameters[i].name == text && m_d.parameters[i].type == VZEffectParameterType::Texture) {
                    // The index stays valid because parameters are only appended. The search sees
                    // what has been read so far, so a texture has to be declared above the
                    // samplers that use it, unlike shaders, which are matched at the end.
                    s.texture = static_cast<int>(i);
                    return;
                }
            }
            return Fail(value.begin, "'" + text + "' is no texture parameter");
        }
        DWORD type = 0, v = 0;
        VZStateValueKind kind;
        if (!FindEffectSamplerState(state.text, type, kind))
            return Fail(state.begin, "unknown sampler state '" + state.text + "'");
        if (!ParseEffectStateValue(kind, text, v)) return Fail(value.begin, "bad value for " + state.text);
        s.states.emplace_back(type, v);
    }

    // The text from here to the next ';' (consumed).
    VZEffectTextRange ReadValue()
    {
        // Gives offsets instead of a token because a value can have several, as in RED | ALPHA or
        // -0.5. The range begins right after the '=', blanks included, and ends before the ';'.
        VZEffectTextRange range;
        range.begin = m_lexer.Position();
        for (;;) {
            const Token t = m_lexer.Next();
            if (t.kind == Token::End) {
                Fail(t.begin, "expected ';'");
                return range;
            }
            if (t.kind == Token::Punct && t.text == ";") {
                range.end = t.begin;
                return range;
            }
        }
    }

    // --- Code ----------------------------------------------------------------------------------

    void ParseShader()
    {
        const Token kind = m_lexer.Next();
        const Token name = Expect(Token::Identifier, nullptr, "a shader name");
        const Token open = Expect(Token::Punct, "{", "'{'");
        if (!m_ok) return;
        for (const auto& shader : m_d.shaders)
            if (shader.name == name.text) return Fail(name.begin, "shader '" + name.text + "' is declared twice");
        VZEffectShaderDesc shader;
        shader.name = name.text;
        shader.vertex = kind.text == "vertexshader";
        shader.body.begin = open.end;
        shader.body.end = SkipBalanced(open.begin);
        if (!m_ok) return;
        m_d.shaders.push_back(shader);
    }

    // From an opening brace to its partner; the offset of the closing brace (consumed).
    size_t SkipBalanced(size_t openOffset)
    {
        // The opening brace has been read already, hence 1. For { a { b } c } the depth goes 1, 2,
        // 1, 0, and the last brace is the partner.
        int depth = 1;
        for (;;) {
            const Token t = m_lexer.Next();
            if (t.kind == Token::End) {
                Fail(openOffset, "'{' without '}'");
                return t.begin;
            }
            if (t.kind != Token::Punct) continue;
            if (t.text == "{") ++depth;
            if (t.text == "}" && --depth == 0) return t.begin;
        }
    }

    // Takes one top-level piece of GLSL as a range. It ends at a ';' outside braces (const float
    // kHalf = 0.5;), at the '}' that closes the outermost brace (a function), or at the end of the
    // text. The ';' inside struct Light { vec3 dir; } is at depth 1 and ends nothing.
    void ParseShared()
    {
        VZEffectTextRange range;
        range.begin = m_lexer.Peek().begin;
        int depth = 0;
        for (;;) {
            const Token t = m_lexer.Next();
            if (t.kind == Token::End) {
                if (depth != 0) return Fail(range.begin, "'{' without '}'");
                range.end = t.begin;
                break;
            }
            if (t.kind != Token::Punct) continue;
            if (t.text == "{") ++depth;
            if (t.text == "}") {
                if (depth == 0) return Fail(t.begin, "'}' without '{'");
                if (--depth == 0) {
                    const Token next = m_lexer.Peek();
                    // The ';' after a struct is taken along; left unread, it would come back from
                    // Run as a shared piece of its own.
                    if (next.kind == Token::Punct && next.text == ";") m_lexer.Next();
                    range.end = m_lexer.Position();
                    break;
                }
            }
            if (t.text == ";" && depth == 0) {
                range.end = t.end;
                break;
            }
        }
        m_d.sharedCode.push_back(range);
    }

    // --- Techniques ----------------------------------------------------------------------------

    void ParseTechnique()
    {
        m_lexer.Next();
        const Token name = Expect(Token::Identifier, nullptr, "a technique name");
        Expect(Token::Punct, "{", "'{'");
        if (!m_ok) return;
        for (const auto& technique : m_d.techniques)
            if (technique.name == name.text) return Fail(name.begin, "technique '" + name.text + "' is declared twice");
        VZEffectTechniqueDesc technique;
        technique.name = name.text;
        while (m_ok) {
            const Token t = m_lexer.Next();
            if (t.kind == Token::Punct && t.text == "}") break;
            if (t.kind != Token::Identifier || t.text != "pass") return Fail(t.begin, "expected 'pass' or '}'");
            ParsePass(technique, t);
        }
        if (m_ok && technique.passes.empty()) return Fail(name.begin, "technique '" + name.text + "' has no pass");
        m_d.techniques.push_back(technique);
    }

    void ParsePass(VZEffectTechniqueDesc& technique, const Token& keyword)
    {
        VZEffectPassDesc pass;
        pass.where.begin = keyword.begin;
        Token t = m_lexer.Next();
        if (t.kind == Token::Identifier) {
            pass.name = t.text;
            t = m_lexer.Next();
        }
        if (t.kind != Token::Punct || t.text != "{") return Fail(t.begin, "expected '{' after pass");
        // ParsePassState fills this member, so the names left by the pass before have to go first.
        m_pendingShaders.clear();
        while (m_ok) {
            const Token state = m_lexer.Next();
            if (state.kind == Token::Punct && state.text == "}") {
                pass.where.end = state.end;
                break;
            }
            if (state.kind != Token::Identifier) return Fail(state.begin, "expected a pass state or '}'");
            Expect(Token::Punct, "=", "'='");
            const VZEffectTextRange value = ReadValue();
            if (!m_ok) return;
            ParsePassState(pass, state, value);
        }
        technique.passes.push_back(pass);
        // Pushed even when the pass names no shader: ResolvePasses finds the entry by counting
        // passes, so a missing one would shift all that follow.
        m_shaderNames.push_back(m_pendingShaders);
    }

    void ParsePassState(VZEffectPassDesc& pass, const Token& state, const VZEffectTextRange& value)
    {
        std::string text = m_text.substr(value.begin, value.end - value.begin);
        // Blanks inside the value go too: RED | ALPHA becomes RED|ALPHA, and a shader name can be
        // compared directly.
        text.erase(std::remove_if(text.begin(), text.end(),
                                  [](char c) { return std::isspace(static_cast<unsigned char>(c)); }),
                   text.end());
        std::string upper = state.text;
        for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        if (upper == "VERTEXSHADER" || upper == "PIXELSHADER") {
            // Resolved when every shader block is known (a pass may name one declared later).
            m_pendingShaders.push_back({upper == "VERTEXSHADER", text, value.begin});
            return;
        }
        DWORD type = 0, v = 0;
        VZStateValueKind kind;
        if (!FindEffectRenderState(state.text, type, kind))
            return Fail(state.begin, "unknown render state '" + state.text + "'");
        if (!ParseEffectStateValue(kind, text, v)) return Fail(value.begin, "bad value for " + state.text);
        pass.renderStates.emplace_back(type, v);
    }

    void ResolvePasses()
    {
        // Counts passes over all techniques, as m_shaderNames does. With techniques of 2 and 1
        // passes, the single pass of the second has index 2.
        size_t index = 0;
        for (auto& technique : m_d.techniques) {
            for (auto& pass : technique.passes) {
                for (const PendingShader& pending : m_shaderNames[index]) {
                    int& slot = pending.vertex ? pass.vertexShader : pass.pixelShader;
                    // Reset for each entry, so when a pass sets the same stage twice, the last
                    // line counts. NULL leaves the -1 in place.
                    slot = -1;
                    if (pending.name == "NULL" || pending.name == "null") continue;
                    for (size_t i = 0; i < m_d.shaders.size(); ++i)
                        if (m_d.shaders[i].name == pending.name && m_d.shaders[i].vertex == pending.vertex)
                            slot = static_cast<int>(i);
                    if (slot < 0)
                        return Fail(pending.offset, std::string("no ") +
                                                        (pending.vertex ? "vertexshader" : "pixelshader") + " named '" +
                                                        pending.name + "'");
                }
                // A pass may go without a vertex shader but not without a pixel shader, so
                // PixelShader = NULL fails here too.
                if (pass.pixelShader < 0)
                    return Fail(pass.where.begin, "pass of technique '" + technique.name + "' has no pixel shader");
                ++index;
            }
        }
    }

    struct PendingShader {
        bool vertex;
        std::string name;
        size_t offset;
    };

    VZEffectDescription& m_d;
    // Has to be declared before m_lexer: members are initialised in declaration order, and the
    // lexer is built from this reference.
    const std::string& m_text;
    Lexer m_lexer;
    std::string& m_errors;
    bool m_ok = true;
    std::vector<PendingShader> m_pendingShaders;
    std::vector<std::vector<PendingShader>> m_shaderNames;  // per pass, in technique order
};

}  // namespace

// The number of DWORDs one element takes in initial. A texture has none, so its initial stays
// empty.
UINT EffectParameterComponents(VZEffectParameterType type)
{
    switch (type) {
    case VZEffectParameterType::Float:
        return 1;
    case VZEffectParameterType::Vec2:
        return 2;
    case VZEffectParameterType::Vec3:
        return 3;
    case VZEffectParameterType::Vec4:
        return 4;
    case VZEffectParameterType::Mat4:
        return 16;
    case VZEffectParameterType::Int:
        return 1;
    case VZEffectParameterType::Bool:
        return 1;
    case VZEffectParameterType::Texture:
        return 0;
    }
    return 0;
}

const char* EffectParameterGLSLType(VZEffectParameterType type)
{
    switch (type) {
    case VZEffectParameterType::Float:
        return "float";
    case VZEffectParameterType::Vec2:
        return "vec2";
    case VZEffectParameterType::Vec3:
        return "vec3";
    case VZEffectParameterType::Vec4:
        return "vec4";
    case VZEffectParameterType::Mat4:
        return "mat4";
    case VZEffectParameterType::Int:
        return "int";
    case VZEffectParameterType::Bool:
        return "bool";
    case VZEffectParameterType::Texture:
        return "";
    }
    return "";
}

// Counts the line breaks before the offset to find the output line, then looks up the file and
// line it came from; these differ once there are includes, directives or skipped regions. An
// offset past the end is clamped.
std::string DescribeEffectPosition(const VZPreprocessedSource& source, size_t offset)
{
    const size_t line = static_cast<size_t>(
        std::count(source.text.begin(),
                   source.text.begin() + static_cast<std::ptrdiff_t>(std::min(offset, source.text.size())), '\n'));
    if (source.lines.empty() || source.files.empty()) return "effect";
    // An offset after the last break counts one line too many. "uniform mat3 m;" and its break
    // make one entry, but offset 16 counts 1, so the index is limited to 0.
    const VZSourceLine& where = source.lines[std::min(line, source.lines.size() - 1)];
    return source.files[static_cast<size_t>(where.file)] + "(" + std::to_string(where.line) + ")";
}

bool ParseEffect(VZEffectDescription& description, std::string& errors)
{
    // The lists in description are not cleared, so they must be empty on entry; leftovers would
    // count as duplicates. Messages are appended to errors, and after a failure the lists may be
    // partly filled.
    Parser parser(description, errors);
    return parser.Run();
}

}  // namespace VZR::Platform
