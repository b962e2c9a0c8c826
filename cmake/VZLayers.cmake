# Keeps the layers honest at configure time.
#
# Every library reaches the project root on its include path, so a wrong include would still
# compile. This check reads each source file of each library (tests included) and fails the
# configure when
#   - a quoted include names a folder of a library that this library does not link, directly
#     or through what it links;
#   - a platform library header (SDL, GL, EGL, OpenAL, FreeType, fontconfig, FFmpeg, OpenSSL,
#     stb, mpg123) is included outside platform/, bench/ and tools/.
# The link graph is CMake's own, so the check follows every change to a CMakeLists.txt.

set(VZ_PLATFORM_HEADER_REGEX
    "^#[ \t]*include[ \t]*<(SDL2?/|SDL[._]|GL/|GLES|epoxy/|EGL/|AL/|ft2build|freetype|fontconfig/|libav|libsw|openssl/|stb_|stb/|mpg123)")

# Folders (relative to the project root) of a library and of everything it links.
function(_vz_layer_folders target out)
  set(seen "")
  set(queue ${target})
  set(folders "")
  while(queue)
    list(POP_FRONT queue current)
    if(NOT TARGET ${current} OR current IN_LIST seen)
      continue()
    endif()
    list(APPEND seen ${current})
    get_target_property(kind ${current} TYPE)
    if(kind STREQUAL "INTERFACE_LIBRARY")
      get_target_property(deps ${current} INTERFACE_LINK_LIBRARIES)
    else()
      get_target_property(deps ${current} LINK_LIBRARIES)
    endif()
    get_target_property(dir ${current} SOURCE_DIR)
    if(dir AND dir MATCHES "^${PROJECT_SOURCE_DIR}/")
      file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR} ${dir})
      list(APPEND folders ${rel})
    endif()
    foreach(dep ${deps})
      if(dep MATCHES "^vz_")
        list(APPEND queue ${dep})
      endif()
    endforeach()
  endwhile()
  set(${out} ${folders} PARENT_SCOPE)
endfunction()

# The library folder an include path names: the longest folder of a known library that
# prefixes it, or "" when it names none (a same-folder or shared header).
function(_vz_include_owner include_path folders out)
  set(best "")
  foreach(folder ${folders})
    string(LENGTH "${folder}/" n)
    string(SUBSTRING "${include_path}" 0 ${n} head)
    if(head STREQUAL "${folder}/")
      string(LENGTH "${best}" m)
      if(n GREATER m)
        set(best ${folder})
      endif()
    endif()
  endforeach()
  set(${out} "${best}" PARENT_SCOPE)
endfunction()

function(vz_check_layers)
  get_property(libraries GLOBAL PROPERTY VZ_ALL_LIBRARIES)
  # Extra targets are checked when this configuration builds them.
  foreach(extra ${ARGN})
    if(TARGET ${extra})
      list(APPEND libraries ${extra})
    endif()
  endforeach()
  # Every library folder, to tell library includes from others.
  set(all_folders "")
  foreach(lib ${libraries})
    get_target_property(dir ${lib} SOURCE_DIR)
    file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR} ${dir})
    list(APPEND all_folders ${rel})
  endforeach()

  set(problems "")
  foreach(lib ${libraries})
    get_target_property(dir ${lib} SOURCE_DIR)
    file(RELATIVE_PATH own ${PROJECT_SOURCE_DIR} ${dir})
    _vz_layer_folders(${lib} allowed)
    file(GLOB_RECURSE files ${dir}/*.cpp ${dir}/*.h ${dir}/*.c)
    foreach(file ${files})
      file(RELATIVE_PATH rel_file ${PROJECT_SOURCE_DIR} ${file})
      # A file in a nested library folder belongs to that library.
      get_filename_component(file_dir ${rel_file} DIRECTORY)
      _vz_include_owner("${file_dir}/" "${all_folders}" owner)
      if(NOT owner STREQUAL own)
        continue()
      endif()
      file(STRINGS ${file} includes REGEX "^#[ \t]*include[ \t]*[\"<]")
      foreach(line ${includes})
        if(NOT own MATCHES "^platform" AND line MATCHES "${VZ_PLATFORM_HEADER_REGEX}")
          list(APPEND problems "${rel_file}: platform library header outside platform/: ${line}")
        endif()
        if(line MATCHES "^#[ \t]*include[ \t]*\"([^\"]+)\"")
          _vz_include_owner("${CMAKE_MATCH_1}" "${all_folders}" target_folder)
          if(target_folder AND NOT target_folder IN_LIST allowed)
            list(APPEND problems "${rel_file}: ${own}/ does not link ${target_folder}/: ${line}")
          endif()
        endif()
      endforeach()
    endforeach()
  endforeach()
  if(problems)
    list(JOIN problems "\n  " text)
    message(FATAL_ERROR "Layering: includes that cross the layers:\n  ${text}")
  endif()
endfunction()
