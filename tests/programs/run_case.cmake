# Runs one program case: CASE.bas through tarvelo-run, with a copy of the
# folder CASE.drive (when it exists) as drive A:, the files of CASE.flash
# (when it exists) in the simulated flash, CASE.in as the
# INPUT answers, CASE.events as the user's scripted actions, CASE.type as
# the lines typed into the command box after the run, CASE.settings as the
# settings file the run starts with, CASE.answers as the answers to its
# boxes and requesters and CASE.args as extra
# options when they exist, then compares stdout with CASE.out, stderr with
# CASE.err (when present) and the exit code with CASE.code (0 when absent).
# A case with CASE.answers runs in a fresh working folder of its own (the
# PC of its transfers, which the answers' relative paths start from),
# holding a copy of the folder CASE.pc when it exists.
# A case of a CASE.type alone types its lines at the prompt, with no program.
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
  set(drive ${CMAKE_CURRENT_BINARY_DIR}/drive_cases/${name})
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
set(working ${CMAKE_CURRENT_BINARY_DIR})
if(EXISTS ${base}.answers)
  list(APPEND args --answers ${base}.answers)
  set(working ${CMAKE_CURRENT_BINARY_DIR}/pc_cases/${name})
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
execute_process(COMMAND ${RUNNER} ${args} ${program}
  WORKING_DIRECTORY ${working}
  OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE code)
set(expected_code 0)
if(EXISTS ${base}.code)
  file(READ ${base}.code expected_code)
  string(STRIP "${expected_code}" expected_code)
endif()
file(READ ${base}.out expected_out)
set(failed FALSE)
if(NOT out STREQUAL expected_out)
  message("stdout differs.\n--- expected\n${expected_out}--- got\n${out}---")
  set(failed TRUE)
endif()
if(EXISTS ${base}.err)
  file(READ ${base}.err expected_err)
  if(NOT err STREQUAL expected_err)
    message("stderr differs.\n--- expected\n${expected_err}--- got\n${err}---")
    set(failed TRUE)
  endif()
endif()
if(NOT code STREQUAL expected_code)
  message("exit code ${code}, expected ${expected_code}\nstderr:\n${err}")
  set(failed TRUE)
endif()
if(failed)
  message(FATAL_ERROR "case ${name} failed")
endif()
