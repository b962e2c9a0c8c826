// The painted textures of the built-in models, written as PNG files: the objects' textures into
// one folder, the golfer looks' three ("<model>.PNG", "<model> Normal.PNG", "<model> Spec.PNG")
// into each texture set's folder under another. False when a file could not be written. Any
// thread.
#pragma once

#include <string>

namespace VZR::VZModel {

bool WriteTextures(const std::string& objectTextures, const std::string& characterTextures);

}  // namespace VZR::VZModel
