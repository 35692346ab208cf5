# The built-in display fonts are held in the program: resources/builtin_fonts.hex
# (made by tools/font_data.cpp, see resources/FONTS.md) becomes the array of a
# generated source that a target adds with
#   tarvelo_builtin_fonts(TARGET SOURCE_ROOT)
function(tarvelo_builtin_fonts target root)
  set(data ${root}/resources/builtin_fonts.hex)
  set(source ${CMAKE_BINARY_DIR}/generated/builtin_font_data.cpp)
  add_custom_command(OUTPUT ${source}
    COMMAND ${CMAKE_COMMAND} -DOUTPUT=${source} -DFILES=${data}
            -DSYMBOLS=builtin_font_hex -P ${root}/cmake/embed_files.cmake
    DEPENDS ${data} ${root}/cmake/embed_files.cmake
    COMMENT "Embedding the built-in fonts" VERBATIM)
  target_sources(${target} PRIVATE ${source})
endfunction()
