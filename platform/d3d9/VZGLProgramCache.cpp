/*
 * Compiles GLSL and keeps one linked program per fixed-function key. A lookup that misses
 * generates both sources from the key, links them, then ties the uniform block and the samplers to
 * their binding points before the result is stored. A name of 0 stands for failure at every step,
 * from a single shader up to the cache entry.
 */
#include "platform/d3d9/VZGLProgramCache.h"

#include <cstdio>

#include "platform/d3d9/VZFixedFunctionShader.h"

namespace VZR::Platform {

namespace {

GLuint CompileShader(GLenum type, const std::string& source)
{
    GLuint shader = glCreateShader(type);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok == GL_TRUE) return shader;
    // The zeroed array and the limit of 2047 keep the text terminated even when the driver writes
    // nothing.
    char log[2048] = {};
    glGetShaderInfoLog(shader, sizeof(log) - 1, nullptr, log);
    std::fprintf(stderr, "GLSL compile failed: %s\n%s\n", log, text);
    glDeleteShader(shader);
    return 0;
}

}  // namespace

GLuint CompileProgram(const std::string& vertexSource, const std::string& fragmentSource)
{
    GLuint vertex = CompileShader(GL_VERTEX_SHADER, vertexSource);
    GLuint fragment = CompileShader(GL_FRAGMENT_SHADER, fragmentSource);
    GLuint program = 0;
    if (vertex != 0 && fragment != 0) {
        program = glCreateProgram();
        glAttachShader(program, vertex);
        glAttachShader(program, fragment);
        glLinkProgram(program);
        GLint ok = GL_FALSE;
        glGetProgramiv(program, GL_LINK_STATUS, &ok);
        if (ok != GL_TRUE) {
            char log[2048] = {};
            glGetProgramInfoLog(program, sizeof(log) - 1, nullptr, log);
            std::fprintf(stderr, "GLSL link failed: %s\n", log);
            glDeleteProgram(program);
            program = 0;
        }
    }
    // GL keeps an attached shader until its program lets go of it, so deleting here leaves a
    // linked program usable and frees the shaders of a failed one.
    if (vertex != 0) glDeleteShader(vertex);
    if (fragment != 0) glDeleteShader(fragment);
    return program;
}

VZGLProgramCache::~VZGLProgramCache()
{
    for (auto& entry : m_programs)
        if (entry.second != 0) glDeleteProgram(entry.second);
}

GLuint VZGLProgramCache::Get(const VZFixedFunctionKey& key)
{
    auto found = m_programs.find(key);
    if (found != m_programs.end()) return found->second;
    GLuint program = Build(key);
    // A 0 is stored too, so a key that fails is compiled and logged once, not at every lookup.
    m_programs.emplace(key, program);
    return program;
}

GLuint VZGLProgramCache::Build(const VZFixedFunctionKey& key)
{
    GLuint program =
        CompileProgram(BuildFixedFunctionVertexShader(key, m_clipControl), BuildFixedFunctionFragmentShader(key));
    if (program == 0) return 0;
    const GLuint block = glGetUniformBlockIndex(program, "VZFixed");
    if (block != GL_INVALID_INDEX) glUniformBlockBinding(program, block, kUniformBinding);
    // glUniform1i writes to the current program, so this must come before the loop. The values
    // stay in the program, so setting them once at build is enough.
    glUseProgram(program);
    for (unsigned stage = 0; stage < key.stageCount; ++stage) {
        const std::string name = "uTexture" + std::to_string(stage);
        const GLint location = glGetUniformLocation(program, name.c_str());
        if (location >= 0) glUniform1i(location, static_cast<GLint>(stage));
    }
    return program;
}

}  // namespace VZR::Platform
