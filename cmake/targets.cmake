# The kinds of target that more than one directory builds.

# A companion tool, NAME from main.cpp in the calling directory on its
# library CORE, with the version its --version prints; with ROOTS_ONE_FILE
# also the one-file package's copy: fully static, like roots-static.
function(roots_add_tool name core)
  set(targets ${name})
  if(ROOTS_ONE_FILE)
    list(APPEND targets ${name}-static)
  endif()
  foreach(target IN LISTS targets)
    add_executable(${target} main.cpp)
    target_link_libraries(${target} PRIVATE ${core})
    target_compile_definitions(${target} PRIVATE ROOTS_VERSION="${PROJECT_VERSION}")
  endforeach()
  if(ROOTS_ONE_FILE)
    target_link_options(${name}-static PRIVATE -static)
    set_target_properties(${name}-static PROPERTIES OUTPUT_NAME ${name}
      RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/one-file)
  endif()
endfunction()

# A coverage-guided fuzz target, built where the compiler brings libFuzzer
# (clang, natively): NAME from SOURCES, each compiled again with the
# fuzzer's coverage hooks and the sanitizers, with the INCLUDES and
# LIBRARIES they need. The .ci/fuzz_*.sh scripts run them.
function(roots_add_fuzzer name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "SOURCES;INCLUDES;LIBRARIES")
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang" OR CMAKE_CROSSCOMPILING OR ROOTS_WASM)
    return()
  endif()
  include(CheckCXXSourceCompiles)
  set(CMAKE_REQUIRED_LINK_OPTIONS -fsanitize=fuzzer)
  check_cxx_source_compiles([[
    #include <cstddef>
    #include <cstdint>
    extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t*, std::size_t) { return 0; }
  ]] ROOTS_HAVE_LIBFUZZER)
  unset(CMAKE_REQUIRED_LINK_OPTIONS)
  if(NOT ROOTS_HAVE_LIBFUZZER)
    return()
  endif()
  add_executable(${name} ${arg_SOURCES})
  target_include_directories(${name} PRIVATE ${arg_INCLUDES})
  target_link_libraries(${name} PRIVATE ${arg_LIBRARIES})
  target_compile_options(${name} PRIVATE
    -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  target_link_options(${name} PRIVATE -fsanitize=fuzzer,address,undefined)
endfunction()
