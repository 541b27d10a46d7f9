# make demo never deletes the user's work: the demo run with a stand-in build
# keeps a demo-work/ that holds changed or new files (plain Linux, no display).
add_test(NAME demo_keeps_changed_work
  COMMAND sh ${CMAKE_CURRENT_LIST_DIR}/demo_keeps_work_test.sh ${CMAKE_SOURCE_DIR})
