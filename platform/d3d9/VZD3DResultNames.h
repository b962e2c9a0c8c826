// Readable names of the result codes the Direct3D stand-in answers ("D3DERR_INVALIDCALL"), for
// logs and for CheckDirectXResult. Any thread.
#pragma once

#include "VZTypes.h"

namespace VZR::Platform {

// The code's name; "Unknown" for a code this platform never answers.
const char* GetDirectXErrorName(HRESULT result);

}  // namespace VZR::Platform
