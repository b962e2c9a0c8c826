/*
 * Turns one pass of an effect into a linked GL program by joining pieces of GLSL text and
 * compiling the result. BuildEffectPassProgram drives the work: each stage is a prelude, then the
 * shared code, then a shader body, because GLSL needs names declared before they are used. Line
 * directives are woven in on the way so that RewriteLog can turn compiler messages back into
 * effect files and lines. Once linked, ReadLocations records the uniform locations and fixes the
 * sampler units. Helpers signal failure with a 0 name or false and append to one errors string, so
 * messages from several steps add up.
 */
#include "platform/d3dxeffect/VZEffectProgram.h"

#include <cctype>
#include <cstdlib>

#include "platform/d3d9/VZFixedFunctionShader.h"
#include "platform/d3d9/VZGLEffectHooks.h"

namespace VZR::Platform {

namespace {

// Source-string number of the lines the compiler adds itself.
constexpr int kGeneratedSource = 999;

std::string ProgramNum(long long value)
{
    return std::to_string(value);
}

std::string VertexPrelude(bool clipControl)
{
    // GLSL wants #version ahead of everything else, so this prelude has to open the text. The
    // #line gives the added lines a source number that RewriteLog prints as "effect compiler", as
    // long as the effect has fewer than 1000 files.
    std::string s = "#version 330 core\n#line 1 " + ProgramNum(kGeneratedSource) + "\n";
    // Explicit locations tie the inputs to the device's attribute slots, so nothing has to be
    // bound by name before linking.
    s += "layout(location = " + ProgramNum(kAttribPosition) + ") in vec4 vzPosition;\n";
    s += "layout(location = " + ProgramNum(kAttribBlendWeight) + ") in vec4 vzBlendWeight;\n";
    s += "layout(location = " + ProgramNum(kAttribBlendIndices) + ") in vec4 vzBlendIndices;\n";
    s += "layout(location = " + ProgramNum(kAttribNormal) + ") in vec3 vzNormal;\n";
    s += "layout(location = " + ProgramNum(kAttribPointSize) + ") in float vzPointSize;\n";
    s += "layout(location = " + ProgramNum(kAttribDiffuse) + ") in vec4 vzDiffuse;\n";
    s += "layout(location = " + ProgramNum(kAttribSpecular) + ") in vec4 vzSpecular;\n";
    for (unsigned set = 0; set < 8; ++set)
        s += "layout(location = " + ProgramNum(kAttribTexCoord0 + set) + ") in vec4 vzTexCoord" + ProgramNum(set) +
             ";\n";
    // Direct3D puts pixel centres half a pixel from GL's, and every target holds its rows top
    // first, so clip space is shifted and turned over here, as the fixed pipeline does.
    s += "uniform vec4 vzPixelOffset;\n"
         "vec4 vzOutputPosition(vec4 clip)\n{\n"
         "    clip.xy += clip.w * vzPixelOffset.xy;\n";
    // With clip control the depth passes through. Without it Direct3D's range 0..w is stretched to
    // GL's -w..w: for w = 2, z = 0 gives -2 and z = 2 gives 2.
    s += clipControl ? "    return vec4(clip.x, -clip.y, clip.z, clip.w);\n}\n"
                     : "    return vec4(clip.x, -clip.y, 2.0 * clip.z - clip.w, clip.w);\n}\n";
    return s;
}

std::string FragmentPrelude()
{
    // The output and the uniform are declared ahead of the effect's code because the pixel body
    // writes vzColour and the main added by FragmentEpilogue reads both.
    return "#version 330 core\n#line 1 " + ProgramNum(kGeneratedSource) +
           "\n"
           "layout(location = 0) out vec4 vzColour;\n"
           "uniform vec4 vzAlphaTest;\n";  // x: Direct3D comparison (0 off), y: reference 0..255
}

// Direct3D's alpha test on the pixel shader's colour.
std::string FragmentEpilogue()
{
    // The effect's own main was renamed by a #define, which must be undone before the real main is
    // defined. Alpha is rounded to whole steps before the comparison, so 0.5 becomes floor(127.5 +
    // 0.5) = 128 and can equal a whole reference. Function 1, Direct3D's NEVER, matches no clause
    // and therefore discards.
    return "#line 1 " + ProgramNum(kGeneratedSource) +
           "\n"
           "#undef main\n"
           "void main()\n{\n"
           "    vzPixelMain();\n"
           "    int func = int(vzAlphaTest.x);\n"
           "    if (func != 0) {\n"
           "        float a = floor(clamp(vzColour.a, 0.0, 1.0) * 255.0 + 0.5);\n"
           "        float r = vzAlphaTest.y;\n"
           "        bool pass = func == 8 || (func == 2 && a < r) || (func == 3 && a == r) || (func == 4 && a <= r) "
           "||\n"
           "                    (func == 5 && a > r) || (func == 6 && a != r) || (func == 7 && a >= r);\n"
           "        if (!pass) discard;\n"
           "    }\n"
           "}\n";
}

// The vertex shader of a pass that names none: the fixed pipeline's transform and a
// pass-through of colours and texture coordinates.
std::string GeneratedVertexShader()
{
    std::string s = "#line 1 " + ProgramNum(kGeneratedSource) +
                    "\n"
                    "uniform vec4 vzViewport;\n"
                    "uniform mat4 vzWorldViewProjection;\n"
                    "uniform int vzPretransformed;\n"
                    "out vec4 vzInDiffuse;\nout vec4 vzInSpecular;\n";
    // Stage variables are matched by name when linking, so a pixel shader must declare its inputs
    // with these same names and types.
    for (unsigned set = 0; set < 8; ++set) s += "out vec4 vzInTexCoord" + ProgramNum(set) + ";\n";
    // For pre-transformed vertices w is the inverse of the stored reciprocal, or 1 if that is 0.
    // The 0.5 moves Direct3D's pixel centre to GL's: in a viewport at x = 0 and 640 wide, position
    // 319.5 gives 320 / 640 * 2 - 1 = 0. As the half pixel is then already counted, vzPixelOffset
    // is subtracted to cancel what vzOutputPosition adds.
    s += "void main()\n{\n"
         "    if (vzPretransformed != 0) {\n"
         "        float w = vzPosition.w != 0.0 ? 1.0 / vzPosition.w : 1.0;\n"
         "        vec2 ndc = vec2((vzPosition.x + 0.5 - vzViewport.x) / vzViewport.z * 2.0 - 1.0,\n"
         "                        1.0 - (vzPosition.y + 0.5 - vzViewport.y) / vzViewport.w * 2.0);\n"
         "        vec4 clip = vec4(ndc * w, vzPosition.z * w, w);\n"
         "        gl_Position = vzOutputPosition(clip - vec4(clip.w * vzPixelOffset.xy, 0.0, 0.0));\n"
         "    } else {\n"
         "        gl_Position = vzOutputPosition(vzWorldViewProjection * vec4(vzPosition.xyz, 1.0));\n"
         "    }\n"
         "    vzInDiffuse = vzDiffuse;\n    vzInSpecular = vzSpecular;\n";
    for (unsigned set = 0; set < 8; ++set)
        s += "    vzInTexCoord" + ProgramNum(set) + " = vzTexCoord" + ProgramNum(set) + ";\n";
    s += "}\n";
    return s;
}

// Appends a range of the preprocessed text with #line directives wherever the source lines
// stop running on, so the compiler's messages name the effect's files and lines.
void AppendSource(const VZPreprocessedSource& source, const VZEffectTextRange& range, std::string& out)
{
    // source.lines is indexed by line of the preprocessed text, so the newlines ahead of the range
    // are counted to find the entry of its first line.
    size_t line = 0;
    for (size_t i = 0; i < range.begin && i < source.text.size(); ++i)
        if (source.text[i] == '\n') ++line;
    size_t pos = range.begin;
    // Real positions do not match -1, so each call starts with a directive and numbering does not
    // carry over from text appended before.
    int expectedFile = -1, expectedLine = -1;
    while (pos < range.end) {
        size_t end = source.text.find('\n', pos);
        // A last line without a newline, or one that runs past the range, is cut at range.end.
        if (end == std::string::npos || end > range.end) end = range.end;
        if (line < source.lines.size()) {
            const VZSourceLine& where = source.lines[line];
            if (where.file != expectedFile || where.line != expectedLine)
                out += "#line " + ProgramNum(where.line) + " " + ProgramNum(where.file) + "\n";
            expectedFile = where.file;
            expectedLine = where.line + 1;
        }
        out.append(source.text, pos, end - pos);
        // The newline is added even if the range stops in mid-line, since whatever is appended
        // next may be a directive, which must start on its own line.
        out += '\n';
        pos = end + 1;
        ++line;
    }
}

std::string SharedCode(const VZEffectDescription& d)
{
    // Both stages receive this same text, so it has to be valid in either. Declarations go first
    // because the shared code may use them.
    std::string s = "#line 1 " + ProgramNum(kGeneratedSource) + "\n";
    for (const std::string& declaration : d.sharedDeclarations) s += declaration + "\n";
    for (const VZEffectTextRange& range : d.sharedCode) AppendSource(d.source, range, s);
    return s;
}

// The compiler's log with "source:line(column)" (and "source(line)") turned into the effect's
// "file(line)".
std::string RewriteLog(const VZPreprocessedSource& source, const char* log)
{
    std::string out;
    const std::string text = log;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(pos, end - pos);
        char* after = nullptr;
        const long file = std::strtol(line.c_str(), &after, 10);
        if (after != line.c_str() && (*after == ':' || *after == '(')) {
            const char* p = after + 1;
            char* after2 = nullptr;
            const long number = std::strtol(p, &after2, 10);
            if (after2 != p) {
                const char* rest = after2;
                if (*rest == '(') {
                    while (*rest != '\0' && *rest != ')') ++rest;
                    if (*rest == ')') ++rest;
                } else if (*rest == ')') {
                    ++rest;
                }
                // A number outside the file list, such as that of the generated lines, has no file
                // name to show.
                const std::string name = file >= 0 && static_cast<size_t>(file) < source.files.size()
                                             ? source.files[static_cast<size_t>(file)]
                                             : std::string("effect compiler");
                line = name + "(" + ProgramNum(number) + ")" + rest;
            }
        }
        // Blank lines are dropped, and each line kept ends in a newline even if the log's last one
        // did not.
        if (!line.empty()) out += line + "\n";
        pos = end + 1;
    }
    return out;
}

// Returns the shader, which the caller must delete, or 0 after appending the log. 0 is free to
// mean failure because GL does not use it as a shader name.
GLuint CompileStage(GLenum type, const std::string& text, const VZPreprocessedSource& source, const std::string& what,
                    std::string& errors)
{
    GLuint shader = glCreateShader(type);
    const char* pointer = text.c_str();
    glShaderSource(shader, 1, &pointer, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok == GL_TRUE) return shader;
    GLint length = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    // At least one zero character is kept, so an empty log still reads as an empty string.
    std::string log(static_cast<size_t>(length > 0 ? length : 1), '\0');
    glGetShaderInfoLog(shader, length, nullptr, log.data());
    // Passing c_str() ends the text at the driver's terminator, leaving out the padding after it.
    errors += what + " does not compile:\n" + RewriteLog(source, log.c_str());
    glDeleteShader(shader);
    return 0;
}

std::string Describe(const VZEffectDescription& d, const VZEffectPassDesc& pass)
{
    std::string name = "pass";
    if (!pass.name.empty()) name += " " + pass.name;
    (void)d;
    return name;
}

// Returns a program the caller owns, or 0 after appending the log. The shaders stay the caller's
// to delete in both cases.
GLuint Link(GLuint vertex, GLuint fragment, const std::string& what, std::string& errors)
{
    GLuint program = glCreateProgram();
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    glLinkProgram(program);
    // A linked program keeps its own code. Detaching lets the caller's glDeleteShader free the
    // shaders at once instead of when the program goes.
    glDetachShader(program, vertex);
    glDetachShader(program, fragment);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok == GL_TRUE) return program;
    GLint length = 0;
    glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
    std::string log(static_cast<size_t>(length > 0 ? length : 1), '\0');
    glGetProgramInfoLog(program, length, nullptr, log.data());
    errors += what + " does not link: " + log.c_str() + "\n";
    glDeleteProgram(program);
    return 0;
}

