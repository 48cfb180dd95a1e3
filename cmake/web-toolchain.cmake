# The WebAssembly build: Debian's emscripten, with what it needs on this system. Its cache under
# /usr/share is read-only, so emcc works on a writable copy (links to the prebuilt libraries; a
# library it builds lands there), and Debian's node finds the compiler's JavaScript modules
# through NODE_PATH. The launchers carry this to every compile and link of the build.
get_filename_component(FS_WEB_CACHE "${CMAKE_CURRENT_LIST_DIR}/../build/em-cache" ABSOLUTE)
if(NOT EXISTS "${FS_WEB_CACHE}/sysroot")
  file(MAKE_DIRECTORY "${FS_WEB_CACHE}")
  execute_process(COMMAND cp -as /usr/share/emscripten/cache/. "${FS_WEB_CACHE}/" COMMAND_ERROR_IS_FATAL ANY)
  file(REMOVE "${FS_WEB_CACHE}/cache.lock")
endif()
set(ENV{EM_CACHE} "${FS_WEB_CACHE}")
set(ENV{EM_FROZEN_CACHE} "")
set(ENV{NODE_PATH} "/usr/share/nodejs")
# The 3.1.6 glue's own fetch of the .wasm clashes with the fetch that Node 20 has built in.
set(CMAKE_CROSSCOMPILING_EMULATOR /usr/bin/node --no-experimental-fetch CACHE STRING "")

include(/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake)

set(fs_web_env /usr/bin/env "EM_CACHE=${FS_WEB_CACHE}" "EM_FROZEN_CACHE=" "NODE_PATH=/usr/share/nodejs")
set(CMAKE_C_COMPILER_LAUNCHER ${fs_web_env} $ENV{CMAKE_C_COMPILER_LAUNCHER} CACHE STRING "")
set(CMAKE_CXX_COMPILER_LAUNCHER ${fs_web_env} $ENV{CMAKE_CXX_COMPILER_LAUNCHER} CACHE STRING "")
set(CMAKE_CXX_LINKER_LAUNCHER ${fs_web_env} CACHE STRING "")
set(CMAKE_C_LINKER_LAUNCHER ${fs_web_env} CACHE STRING "")
