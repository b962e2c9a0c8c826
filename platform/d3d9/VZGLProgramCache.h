// Platform-internal: the compiled fixed-function programs, one per VZFixedFunctionKey, made
// on first use and kept for the life of the device (a frame of the game needs a few dozen).
// Each program reads the uniform block at binding 0 and stage n's texture from unit n.
// Owned by the device; main thread with the device's context current.
#pragma once

#include <epoxy/gl.h>

#include <string>
#include <unordered_map>

#include "platform/d3d9/VZFixedFunctionKey.h"

namespace VZR::Platform {

class VZGLProgramCache {
public:
    explicit VZGLProgramCache(bool clipControl) : m_clipControl(clipControl) {}
    ~VZGLProgramCache();
    VZGLProgramCache(const VZGLProgramCache&) = delete;
    VZGLProgramCache& operator=(const VZGLProgramCache&) = delete;

    // The program for a key (0 when it does not compile: a fault of this code, logged to the
    // standard error stream). Leaves the program current when it had to make it.
    GLuint Get(const VZFixedFunctionKey& key);

    size_t Count() const { return m_programs.size(); }

    static constexpr GLuint kUniformBinding = 0;

private:
    GLuint Build(const VZFixedFunctionKey& key);

    bool m_clipControl;
    std::unordered_map<VZFixedFunctionKey, GLuint, VZFixedFunctionKeyHash> m_programs;
};

// Compiles and links a vertex and a fragment shader; 0 and a message on stderr when that fails.
GLuint CompileProgram(const std::string& vertexSource, const std::string& fragmentSource);

}  // namespace VZR::Platform
