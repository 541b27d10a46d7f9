# Writes the viewer's program bytes as a C++ array for make-sample-rom.
file(READ ${BIN} hex HEX)
string(LENGTH "${hex}" digits)
math(EXPR size "${digits} / 2")
math(EXPR room "${ROOM}")
if(size GREATER room)
  message(FATAL_ERROR "the level viewer is ${size} bytes, its room in the cartridge ${room}")
endif()
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
string(REGEX REPLACE "((0x..,){16})" "\\1\n    " bytes "${bytes}")
file(WRITE ${OUT}.tmp "// Generated from the level viewer's program (tools/viewer) when it is built.\n"
  "constexpr uint32_t viewer_rom_address = ${ADDRESS};\n"
  "constexpr uint32_t viewer_rom_room = ${ROOM};\n"
  "const uint8_t viewer_program[] = {\n    ${bytes}\n};\n")
file(RENAME ${OUT}.tmp ${OUT})
