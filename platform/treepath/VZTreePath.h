// Paths into the source tree, spelt relative to it in the build and completed at run time.
//
// The build hands tests, benchmarks and tools the places they read (shipped data, the generated
// content, the built programs) as defines such as VZ_GAME_DIR. Written out absolute, those
// defines would put this clone's folder on every compile command, and another clone could take
// none of these objects from the compiler cache. So each define is VZR::Platform::TreePath("<path
// relative to the source root>"), and only this folder's one source knows the root
// (cmake/VZProject.cmake, vz_tree_paths). The build force-includes this header where it does so.
//
// Thread: any.
#pragma once

namespace VZR::Platform {

// The source root joined with `relative` ("" or "." give the root itself). The text lives for
// the whole run.
const char* TreePath(const char* relative);

}  // namespace VZR::Platform
