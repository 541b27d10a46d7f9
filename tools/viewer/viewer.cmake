# The sample cartridge's level viewer: a Mega Drive program in C and 68000
# assembly, built with Debian's cross compiler for the plain 68000 (the
# compiler's default, the 68020, has instructions the console's CPU lacks).
# make-sample-rom embeds the program (viewer_program.inc) and puts it at
# ZT_VIEWER_ROM_ADDRESS, in room of the cartridge that nothing else uses.
find_program(ZT_M68K_GCC m68k-linux-gnu-gcc)
find_program(ZT_M68K_OBJCOPY m68k-linux-gnu-objcopy)
find_program(ZT_M68K_OBJDUMP m68k-linux-gnu-objdump)
if(NOT EXISTS "${ZT_M68K_GCC}" OR NOT EXISTS "${ZT_M68K_OBJCOPY}" OR NOT EXISTS "${ZT_M68K_OBJDUMP}")
  message(FATAL_ERROR "m68k-linux-gnu-gcc (with its objcopy and objdump) not found: the sample cartridge's "
    "level viewer is built with it. Install the Debian package gcc-m68k-linux-gnu (scripts/install-deps does).")
endif()

set(ZT_VIEWER_ROM_ADDRESS 0x20000)
set(ZT_VIEWER_ROM_SIZE 0x4000)
set(viewer_dir ${CMAKE_CURRENT_LIST_DIR})
set(viewer_out ${CMAKE_CURRENT_BINARY_DIR}/viewer)
file(MAKE_DIRECTORY ${viewer_out})
configure_file(${viewer_dir}/viewer.ld.in ${viewer_out}/viewer.ld @ONLY)

# No libgcc: its helpers are built for the 68020, so a 32-bit multiply or
# divide that needs one fails to link instead of faulting on the console.
add_custom_command(OUTPUT ${viewer_out}/viewer.elf
  COMMAND ${ZT_M68K_GCC} -m68000 -nostdlib -ffreestanding -fno-pic -O2
    -fno-tree-loop-distribute-patterns --param=min-pagesize=0
    -Wall -Wextra -Wconversion -Wno-sign-conversion -Werror
    -Wl,--build-id=none -T ${viewer_out}/viewer.ld
    ${viewer_dir}/start.S ${viewer_dir}/viewer.c -o ${viewer_out}/viewer.elf
  DEPENDS ${viewer_dir}/start.S ${viewer_dir}/viewer.c ${viewer_out}/viewer.ld
  COMMENT "Building the level viewer for the 68000"
  VERBATIM)

add_custom_command(OUTPUT ${viewer_out}/viewer_program.inc
  COMMAND ${CMAKE_COMMAND} -DOBJDUMP=${ZT_M68K_OBJDUMP} -DELF=${viewer_out}/viewer.elf
    -P ${viewer_dir}/check_68000.cmake
  COMMAND ${ZT_M68K_OBJCOPY} -O binary ${viewer_out}/viewer.elf ${viewer_out}/viewer.bin
  COMMAND ${CMAKE_COMMAND} -DBIN=${viewer_out}/viewer.bin -DOUT=${viewer_out}/viewer_program.inc
    -DADDRESS=${ZT_VIEWER_ROM_ADDRESS} -DROOM=${ZT_VIEWER_ROM_SIZE} -P ${viewer_dir}/embed.cmake
  DEPENDS ${viewer_out}/viewer.elf ${viewer_dir}/check_68000.cmake ${viewer_dir}/embed.cmake
  COMMENT "Checking the level viewer for 68020 instructions and embedding it"
  VERBATIM)

# Whatever compiles the sample builder's sources (make-sample-rom, the
# benchmarks) includes the program from here and depends on this target.
add_custom_target(sample-viewer DEPENDS ${viewer_out}/viewer_program.inc)
set(ZT_VIEWER_INCLUDE_DIR ${viewer_out} CACHE INTERNAL "Where viewer_program.inc is generated")
