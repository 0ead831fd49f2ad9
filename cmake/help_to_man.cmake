# cmake -DPROGRAM=<built program> -DNAME=<name> -DVERSION=<version>
#       -DOUTPUT=<page> -P help_to_man.cmake
#
# Writes the man page of a program from what its --help prints, so that the
# two say the same. The help text has one layout for every program
# (toolkit::HelpText):
#   Usage: <command line>           SYNOPSIS, one line per form; the
#          <command line>           form lines start with 7 blanks
#   <purpose>                       NAME
#   <blank line>
#   <description>                   DESCRIPTION; a blank line parts
#                                   paragraphs
#   Options: / Exit status: / Files:
#     <tag>  <text>                 OPTIONS, EXIT STATUS, FILES: one item
#                    <more text>    per line that starts with two blanks, the
#                                   tag ending at two blanks; the lines that
#                                   start with more blanks go on with it
#   Examples:
#     <command line>                EXAMPLES, one command a line
cmake_minimum_required(VERSION 3.25)

execute_process(COMMAND ${PROGRAM} --help OUTPUT_VARIABLE help RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${PROGRAM} --help ended with ${status}")
endif()

# A CMake list is parted at ';' and keeps '[' ... ']' together: both, and
# the backslash, stand in for themselves as placeholders until the page is
# written.
string(REPLACE "\\" "@BACKSLASH@" help "${help}")
string(REPLACE ";" "@SEMICOLON@" help "${help}")
string(REPLACE "[" "@OPEN@" help "${help}")
string(REPLACE "]" "@CLOSE@" help "${help}")
string(REGEX REPLACE "\n$" "" help "${help}")
string(REPLACE "\n" ";" lines "${help}")

# Text as roff reads it: escapes for the characters roff gives a meaning of
# its own, and for the minus signs of options ("\-" is not hyphenated).
function(roff_text out text)
  string(REPLACE "@BACKSLASH@" "\\e" text "${text}")
  string(REPLACE "-" "\\-" text "${text}")
  string(REPLACE "'" "\\(aq" text "${text}")
  string(REPLACE "`" "\\(ga" text "${text}")
  if(text MATCHES "^\\.")
    set(text "\\&${text}")
  endif()
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

set(page "")
function(emit text)
  set(page "${page}${text}\n" PARENT_SCOPE)
endfunction()

string(TOUPPER "${NAME}" title)
emit(".TH ${title} 1 \"\" \"shapekit ${VERSION}\" \"User Commands\"")
emit(".nh")
emit(".ad l")

set(part usage)  # usage, purpose, text (description), list, examples
set(in_item OFF)
set(paragraph OFF)
foreach(line IN LISTS lines)
  if(part STREQUAL "usage")
    set(form "")
    if(line MATCHES "^Usage: (.*)$")
      set(form "${CMAKE_MATCH_1}")
    elseif(line MATCHES "^       (.*)$")
      set(form "${CMAKE_MATCH_1}")
    endif()
    if(NOT form STREQUAL "")
      roff_text(form "${form}")
      if(form MATCHES "^([^ ]+)(.*)$")
        set(form "\\fB${CMAKE_MATCH_1}\\fR${CMAKE_MATCH_2}")
      endif()
      if(NOT synopsis)
        set(synopsis ON)
        emit(".SH SYNOPSIS")
        emit(".nf")
      endif()
      emit("${form}")
      continue()
    endif()
    emit(".fi")
    roff_text(purpose "${line}")
    # NAME comes first in a page: put it before the synopsis.
    string(REPLACE ".ad l\n" ".ad l\n.SH NAME\n${NAME} \\- ${purpose}\n" page "${page}")
    set(part purpose)
    continue()
  endif()
  if(line MATCHES "^(Options|Exit status|Files|Examples):$")
    string(TOUPPER "${CMAKE_MATCH_1}" heading)
    emit(".SH \"${heading}\"")
    set(part list)
    if(heading STREQUAL "EXAMPLES")
      set(part examples)
      emit(".nf")
      emit(".RS")
    endif()
    set(in_item OFF)
    set(paragraph OFF)
    continue()
  endif()
  if(part STREQUAL "purpose")
    emit(".SH DESCRIPTION")
    set(part text)
    if(line STREQUAL "")
      continue()
    endif()
  endif()
  if(line STREQUAL "")
    if(part STREQUAL "examples")
      emit(".RE")
      emit(".fi")
      set(part list)
    elseif(part STREQUAL "text")
      set(paragraph ON)  # a new paragraph, if more text comes
    endif()
    continue()
  endif()
  if(paragraph)
    emit(".PP")
    set(paragraph OFF)
    set(in_item OFF)
  endif()
  if(part STREQUAL "examples")
    string(REGEX REPLACE "^  " "" line "${line}")
    roff_text(line "${line}")
    emit("${line}")
  elseif(line MATCHES "^  ([^ ].*)$")
    # An item: the tag up to two blanks, then its text.
    set(item "${CMAKE_MATCH_1}")
    string(FIND "${item}" "  " gap)
    if(gap EQUAL -1)
      set(tag "${item}")
      set(body "")
    else()
      string(SUBSTRING "${item}" 0 ${gap} tag)
      string(SUBSTRING "${item}" ${gap} -1 body)
      string(STRIP "${body}" body)
    endif()
    roff_text(tag "${tag}")
    emit(".TP")
    emit("\\fB${tag}\\fR")
    if(NOT body STREQUAL "")
      roff_text(body "${body}")
      emit("${body}")
    endif()
    set(in_item ON)
  elseif(line MATCHES "^   +([^ ].*)$" AND in_item)
    roff_text(body "${CMAKE_MATCH_1}")
    emit("${body}")
  else()
    if(in_item)
      emit(".PP")
      set(in_item OFF)
    endif()
    roff_text(line "${line}")
    emit("${line}")
  endif()
endforeach()
if(part STREQUAL "examples")
  emit(".RE")
  emit(".fi")
endif()

string(REPLACE "@SEMICOLON@" ";" page "${page}")
string(REPLACE "@OPEN@" "[" page "${page}")
string(REPLACE "@CLOSE@" "]" page "${page}")
file(WRITE "${OUTPUT}.part" "${page}")
file(RENAME "${OUTPUT}.part" "${OUTPUT}")
