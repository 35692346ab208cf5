# Writes OUTPUT, a C++ file that holds the bytes of each of FILES (paths
# separated by "|") as an array named by SYMBOLS (the same way, in the same
# order), with its length:
#   cmake -DOUTPUT=out.cpp -DFILES=a.png|b.png -DSYMBOLS=a_png|b_png -P embed_files.cmake
string(REPLACE "|" ";" FILES "${FILES}")
string(REPLACE "|" ";" SYMBOLS "${SYMBOLS}")
set(text "// Made by cmake/embed_files.cmake from the files in resources/; do not edit.\n#include <cstddef>\n\nnamespace tarvelo {\n")
list(LENGTH FILES count)
math(EXPR last "${count} - 1")
foreach(i RANGE ${last})
  list(GET FILES ${i} file)
  list(GET SYMBOLS ${i} symbol)
  file(READ ${file} hex HEX)
  string(LENGTH "${hex}" hex_length)
  math(EXPR size "${hex_length} / 2")
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
  string(REGEX REPLACE "((0x[0-9a-f][0-9a-f],){24})" "\\1\n" bytes "${bytes}")
  string(APPEND text "\nextern const unsigned char ${symbol}[] = {\n${bytes}\n};\nextern const std::size_t ${symbol}_size = ${size};\n")
endforeach()
string(APPEND text "\n}  // namespace tarvelo\n")
file(WRITE ${OUTPUT} "${text}")
