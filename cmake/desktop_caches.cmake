# Brings the MIME and desktop-entry caches of an install prefix up to date,
# so that file managers open .bas files with Tarvelo; skipped where the tools
# are missing and for a staged install (DESTDIR), whose package does it.
# Run by cmake --install (CMAKE_INSTALL_PREFIX) and uninstall.cmake (PREFIX).
if(NOT DEFINED PREFIX)
  set(PREFIX "${CMAKE_INSTALL_PREFIX}")
endif()
if("$ENV{DESTDIR}" STREQUAL "")
  find_program(tarvelo_update_mime update-mime-database)
  if(tarvelo_update_mime AND IS_DIRECTORY "${PREFIX}/share/mime/packages")
    execute_process(COMMAND ${tarvelo_update_mime} "${PREFIX}/share/mime" RESULT_VARIABLE failed)
    if(failed)
      message(WARNING "update-mime-database ${PREFIX}/share/mime failed")
    endif()
  endif()
  find_program(tarvelo_update_desktop update-desktop-database)
  if(tarvelo_update_desktop AND IS_DIRECTORY "${PREFIX}/share/applications")
    execute_process(COMMAND ${tarvelo_update_desktop} "${PREFIX}/share/applications" RESULT_VARIABLE failed)
    if(failed)
      message(WARNING "update-desktop-database ${PREFIX}/share/applications failed")
    endif()
  endif()
endif()
