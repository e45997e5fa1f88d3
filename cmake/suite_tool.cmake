# add_suite_tool(<name> SOURCES <files...> [LIBS <targets...>] [DEFINES <defs...>])
# One place for the flags, links and install rule of every program of the suite.
function(add_suite_tool name)
  cmake_parse_arguments(TOOL "" "" "SOURCES;LIBS;DEFINES" ${ARGN})
  add_executable(${name} ${TOOL_SOURCES})
  # build/bin holds the suite's programs and nothing else.
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
  target_link_libraries(${name} PRIVATE suite_common ${TOOL_LIBS})
  if(TOOL_DEFINES)
    target_compile_definitions(${name} PRIVATE ${TOOL_DEFINES})
  endif()
  install(TARGETS ${name} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  # The manual page sits beside the source: <name>.1. A program without one is a
  # mistake to stop on, not a package to ship without it.
  if(NOT EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${name}.1)
    message(FATAL_ERROR "${name} has no manual page ${CMAKE_CURRENT_SOURCE_DIR}/${name}.1")
  endif()
  install_manual_page(${CMAKE_CURRENT_SOURCE_DIR}/${name}.1 1)
  set_property(GLOBAL APPEND PROPERTY SUITE_TOOLS ${name})
endfunction()

# add_suite_library(<name> SOURCES <files...>): the library of a tool's folder, named
# suite_<folder>, its code in namespace <folder>. The unit tests link every such library.
function(add_suite_library name)
  cmake_parse_arguments(LIBRARY "" "" "SOURCES" ${ARGN})
  add_library(${name} STATIC ${LIBRARY_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC suite_common)
  set_property(GLOBAL APPEND PROPERTY SUITE_TOOL_LIBRARIES ${name})
endfunction()