// Locations of the parameters and units of the samplers the program reads.
bool ReadLocations(const VZEffectDescription& d, VZEffectPassProgram& out, const std::string& what, std::string& errors)
{
    const GLuint p = out.program;
    // Entry i belongs to d.parameters[i], so the two lists must keep the same order and length.
    out.parameterLocations.assign(d.parameters.size(), -1);
    for (size_t i = 0; i < d.parameters.size(); ++i) {
        // Texture parameters keep -1, as textures reach the shader through samplers rather than
        // through a uniform of their own.
        if (d.parameters[i].type == VZEffectParameterType::Texture) continue;
        out.parameterLocations[i] = glGetUniformLocation(p, d.parameters[i].name.c_str());
    }
    // A result of -1 is normal here, for instance for the generated shader's uniforms when the
    // pass names its own vertex shader. GL ignores values set at location -1.
    out.pixelOffset = glGetUniformLocation(p, "vzPixelOffset");
    out.alphaTest = glGetUniformLocation(p, "vzAlphaTest");
    out.viewport = glGetUniformLocation(p, "vzViewport");
    out.worldViewProjection = glGetUniformLocation(p, "vzWorldViewProjection");
    out.pretransformed = glGetUniformLocation(p, "vzPretransformed");
    out.samplerUnits.assign(d.samplers.size(), -1);
    // Sampler units are program state: set once, with the program current for a moment.
    GLint previous = 0;
    glGetIntegerv(GL_CURRENT_PROGRAM, &previous);
    glUseProgram(p);
    int unit = 0;
    bool ok = true;
    for (size_t i = 0; i < d.samplers.size(); ++i) {
        const GLint location = glGetUniformLocation(p, d.samplers[i].name.c_str());
        // Samplers the linker found unused take no unit, so units stay dense: if the second of
        // three is unused, the first gets 0 and the third gets 1.
        if (location < 0) continue;
        if (unit >= static_cast<int>(kMaxEffectSamplerUnits)) {
            errors += what + " reads more than " + ProgramNum(kMaxEffectSamplerUnits) + " samplers\n";
            ok = false;
            // Leaving the loop rather than the function lets the previously current program be
            // restored below.
            break;
        }
        glUniform1i(location, unit);
        out.samplerUnits[i] = unit++;
    }
    glUseProgram(static_cast<GLuint>(previous));
    return ok;
}

}  // namespace

