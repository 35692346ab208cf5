# The board pictures are held in the program: resources/pico.png and
# webmite.png (drawn by tools/board_pictures.cpp) become the arrays of a
# generated source that a target adds with
#   tarvelo_board_pictures(TARGET SOURCE_ROOT)
function(tarvelo_board_pictures target root)
  set(pictures ${root}/resources/pico.png ${root}/resources/webmite.png)
  set(source ${CMAKE_BINARY_DIR}/generated/board_picture_data.cpp)
  string(REPLACE ";" "|" files "${pictures}")
  add_custom_command(OUTPUT ${source}
    COMMAND ${CMAKE_COMMAND} -DOUTPUT=${source} -DFILES=${files}
            -DSYMBOLS=pico_picture_png|webmite_picture_png -P ${root}/cmake/embed_files.cmake
    DEPENDS ${pictures} ${root}/cmake/embed_files.cmake
    COMMENT "Embedding the board pictures" VERBATIM)
  target_sources(${target} PRIVATE ${source})
endfunction()
