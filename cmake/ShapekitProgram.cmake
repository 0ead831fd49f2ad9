# shapekit_program(NAME [LINKS lib...] [DEFINES def...])
#
# A program folder tools/NAME: every *.cpp but main.cpp becomes the library
# NAME_lib (what the tests link), and main.cpp the program NAME, installed
# into the binary folder beside the others. Its headers are included as
# "NAME/<file>.hpp".
function(shapekit_program name)
  cmake_parse_arguments(ARG "" "" "LINKS;DEFINES" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  list(REMOVE_ITEM sources ${CMAKE_CURRENT_SOURCE_DIR}/main.cpp)
  add_library(${name}_lib STATIC ${sources})
  target_include_directories(${name}_lib PUBLIC $<BUILD_INTERFACE:${PROJECT_SOURCE_DIR}/tools>)
  target_link_libraries(${name}_lib PUBLIC ${ARG_LINKS})
  target_compile_definitions(${name}_lib PRIVATE ${ARG_DEFINES})
  add_executable(${name} main.cpp)
  target_link_libraries(${name} PRIVATE ${name}_lib)
  target_link_options(${name} PRIVATE ${SHAPEKIT_PROGRAM_LINK_OPTIONS})
  install(TARGETS ${name} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endfunction()
