# The fuzz build (tools/fuzz.sh): clang 16 with libFuzzer, ASan and UBSan on everything it builds.
option(GLIMMERHAVEN_FUZZ "Build the fuzz targets of tests/fuzz (clang only)" OFF)
if(GLIMMERHAVEN_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "the fuzz build needs clang (tools/fuzz.sh sets CC and CXX)")
  endif()
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined
                      -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()
