# The command line of one program case, shared by run_case.cmake and
# differential_case.cmake: sets `args` (the options, a fresh copy of the
# case's drive folder included), `program` (the .bas, or empty for a
# case of typed lines alone), `working` (the folder to run in: a fresh one
# holding a copy of CASE.pc for a case with answers), `netlog` (where the
# network log is saved, for a case with CASE.netlog), `pages` (where the Web
# Browser's pages are written, for a case with CASE.pages) from CASE, and `base`
# to CASE without its extension. Included again before every run of the case, so each run
# starts from the drive folder as the case has it.
get_filename_component(dir ${CASE} DIRECTORY)
get_filename_component(name ${CASE} NAME_WE)
set(base ${dir}/${name})
# A generous limit: sanitizer builds on a loaded machine run many times
# slower. A case's own --timeout-ms comes later and wins.
set(args --timeout-ms 120000)
if(EXISTS ${base}.args)
  file(STRINGS ${base}.args extra)
  foreach(line ${extra})
    separate_arguments(parts UNIX_COMMAND "${line}")
    list(APPEND args ${parts})
  endforeach()
endif()
if(IS_DIRECTORY ${base}.drive)
  # A fresh copy each time: the program may change its drive.
  set(drive ${CMAKE_CURRENT_BINARY_DIR}/drive_cases/${name}${DRIVE_SUFFIX})
  file(REMOVE_RECURSE ${drive})
  file(MAKE_DIRECTORY ${drive})
  file(COPY ${base}.drive/ DESTINATION ${drive})
  list(APPEND args --drive ${drive})
endif()
if(IS_DIRECTORY ${base}.flash)
  list(APPEND args --flash ${base}.flash)
endif()
if(EXISTS ${base}.in)
  list(APPEND args --input ${base}.in)
endif()
if(EXISTS ${base}.events)
  list(APPEND args --events ${base}.events)
endif()
if(EXISTS ${base}.type)
  list(APPEND args --type ${base}.type)
endif()
if(EXISTS ${base}.settings)
  list(APPEND args --settings ${base}.settings)
endif()
set(netlog)
if(EXISTS ${base}.netlog)
  set(netlog ${CMAKE_CURRENT_BINARY_DIR}/netlog_cases/${name}${DRIVE_SUFFIX}.txt)
  file(REMOVE ${netlog})
  file(MAKE_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/netlog_cases)
  list(APPEND args --netlog ${netlog})
endif()
set(pages)
if(EXISTS ${base}.pages)
  set(pages ${CMAKE_CURRENT_BINARY_DIR}/pages_cases/${name}${DRIVE_SUFFIX}.txt)
  file(REMOVE ${pages})
  file(MAKE_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/pages_cases)
  list(APPEND args --pages ${pages})
endif()
set(working ${CMAKE_CURRENT_BINARY_DIR})
if(EXISTS ${base}.answers)
  list(APPEND args --answers ${base}.answers)
  set(working ${CMAKE_CURRENT_BINARY_DIR}/pc_cases/${name}${DRIVE_SUFFIX})
  file(REMOVE_RECURSE ${working})
  file(MAKE_DIRECTORY ${working})
  if(IS_DIRECTORY ${base}.pc)
    file(COPY ${base}.pc/ DESTINATION ${working})
  endif()
endif()
set(program)
if(EXISTS ${base}.bas)
  set(program ${base}.bas)
endif()

# The saved file at PATH into OUT with what depends on the machine's speed
# read as the same text: a network log's ms (each line's first field) as
# "T", the Web Browser's "(N ms)" as "(T ms)"; "(no file written)" when
# it is not there.
function(read_timed_file path out)
  set(text "(no file written)")
  if(EXISTS ${path})
    file(READ ${path} text)
  endif()
  string(REGEX REPLACE "\n[0-9]+ " "\nT " text "${text}")
  string(REGEX REPLACE "   \\([0-9]+ ms\\)" "   (T ms)" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

# Compares two such files, WHAT naming them in the message and FIRST and
# SECOND their sides; sets `failed` in the caller when they differ.
function(compare_timed_files what first_name first second_name second)
  read_timed_file(${first} first_text)
  read_timed_file(${second} second_text)
  if(NOT first_text STREQUAL second_text)
    message("${what} differs.\n--- ${first_name}\n${first_text}--- ${second_name}\n${second_text}---")
    set(failed TRUE PARENT_SCOPE)
  endif()
endfunction()
