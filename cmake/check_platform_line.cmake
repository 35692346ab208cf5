# Fails when a source outside platform/ and tests/ includes a Qt Widgets,
# SerialPort or QScintilla header. The base Qt include folder reaches every
# target, so <QtWidgets/QWidget> would compile anywhere; only this check
# keeps those headers behind the platform layer.
#
#   cmake -DSOURCE_DIR=dir -DFORBIDDEN_DIRS="a;b" -DALLOWED_DIRS="c;d"
#         [-DEXEMPT="platform;tests"] -P check_platform_line.cmake
#
# FORBIDDEN_DIRS are the header folders of the libraries kept behind the
# line (every file name in them is a bare header to refuse, <QWidget> as
# well as <qwidget.h>); a name that is also in one of ALLOWED_DIRS (Qt Core
# and Gui keep a few forwarding headers of the same name) is allowed. EXEMPT
# names the top-level folders the check leaves out.

cmake_minimum_required(VERSION 3.25)  # GLOB_RECURSE then leaves symbolic links alone

if(NOT DEFINED SOURCE_DIR OR NOT IS_DIRECTORY "${SOURCE_DIR}")
  message(FATAL_ERROR "check_platform_line: SOURCE_DIR is not a folder")
endif()
get_filename_component(SOURCE_DIR "${SOURCE_DIR}" ABSOLUTE)
if(NOT DEFINED EXEMPT)
  set(EXEMPT platform tests)
endif()

set(forbidden_names "")
set(forbidden_prefixes "")
foreach(dir ${FORBIDDEN_DIRS})
  if(NOT IS_DIRECTORY "${dir}")
    message(FATAL_ERROR "check_platform_line: no header folder ${dir}")
  endif()
  get_filename_component(folder "${dir}" NAME)
  list(APPEND forbidden_prefixes "${folder}/")
  file(GLOB headers RELATIVE "${dir}" "${dir}/*")
  list(APPEND forbidden_names ${headers})
endforeach()
foreach(dir ${ALLOWED_DIRS})
  file(GLOB headers RELATIVE "${dir}" "${dir}/*")
  if(headers)
    list(REMOVE_ITEM forbidden_names ${headers})
  endif()
endforeach()

# Build trees (build/default, ...) hold generated sources of their own.
file(GLOB tops RELATIVE "${SOURCE_DIR}" "${SOURCE_DIR}/*")
set(sources "")
foreach(top ${tops})
  if(top IN_LIST EXEMPT OR top MATCHES "^(build|\\.git)")
    continue()
  endif()
  if(IS_DIRECTORY "${SOURCE_DIR}/${top}")
    file(GLOB_RECURSE found RELATIVE "${SOURCE_DIR}" "${SOURCE_DIR}/${top}/*.cpp" "${SOURCE_DIR}/${top}/*.h"
         "${SOURCE_DIR}/${top}/*.hpp" "${SOURCE_DIR}/${top}/*.cc" "${SOURCE_DIR}/${top}/*.cxx")
    list(APPEND sources ${found})
  elseif(top MATCHES "\\.(cpp|h|hpp|cc|cxx)$")
    list(APPEND sources ${top})
  endif()
endforeach()
set(faults "")
foreach(source ${sources})
  file(STRINGS "${SOURCE_DIR}/${source}" lines REGEX "^[ \t]*#[ \t]*include")
  foreach(line IN LISTS lines)
    if(NOT line MATCHES "^[ \t]*#[ \t]*include[ \t]*[<\"]([^>\"]+)[>\"]")
      continue()
    endif()
    set(header "${CMAKE_MATCH_1}")
    set(refused FALSE)
    foreach(prefix ${forbidden_prefixes})
      string(FIND "${header}" "${prefix}" at)
      if(at EQUAL 0)
        set(refused TRUE)
      endif()
    endforeach()
    if(NOT header MATCHES "/" AND header IN_LIST forbidden_names)
      set(refused TRUE)
    endif()
    if(refused)
      list(APPEND faults "${source}: ${header}")
    endif()
  endforeach()
endforeach()

if(faults)
  list(JOIN faults "\n  " shown)
  message(FATAL_ERROR "Qt Widgets, SerialPort and QScintilla headers belong to platform/ only:\n  ${shown}")
endif()
message(STATUS "platform line: ${SOURCE_DIR} includes no Widgets, SerialPort or QScintilla header")
