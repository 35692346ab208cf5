# Runs one program case: CASE.bas through tarvelo-run, with a copy of the
# folder CASE.drive (when it exists) as drive A:, the files of CASE.flash
# (when it exists) in the simulated flash, CASE.in as the
# INPUT answers, CASE.events as the user's scripted actions, CASE.type as
# the lines typed into the command box after the run, CASE.settings as the
# settings file the run starts with, CASE.answers as the answers to its
# boxes and requesters and CASE.args as extra
# options when they exist, then compares stdout with CASE.out, stderr with
# CASE.err (when present), the saved network log with CASE.netlog (when
# present; each line's time in ms is compared as "T", since it depends on
# the machine's speed), the Web Browser's pages with CASE.pages (when
# present; each reply's "(N ms)" compared as "(T ms)") and the exit code
# with CASE.code (0 when absent).
# A case with CASE.answers runs in a fresh working folder of its own (the
# PC of its transfers, which the answers' relative paths start from),
# holding a copy of the folder CASE.pc when it exists.
# A case of a CASE.type alone types its lines at the prompt, with no program.
include(${CMAKE_CURRENT_LIST_DIR}/case_arguments.cmake)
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
if(EXISTS ${base}.netlog)
  compare_timed_files("network log" expected ${base}.netlog got ${netlog})
endif()
if(EXISTS ${base}.pages)
  compare_timed_files("browser pages" expected ${base}.pages got ${pages})
endif()
if(NOT code STREQUAL expected_code)
  message("exit code ${code}, expected ${expected_code}\nstderr:\n${err}")
  set(failed TRUE)
endif()
if(failed)
  message(FATAL_ERROR "case ${name} failed")
endif()
