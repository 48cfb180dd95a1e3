# Warnings and sanitizers for every target of the project, and a helper that makes a
# library of one source folder.

add_library(fs_options INTERFACE)
target_compile_options(fs_options INTERFACE -Wall -Wextra -Wpedantic -Wshadow
  -Wnon-virtual-dtor -Wold-style-cast -Wcast-align -Woverloaded-virtual
  -Wformat=2 -Wimplicit-fallthrough
  # Definition structs are filled with designated initialisers, leaving defaults out.
  -Wno-missing-field-initializers)
if(FS_WERROR)
  target_compile_options(fs_options INTERFACE -Werror)
endif()
if(FS_SANITIZE)
  target_compile_options(fs_options INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer)
  target_link_options(fs_options INTERFACE -fsanitize=address,undefined)
endif()
if(FS_FUZZ)
  # Coverage for libFuzzer in every library; a sanitizer report ends the run.
  target_compile_options(fs_options INTERFACE -fsanitize=fuzzer-no-link,address,undefined
    -fno-sanitize-recover=all -fno-omit-frame-pointer)
  target_link_options(fs_options INTERFACE -fsanitize=address,undefined)
endif()
if(FS_TSAN)
  target_compile_options(fs_options INTERFACE -fsanitize=thread -fno-omit-frame-pointer)
  target_link_options(fs_options INTERFACE -fsanitize=thread)
endif()
target_include_directories(fs_options INTERFACE ${PROJECT_SOURCE_DIR}/src)
target_compile_definitions(fs_options INTERFACE FS_SOURCE_DIR="${PROJECT_SOURCE_DIR}")

# fs_folder_library(NAME DEPS...) makes library NAME of every .cpp in the calling folder.
function(fs_folder_library name)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(sources)
    add_library(${name} STATIC ${sources})
    target_link_libraries(${name} PUBLIC fs_options ${ARGN})
    foreach(source IN LISTS sources)
      file(RELATIVE_PATH under_src ${PROJECT_SOURCE_DIR}/src ${source})
      if(under_src IN_LIST FS_WEB_FAST_SOURCES)
        set_property(SOURCE ${source} APPEND PROPERTY COMPILE_OPTIONS ${FS_WEB_FAST_FLAGS})
      endif()
    endforeach()
  else()
    # Headers only (so far).
    add_library(${name} INTERFACE)
    target_link_libraries(${name} INTERFACE fs_options ${ARGN})
  endif()
endfunction()
