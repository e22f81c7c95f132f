# The hardening a Debian package gets from `dpkg-buildflags` (with
# hardening=+all), for every program and library of the build, and what of
# it the other systems have. Off under the sanitizers: they check the same
# accesses themselves, and AddressSanitizer does not support
# _FORTIFY_SOURCE (it misses or misreports what the checked copies do).
#
# - Linux: a strong stack protector, _FORTIFY_SOURCE=2 (glibc's checked
#   string and I/O functions; it needs optimisation, so not in Debug),
#   stack clash probes, control-flow protection on x86, format strings
#   checked, a position-independent program with all relocations read-only
#   once it has started (full RELRO, BIND_NOW).
# - Windows (MinGW-w64): the stack protector and _FORTIFY_SOURCE=2, both
#   from libssp, which the static link puts inside the program; an image
#   that is relocatable at a high-entropy address with no executable data
#   (ld's defaults since binutils 2.36, asked for by name all the same).
#   Windows probes every large stack frame itself (___chkstk_ms).
# - The browser: none. This emscripten has no stack protector (no
#   __stack_chk_guard) and its C library no checked functions; code and
#   return addresses of WebAssembly lie outside the memory a program can
#   write, so there is nothing to relocate or make read-only.
option(VANTOR_HARDEN "Build with the hardening flags of dpkg-buildflags (not with VANTOR_SANITIZE)" ON)

if(NOT VANTOR_HARDEN OR EMSCRIPTEN)
  return()
endif()
if(VANTOR_SANITIZE)
  message(STATUS "Hardening flags left out under the sanitizers")
  return()
endif()

set(lang "$<COMPILE_LANGUAGE:C,CXX>")
set(optimised "$<CONFIG:Release,RelWithDebInfo,MinSizeRel>")
add_compile_options("$<${lang}:-fstack-protector-strong;-Wformat;-Werror=format-security>")
# A packager's own _FORTIFY_SOURCE (in CXXFLAGS) is kept.
if(NOT "${CMAKE_CXX_FLAGS} ${CMAKE_C_FLAGS}" MATCHES "_FORTIFY_SOURCE")
  # Some compilers define it themselves; redefined, it would be a warning.
  add_compile_options("$<$<AND:${lang},${optimised}>:-U_FORTIFY_SOURCE;-D_FORTIFY_SOURCE=2>")
endif()
# The stack protector links libssp on MinGW; nothing more on Linux.
add_link_options(-fstack-protector-strong)

if(WIN32)
  add_link_options(LINKER:--dynamicbase LINKER:--nxcompat LINKER:--high-entropy-va)
else()
  add_compile_options("$<${lang}:-fstack-clash-protection>")
  if(CMAKE_SYSTEM_PROCESSOR MATCHES "^(x86_64|AMD64|amd64|i.86)$")
    add_compile_options("$<${lang}:-fcf-protection>")
  endif()
  add_link_options(LINKER:-z,relro LINKER:-z,now)
  include(CheckPIESupported)
  check_pie_supported(LANGUAGES CXX)
  set(CMAKE_POSITION_INDEPENDENT_CODE ON)
endif()
