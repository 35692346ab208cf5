# Runs one program case twice through tarvelo-run, once as a user runs it
# (statements compiled) and once with --no-compiler (every statement and
# expression read from its text), each from a fresh copy of the case's
# drive folder, and requires the same console (stdout), message boxes and
# status (stderr), exit code and saved network log from both.
set(DRIVE_SUFFIX .compiled)
include(${CMAKE_CURRENT_LIST_DIR}/case_arguments.cmake)
set(compiled_netlog ${netlog})
set(compiled_pages ${pages})
execute_process(COMMAND ${RUNNER} ${args} ${program}
  WORKING_DIRECTORY ${working}
  OUTPUT_VARIABLE compiled_out ERROR_VARIABLE compiled_err RESULT_VARIABLE compiled_code)
set(DRIVE_SUFFIX .text)
include(${CMAKE_CURRENT_LIST_DIR}/case_arguments.cmake)
execute_process(COMMAND ${RUNNER} --no-compiler ${args} ${program}
  WORKING_DIRECTORY ${working}
  OUTPUT_VARIABLE text_out ERROR_VARIABLE text_err RESULT_VARIABLE text_code)
set(failed FALSE)
if(NOT compiled_out STREQUAL text_out)
  message("stdout differs.\n--- compiled\n${compiled_out}--- text\n${text_out}---")
  set(failed TRUE)
endif()
if(NOT compiled_err STREQUAL text_err)
  message("stderr differs.\n--- compiled\n${compiled_err}--- text\n${text_err}---")
  set(failed TRUE)
endif()
if(NOT compiled_code STREQUAL text_code)
  message("exit code differs: compiled ${compiled_code}, text ${text_code}")
  set(failed TRUE)
endif()
if(netlog)
  compare_timed_files("network log" compiled ${compiled_netlog} text ${netlog})
endif()
if(pages)
  compare_timed_files("browser pages" compiled ${compiled_pages} text ${pages})
endif()
if(failed)
  message(FATAL_ERROR "case ${name}: the compiled and the text run differ")
endif()