bool BuildEffectPassProgram(const VZEffectDescription& d, const VZEffectPassDesc& pass, bool clipControl,
                            VZEffectPassProgram& out, std::string& errors)
{
    const std::string what = Describe(d, pass);
    const std::string shared = SharedCode(d);

    std::string vertexText = VertexPrelude(clipControl) + shared;
    out.generatedVertexShader = pass.vertexShader < 0;
    if (out.generatedVertexShader) vertexText += GeneratedVertexShader();
    else AppendSource(d.source, d.shaders[static_cast<size_t>(pass.vertexShader)].body, vertexText);

    // The rename comes after the shared code, so it touches only the pixel body, whose main then
    // becomes a function the epilogue can call.
    std::string fragmentText = FragmentPrelude() + shared + "#define main vzPixelMain\n";
    AppendSource(d.source, d.shaders[static_cast<size_t>(pass.pixelShader)].body, fragmentText);
    fragmentText += FragmentEpilogue();

    const std::string vertexName = pass.vertexShader < 0
                                       ? std::string("generated vertex shader")
                                       : "vertexshader " + d.shaders[static_cast<size_t>(pass.vertexShader)].name;
    const GLuint vertex = CompileStage(GL_VERTEX_SHADER, vertexText, d.source, vertexName, errors);
    // Compiled even if the vertex stage failed, so one attempt reports the errors of both stages.
    const GLuint fragment =
        CompileStage(GL_FRAGMENT_SHADER, fragmentText, d.source,
                     "pixelshader " + d.shaders[static_cast<size_t>(pass.pixelShader)].name, errors);
    if (vertex != 0 && fragment != 0) out.program = Link(vertex, fragment, what, errors);
    // The stage objects are finished with whether or not linking worked.
    if (vertex != 0) glDeleteShader(vertex);
    if (fragment != 0) glDeleteShader(fragment);
    if (out.program == 0) return false;
    if (!ReadLocations(d, out, what, errors)) {
        // Too many samplers is found only after linking, so the finished program has to be
        // released here.
        DeleteEffectPassProgram(out);
        return false;
    }
    return true;
}

// Resets the record to its defaults, so old locations cannot be used with another program and a
// second call does nothing.
void DeleteEffectPassProgram(VZEffectPassProgram& program)
{
    if (program.program != 0) glDeleteProgram(program.program);
    program = VZEffectPassProgram{};
}

}  // namespace VZR::Platform
