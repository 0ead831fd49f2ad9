# shapekit_program(NAME [LINKS lib...] [DEFINES def...])
#
# A program folder tools/NAME: every *.cpp but main.cpp becomes the library
# NAME_lib (what the tests link), and main.cpp the program NAME, installed
# into the binary folder beside the others. Its headers are included as
# "NAME/<file>.hpp".
#
# A program folder includes no header of another program folder: what two
# programs share belongs in a library under both. The libraries never see
# tools/ at all; between the programs the configure step refuses such an
# include, naming the file.
function(shapekit_program name)
  cmake_parse_arguments(ARG "" "" "LINKS;DEFINES" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  file(GLOB folder_files ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.hpp)
  file(GLOB programs LIST_DIRECTORIES true RELATIVE ${PROJECT_SOURCE_DIR}/tools
       ${PROJECT_SOURCE_DIR}/tools/*)
  foreach(file ${folder_files})
    file(STRINGS ${file} includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"[^/\"]+/")
    foreach(line ${includes})
      string(REGEX REPLACE "^[^\"]*\"([^/\"]+)/.*" "\\1" folder "${line}")
      if(NOT folder STREQUAL name AND folder IN_LIST programs)
        message(FATAL_ERROR "${file}: ${line}\n"
                "includes a header of another program: what two programs share belongs in a library")
      endif()
    endforeach()
  endforeach()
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
