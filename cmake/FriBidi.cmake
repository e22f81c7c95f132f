# FriBidi for the Windows and browser builds: the static library that
# scripts/windows-deps.sh or scripts/web-deps.sh built from Debian's source
# into a prefix of CMAKE_PREFIX_PATH, under the name pkg-config gives it on
# Linux. FRIBIDI_LICENSE is its licence, which travels with the program.
find_path(FRIBIDI_INCLUDE_DIR fribidi.h PATH_SUFFIXES fribidi REQUIRED)
find_library(FRIBIDI_LIBRARY NAMES libfribidi.a REQUIRED)
add_library(PkgConfig::FRIBIDI STATIC IMPORTED)
set_target_properties(PkgConfig::FRIBIDI PROPERTIES IMPORTED_LOCATION ${FRIBIDI_LIBRARY}
  INTERFACE_INCLUDE_DIRECTORIES ${FRIBIDI_INCLUDE_DIR})
get_filename_component(FRIBIDI_LICENSE ${FRIBIDI_INCLUDE_DIR}/../../share/doc/fribidi/COPYING ABSOLUTE)
if(NOT EXISTS ${FRIBIDI_LICENSE})
  message(FATAL_ERROR "FriBidi's licence is not in its prefix (${FRIBIDI_LICENSE})")
endif()
