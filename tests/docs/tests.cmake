# Every relative link between the project's documents leads somewhere.
add_test(NAME docs_links COMMAND sh ${CMAKE_SOURCE_DIR}/tests/docs/doc_links.sh ${CMAKE_SOURCE_DIR})
