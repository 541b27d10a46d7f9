# make deb: the three programs, their man pages, tessrin's desktop entry and
# the suite's data folder, packed by CPack as zorvan-tools_VERSION_amd64.deb.
include(GNUInstallDirs)
install(TARGETS romsmith tessrin tessrin-render RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# tessrin and tessrin-render look here for tessrin.dat and the themes before
# the map's folder (program_data_folder); the package leaves it empty, since
# those files come from the user's own cartridge.
install(DIRECTORY DESTINATION ${CMAKE_INSTALL_DATADIR}/zorvan-tools)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/tessrin.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)

# The man pages, with the version filled in and compressed as Debian has them.
find_program(ZT_GZIP gzip)
set(man_pages)
foreach(program romsmith tessrin tessrin-render)
  set(page ${CMAKE_BINARY_DIR}/man/${program}.1)
  configure_file(${CMAKE_CURRENT_LIST_DIR}/man/${program}.1.in ${page} @ONLY)
  add_custom_command(OUTPUT ${page}.gz
    COMMAND ${ZT_GZIP} -9 -n -c ${page} > ${page}.gz
    DEPENDS ${page}
    COMMENT "Compressing the man page of ${program}")
  list(APPEND man_pages ${page}.gz)
endforeach()
add_custom_target(man-pages ALL DEPENDS ${man_pages})
install(FILES ${man_pages} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME zorvan-tools)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Zorvan tools maintainers <maintainers@users.noreply.c-seed-b8758ff9.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "level editing tools for the Mega Drive game Zorvan")
# The package's long description, under the summary line.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "romsmith converts the levels of a copy of the cartridge image into map,
theme and resource files and imports edited maps back; tessrin edits the
maps (Allegro 4, X11) and plays them in an emulator; tessrin-render draws a
whole map as a PNG picture.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The libraries' packages (Allegro 4, libpng, the C++ runtime) from the
# programs themselves; the emulator F5 starts is only suggested.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_SUGGESTS blastem)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
include(CPack)
