# Writes a C++ source that holds the bytes of INPUT as NAME_data / NAME_size, declared in HEADER
# (by default the face: pisica_font, font_data.h).
# Run at build time: cmake -DINPUT=face.ttf -DOUTPUT=font_data.cpp [-DNAME=... -DHEADER=...] -P embed.cmake
if(NOT NAME)
  set(NAME pisica_font)
  set(HEADER font_data.h)
endif()
file(READ "${INPUT}" hex HEX)
string(LENGTH "${hex}" digits)
math(EXPR size "${digits} / 2")
# Sixteen bytes a line keeps the file readable and the compiler quick.
string(REGEX REPLACE "([0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f])" "\\1\n" hex "${hex}")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," hex "${hex}")
get_filename_component(name "${INPUT}" NAME)
file(WRITE "${OUTPUT}" "// Generated from ${name} at build time; do not edit.\n#include \"${HEADER}\"\n\nconst unsigned char ${NAME}_data[] = {\n${hex}};\nconst unsigned long ${NAME}_size = ${size}UL;\n")
