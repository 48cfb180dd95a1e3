# What the WebAssembly build takes from the machine in place of find_package: the header-only
# libraries from Debian's include folder (linked one by one into a folder of our own, so that
# no header of the machine's C library is seen), SQLite compiled from Debian's source of the
# same version the native build links, and no threads (a page without cross-origin isolation
# has none).
enable_language(C)

set(fs_host_include ${PROJECT_BINARY_DIR}/host-include)
foreach(dir nlohmann boost CLI)
  if(NOT EXISTS /usr/include/${dir})
    message(FATAL_ERROR "/usr/include/${dir} is missing: run tools/ensure-deps.sh")
  endif()
  file(MAKE_DIRECTORY ${fs_host_include})
  file(CREATE_LINK /usr/include/${dir} ${fs_host_include}/${dir} SYMBOLIC)
endforeach()
target_include_directories(fs_options SYSTEM INTERFACE ${fs_host_include})

add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
add_library(Boost::headers INTERFACE IMPORTED)
add_library(Threads::Threads INTERFACE IMPORTED)

set(FS_SQLITE_SOURCE ${PROJECT_SOURCE_DIR}/build/sqlite-src CACHE PATH "SQLite's amalgamation for the web build")
execute_process(COMMAND ${PROJECT_SOURCE_DIR}/cmake/web-sqlite.sh ${FS_SQLITE_SOURCE} COMMAND_ERROR_IS_FATAL ANY)
add_library(fs_sqlite3 STATIC ${FS_SQLITE_SOURCE}/sqlite3.c)
target_include_directories(fs_sqlite3 SYSTEM PUBLIC ${FS_SQLITE_SOURCE})
# One thread; no extensions to load; the rest as Debian builds it.
target_compile_definitions(fs_sqlite3 PRIVATE SQLITE_THREADSAFE=0 SQLITE_OMIT_LOAD_EXTENSION SQLITE_DQS=0)
target_compile_options(fs_sqlite3 PRIVATE -Oz -fno-optimize-sibling-calls -w)
add_library(SQLite::SQLite3 ALIAS fs_sqlite3)

# clang's warnings that g++ lacks, on code g++ checks: fields kept though no code reads them, and
# the coroutines of libc++ 13 (compat.h) being where that library keeps them.
target_compile_options(fs_options INTERFACE -Wno-unused-private-field -Wno-deprecated-experimental-coroutine)

# No WebAssembly tail calls (Chrome 112, Firefox 121, Safari 18.2 and later have them; many an
# iPad stops at iPadOS 18.1): a timed sequence hands over to its sub-sequence and back in a loop
# (Sequence::Resume), not by the coroutines' symmetric transfer. And none of ordinary calls
# either: clang 14 gets some of the tail calls it makes of ordinary calls wrong, so that a
# value passed by value is read from stack memory already given back and overwritten (built for
# size, an ad's close button saw every touch at the screen's corner and the loading screen lost
# its scene loader; both right with sibling calls off).
target_compile_options(fs_options INTERFACE -fno-optimize-sibling-calls)

# Exceptions carry a scene file's or a script's error to the one place that reports it:
# WebAssembly's own (Chrome 95, Firefox 100, Safari 15.2), smaller and faster than emulating
# them through JavaScript.
target_compile_options(fs_options INTERFACE -fwasm-exceptions)
target_link_options(fs_options INTERFACE -fwasm-exceptions)

# The whole of a library on the link line (the bootstrap's, src/CMakeLists.txt): wasm-ld takes
# the flags GNU ld does, which CMake does not know of Emscripten.
set(CMAKE_CXX_LINK_LIBRARY_USING_WHOLE_ARCHIVE "LINKER:--whole-archive" "<LINK_ITEM>" "LINKER:--no-whole-archive")
set(CMAKE_CXX_LINK_LIBRARY_USING_WHOLE_ARCHIVE_SUPPORTED TRUE)

# Speed where a frame spends it, size everywhere else. Link-time optimisation lets the frame's
# small functions (a move, an object's transform, a liveness test) inline across files: one left
# out of line returns its vector through memory, where native code keeps it in registers. The
# files of the frame's loops are built for speed, with a higher inlining threshold; the rest, the
# game's most, for size (bench/results/load-wasm-2027-01-03-epyc.md).
set(FS_WEB_LTO ON CACHE BOOL "link-time optimisation of the web build")
set(FS_WEB_FAST_SOURCES platform/base/object.cpp platform/scene/scene_object.cpp platform/scene/behaviour.cpp
    platform/tween/tween.cpp platform/engine/engine.cpp CACHE STRING "sources (under src/) built for speed")
set(FS_WEB_FAST_FLAGS -O2 -mllvm -inline-threshold=500 CACHE STRING "their optimisation")
if(FS_WEB_LTO)
  target_compile_options(fs_options INTERFACE -flto)
  target_link_options(fs_options INTERFACE -flto)
endif()
