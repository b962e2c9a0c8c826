// The painted textures of the built-in models, written as PNG files: the objects' textures into
// one folder, the golfer's three ("Male 01.PNG", "Male 01 Normal.PNG", "Male 01 Spec.PNG") into
// another. False when a file could not be written. Any thread.
#pragma once

#include <string>

namespace VZR::VZModel {

bool WriteTextures(const std::string& objectTextures, const std::string& characterTextures);

}  // namespace VZR::VZModel
