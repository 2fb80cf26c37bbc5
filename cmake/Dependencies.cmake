# libcurl and libFLAC come from scripts/build-deps.sh; zlib from the mingw zlib package.
find_package(ZLIB REQUIRED)

add_library(deps_curl STATIC IMPORTED GLOBAL)
set_target_properties(deps_curl PROPERTIES
  IMPORTED_LOCATION ${VERBALYNX_DEPS_PREFIX}/lib/libcurl.a
  INTERFACE_INCLUDE_DIRECTORIES ${VERBALYNX_DEPS_PREFIX}/include
  INTERFACE_COMPILE_DEFINITIONS CURL_STATICLIB
  INTERFACE_LINK_LIBRARIES "ZLIB::ZLIB;ws2_32;crypt32;bcrypt;secur32;wldap32;advapi32;normaliz")

add_library(deps_flac STATIC IMPORTED GLOBAL)
set_target_properties(deps_flac PROPERTIES
  IMPORTED_LOCATION ${VERBALYNX_DEPS_PREFIX}/lib/libFLAC.a
  INTERFACE_INCLUDE_DIRECTORIES ${VERBALYNX_DEPS_PREFIX}/include
  INTERFACE_COMPILE_DEFINITIONS FLAC__NO_DLL
  INTERFACE_LINK_LIBRARIES "ssp")

# The system libraries the program links.
set(VERBALYNX_SYSTEM_LIBS
  comctl32 comdlg32 shell32 shlwapi ole32 oleaut32 uuid user32 gdi32 gdiplus
  msimg32 winhttp psapi advapi32 crypt32 imm32 version winmm oleacc uxtheme
  msacm32 mfplat mfreadwrite mfuuid propsys)
