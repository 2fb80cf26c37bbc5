# An area is one folder of the source tree built as one static library from
# every source file below it, so adding a file needs no edit here.
function(verbalynx_area name)
  cmake_parse_arguments(ARG "" "" "DEPENDS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS
    ${CMAKE_SOURCE_DIR}/${name}/*.cpp ${CMAKE_SOURCE_DIR}/${name}/*.c)
  list(FILTER sources EXCLUDE REGEX "/${name}/main\\.cpp$")
  set(target verbalynx_${name})
  if(sources)
    add_library(${target} STATIC ${sources})
    # Foundation and services call each other (settings check service ids).
    set_property(TARGET ${target} PROPERTY LINK_INTERFACE_MULTIPLICITY 3)
    target_link_libraries(${target} PUBLIC verbalynx_options deps_curl deps_flac ${VERBALYNX_SYSTEM_LIBS})
    foreach(dep IN LISTS ARG_DEPENDS)
      target_link_libraries(${target} PUBLIC verbalynx_${dep})
    endforeach()
  else()
    add_library(${target} INTERFACE)
    target_link_libraries(${target} INTERFACE verbalynx_options deps_curl deps_flac ${VERBALYNX_SYSTEM_LIBS})
    foreach(dep IN LISTS ARG_DEPENDS)
      target_link_libraries(${target} INTERFACE verbalynx_${dep})
    endforeach()
  endif()
endfunction()
