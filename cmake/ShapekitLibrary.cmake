# shapekit_library(NAME [LINKS lib...])
#
# A library of lib/NAME: every *.cpp of the folder, with its headers in
# lib/NAME/include/NAME/, included as "NAME/<file>.hpp". The library exports
# that include folder and nothing else, so a file sees the headers of the
# libraries its target links, and the compiler refuses any other header: a
# library that is not linked, a library above it, or a program.
function(shapekit_library name)
  cmake_parse_arguments(ARG "" "" "LINKS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC $<BUILD_INTERFACE:${CMAKE_CURRENT_SOURCE_DIR}/include>)
  target_link_libraries(${name} PUBLIC ${ARG_LINKS})
endfunction()
