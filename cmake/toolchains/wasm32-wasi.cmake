# WebAssembly for the page in web/: clang with Debian's wasi-libc and libc++
# for wasm32 (packages wasi-libc, libc++-14-dev-wasm32,
# libc++abi-14-dev-wasm32, libclang-rt-14-dev-wasm32). Plain clang rather
# than Emscripten: the page needs only a few WASI imports, which its own
# JavaScript provides, so no generated loader. With optimisation, clang runs
# binaryen's wasm-opt on the linked module where it is on the PATH.
set(CMAKE_SYSTEM_NAME Generic)
set(CMAKE_SYSTEM_PROCESSOR wasm32)
set(ROOTS_WASI_TARGET wasm32-wasi)

find_program(ROOTS_WASM_CLANGXX NAMES clang++-14 clang++ REQUIRED)
find_program(ROOTS_WASM_CLANG NAMES clang-14 clang REQUIRED)
set(CMAKE_C_COMPILER ${ROOTS_WASM_CLANG})
set(CMAKE_CXX_COMPILER ${ROOTS_WASM_CLANGXX})
set(CMAKE_C_COMPILER_TARGET ${ROOTS_WASI_TARGET})
set(CMAKE_CXX_COMPILER_TARGET ${ROOTS_WASI_TARGET})

# Debian puts the wasm32 headers and libraries under /usr beside the host's.
# Only the wasm32 ones may be seen: the host's libc++ headers in
# /usr/include/c++/v1 and glibc's in /usr/include would otherwise come first
# or after and mix two C libraries.
set(ROOTS_WASI_ROOT /usr CACHE PATH "Where include/wasm32-wasi and lib/wasm32-wasi are")
set(CMAKE_SYSROOT ${ROOTS_WASI_ROOT})
set(wasi_includes
  "-nostdlibinc -isystem ${ROOTS_WASI_ROOT}/include/${ROOTS_WASI_TARGET}/c++/v1 -isystem ${ROOTS_WASI_ROOT}/include/${ROOTS_WASI_TARGET}")
set(CMAKE_C_FLAGS_INIT "${wasi_includes}")
# Debian's libc++abi for wasm32 has no exception support (WebAssembly had no
# exceptions when it was built), so a throw is compiled as abort.
set(CMAKE_CXX_FLAGS_INIT "${wasi_includes} -fno-exceptions")
# (The include flags above reach the link step too, where clang has no use
# for them.)
set(CMAKE_EXE_LINKER_FLAGS_INIT "-Wno-unused-command-line-argument")

set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
