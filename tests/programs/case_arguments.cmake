# The command line of one program case, shared by run_case.cmake and
# differential_case.cmake: sets `args` (the options, a fresh copy of the
# case's drive folder included) and `program` (the .bas, or empty for a
# case of typed lines alone) from CASE, and `base` to CASE without its
# extension. Included again before every run of the case, so each run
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
set(program)
if(EXISTS ${base}.bas)
  set(program ${base}.bas)
endif()
