# VORIREVA_FUZZ: also link the fuzz targets with libFuzzer. Needs clang; every library is
# then built with coverage for the fuzzer and with the address and undefined-behaviour
# sanitizers, which stop at the first finding. Without clang the option is dropped.
option(VORIREVA_FUZZ "Build the libFuzzer targets (clang only)" OFF)
if(VORIREVA_FUZZ AND NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  message(WARNING "VORIREVA_FUZZ needs clang (CMAKE_CXX_COMPILER=clang++); fuzz targets skipped")
  set(VORIREVA_FUZZ OFF)
endif()
if(VORIREVA_FUZZ)
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined
                      -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()
