# Writes the AppStream file from its template. Run at configure time, and by
# the install test with a web home page, so both forms of the file are checked.
#   cmake -DTEMPLATE=... -DOUTPUT=... -DVANTOR_APP_ID=... -DPROJECT_VERSION=...
#         -DVANTOR_RELEASE_DATE=... -DVANTOR_HOMEPAGE=... -P MakeMetainfo.cmake
# AppStream takes only web addresses for a home page; the default one, the
# installed player's page, is a file, so it is left out until a packager sets one.
function(vantor_make_metainfo template output)
  if(VANTOR_HOMEPAGE MATCHES "^https?://")
    string(REPLACE "&" "&amp;" url "${VANTOR_HOMEPAGE}")
    string(REPLACE "<" "&lt;" url "${url}")
    set(VANTOR_HOMEPAGE_ELEMENT "<url type=\"homepage\">${url}</url>")
  else()
    set(VANTOR_HOMEPAGE_ELEMENT "")
  endif()
  configure_file(${template} ${output} @ONLY)
endfunction()

if(CMAKE_SCRIPT_MODE_FILE)
  vantor_make_metainfo(${TEMPLATE} ${OUTPUT})
endif()
