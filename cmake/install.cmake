# Where the programs find the commands folder, and what cmake --install puts
# where. The programs look for commands/ beside themselves, then for
# ../share/tarvelo/commands, so the build copies commands/ beside each built
# program and an install keeps bin/ and share/ side by side (fixed names, so
# a moved prefix still works).

file(GLOB tarvelo_command_files CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/commands/*)

# The file names are on the command line, so adding or removing a command
# file makes a fresh copy too, not only changing one.
set(tarvelo_commands_stamp ${CMAKE_BINARY_DIR}/generated/commands.stamp)
set(tarvelo_commands_copy_steps)
foreach(program tarvelo tarvelo-run)
  set(copy $<TARGET_FILE_DIR:${program}>/commands)
  list(APPEND tarvelo_commands_copy_steps
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${copy}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${copy}
    COMMAND ${CMAKE_COMMAND} -E copy ${tarvelo_command_files} ${copy})
endforeach()
add_custom_command(OUTPUT ${tarvelo_commands_stamp}
  ${tarvelo_commands_copy_steps}
  COMMAND ${CMAKE_COMMAND} -E touch ${tarvelo_commands_stamp}
  DEPENDS ${tarvelo_command_files}
  COMMENT "Copying commands/ beside the programs" VERBATIM)
add_custom_target(tarvelo_commands_folder ALL DEPENDS ${tarvelo_commands_stamp})
add_dependencies(tarvelo tarvelo_commands_folder)
add_dependencies(tarvelo-run tarvelo_commands_folder)

# app-icon resources/ draws the committed icons again.
add_executable(app-icon tools/app_icon.cpp)
target_link_libraries(app-icon PRIVATE Qt6::Gui)
set_target_properties(app-icon PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tools)

install(TARGETS tarvelo tarvelo-run RUNTIME DESTINATION bin)
install(FILES ${tarvelo_command_files} DESTINATION share/tarvelo/commands)
install(FILES ${CMAKE_SOURCE_DIR}/resources/tarvelo.desktop DESTINATION share/applications)
install(FILES ${CMAKE_SOURCE_DIR}/resources/tarvelo-mime.xml DESTINATION share/mime/packages RENAME tarvelo.xml)
foreach(size 48 128 256)
  install(FILES ${CMAKE_SOURCE_DIR}/resources/tarvelo-${size}.png
          DESTINATION share/icons/hicolor/${size}x${size}/apps RENAME tarvelo.png)
endforeach()
install(FILES ${CMAKE_SOURCE_DIR}/README.md DESTINATION share/doc/tarvelo)

# The desktop's MIME and desktop-entry caches of the prefix learn of .bas
# files.
install(SCRIPT ${CMAKE_SOURCE_DIR}/cmake/desktop_caches.cmake)

# cmake -P cmake/uninstall.cmake (PREFIX=/usr/local) removes an install
# again; this target does it for the configured prefix.
add_custom_target(uninstall
  COMMAND ${CMAKE_COMMAND} -DPREFIX=${CMAKE_INSTALL_PREFIX} -P ${CMAKE_SOURCE_DIR}/cmake/uninstall.cmake
  VERBATIM)
