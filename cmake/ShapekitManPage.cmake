# shapekit_man_page(NAME)
#
# The man page of the program NAME, made at build time from what the built
# program prints for --help (cmake/help_to_man.cmake), so that the page and
# the help say the same; installed into share/man/man1. A cross build makes
# none: its programs do not run where they are built.
function(shapekit_man_page name)
  if(CMAKE_CROSSCOMPILING)
    return()
  endif()
  set(page ${SHAPEKIT_MAN_DIR}/${name}.1)
  set(script ${PROJECT_SOURCE_DIR}/cmake/help_to_man.cmake)
  add_custom_command(
    OUTPUT ${page}
    COMMAND ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:${name}> -DNAME=${name}
            -DVERSION=${PROJECT_VERSION} -DOUTPUT=${page} -P ${script}
    DEPENDS ${name} ${script}
    COMMENT "Man page of ${name}, from its --help"
    VERBATIM)
  add_custom_target(${name}_man_page ALL DEPENDS ${page})
  set_property(GLOBAL APPEND PROPERTY SHAPEKIT_MAN_PAGES ${name})
  install(FILES ${page} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endfunction()
