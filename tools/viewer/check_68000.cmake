# Fails when the viewer's code holds an instruction or addressing mode that
# the 68000 lacks. Disassembled as 68000 code, such an instruction shows as
# raw data (.short); the 68020's own mnemonics and scaled indexes are
# looked for by name as well.
execute_process(COMMAND ${OBJDUMP} -d -m m68k:68000 ${ELF} OUTPUT_VARIABLE code RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "cannot disassemble ${ELF}")
endif()
string(REGEX MATCHALL "[^\n]*(\\.short|:[248]\\)|mul[su]l|div[su]l|div[su]ll|extbl|\tbf[a-z]+|\tcas|\tchk2|\tcmp2|\trtd|\tpack|\tunpk|\tcallm|\trtm|\tbkpt|\tlinkl|\\*[248]\\)|\tb[a-z][a-z]?l )[^\n]*"
  bad "${code}")
if(bad)
  list(JOIN bad "\n" lines)
  message(FATAL_ERROR "the level viewer holds code the 68000 cannot run:\n${lines}")
endif()
