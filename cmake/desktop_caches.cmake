# Brings the MIME and desktop-entry caches of an install prefix up to date,
# so that file managers open .bas files with Tarvelo; skipped where the tools
# are missing and for a staged install (DESTDIR), whose package does it.
# Run by cmake --install (CMAKE_INSTALL_PREFIX) and uninstall.cmake (PREFIX).
if(NOT DEFINED PREFIX)
  set(PREFIX "${CMAKE_INSTALL_PREFIX}")
endif()
if("$ENV{DESTDIR}" STREQUAL "")
  foreach(cache "update-mime-database|share/mime|share/mime/packages"
                "update-desktop-database|share/applications|share/applications")
    string(REPLACE "|" ";" cache "${cache}")
    list(GET cache 0 tool)
    list(GET cache 1 folder)
    list(GET cache 2 needed)
    find_program(tarvelo_cache_tool_${tool} ${tool})
    if(tarvelo_cache_tool_${tool} AND IS_DIRECTORY "${PREFIX}/${needed}")
      execute_process(COMMAND ${tarvelo_cache_tool_${tool}} "${PREFIX}/${folder}" RESULT_VARIABLE failed)
      if(failed)
        message(WARNING "${tool} ${PREFIX}/${folder} failed")
      endif()
    endif()
  endforeach()
endif()
