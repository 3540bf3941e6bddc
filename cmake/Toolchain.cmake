set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_POSITION_INDEPENDENT_CODE ON)

# Designated initialisers leave fields to their defaults all over the code, hence the one exception.
add_compile_options(-Wall -Wextra -Werror -Wno-missing-field-initializers)
# libstdc++ 12 marks a function as deprecated that its own std::stable_sort calls.
add_compile_options(-U__DEPRECATED)
add_compile_options("SHELL:-Xclang -fno-pch-timestamp" -fdebug-compilation-dir=. -ffile-prefix-map=${PROJECT_SOURCE_DIR}/=)
add_link_options(-fuse-ld=mold -Wl,--as-needed)

option(LUMVANE_SANITIZE "Build with the address and undefined-behaviour sanitizers" OFF)
if(LUMVANE_SANITIZE)
    add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
    add_link_options(-fsanitize=address,undefined)
endif()

option(LUMVANE_FUZZ "Build the fuzzers of tests/fuzz, and instrument the code for them" OFF)
if(LUMVANE_FUZZ)
    add_compile_options(-fsanitize=fuzzer-no-link)
endif()

# With paths relative to the checkout, one cache serves every clone and worktree.
find_program(CCACHE ccache)
if(CCACHE)
    set(CMAKE_CXX_COMPILER_LAUNCHER
        env CCACHE_BASEDIR=${PROJECT_SOURCE_DIR} CCACHE_NOHASHDIR=1 CCACHE_PCH_EXTSUM=1 CCACHE_DEPEND=1
        CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime ${CCACHE})
    # CMake also names the header's source, by a path that ccache can't make relative.
    set(CMAKE_CXX_COMPILE_OPTIONS_USE_PCH -Xclang -include-pch -Xclang <PCH_FILE>)
endif()
