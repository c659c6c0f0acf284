# What `cmake --install` puts where, and the packages cpack makes of it: on
# Linux a .deb and a .tar.gz of the same tree, in the MinGW build one zip for
# Windows users.
include(GNUInstallDirs)
set(CPACK_PACKAGE_VENDOR "TALVEX project")
set(CPACK_PACKAGE_CONTACT "TALVEX maintainers <maintainers@users.noreply.c-seed-31c7ab70.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")

if(WIN32)
  # One folder to unzip: both tools side by side, the web page, and README and
  # LICENSE as text with Windows line ends.
  install(TARGETS talvex talvex-bank RUNTIME DESTINATION .)
  foreach(text README.md LICENSE)
    file(READ ${PROJECT_SOURCE_DIR}/${text} content)
    string(REPLACE "\r\n" "\n" content "${content}")
    string(REPLACE "\n" "\r\n" content "${content}")
    get_filename_component(name ${text} NAME_WE)
    file(WRITE ${PROJECT_BINARY_DIR}/${name}.txt "${content}")
    install(FILES ${PROJECT_BINARY_DIR}/${name}.txt DESTINATION .)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${text})
  endforeach()
  # The page is built by the WebAssembly build, which this one cannot do.
  set(TALVEX_WEB_PAGE_DIR "" CACHE PATH "The built web page (build-web/web) for the Windows zip")
  if(TALVEX_WEB_PAGE_DIR)
    foreach(page index.html talvex.js)
      if(NOT EXISTS ${TALVEX_WEB_PAGE_DIR}/${page})
        message(FATAL_ERROR "TALVEX_WEB_PAGE_DIR: ${TALVEX_WEB_PAGE_DIR} has no ${page}; build the page first")
      endif()
    endforeach()
    install(DIRECTORY ${TALVEX_WEB_PAGE_DIR}/ DESTINATION web)
  endif()
  # The zip holds the very executables that were tested (a release build
  # links them stripped already).
  set(CPACK_GENERATOR ZIP)
  # Read by cpack, which refuses to make the zip without the page.
  set(CPACK_TALVEX_WEB_PAGE_DIR "${TALVEX_WEB_PAGE_DIR}")
  set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_SOURCE_DIR}/cmake/zip_needs_page.cmake)
else()
  install(TARGETS talvex talvex-bank RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  install(FILES README.md DESTINATION ${CMAKE_INSTALL_DOCDIR})

  # The licence in Debian's machine-readable form, its text taken from LICENSE.
  file(READ LICENSE talvex_license)
  string(REGEX MATCH "Copyright \\(c\\) ([^\n]*)\n" talvex_copyright "${talvex_license}")
  set(talvex_copyright "${CMAKE_MATCH_1}")
  string(REGEX REPLACE "^.*Copyright \\(c\\) [^\n]*\n\n" "" talvex_license "${talvex_license}")
  string(STRIP "${talvex_license}" talvex_license)
  string(REPLACE "\n\n" "\n.\n" talvex_license "${talvex_license}")
  string(REPLACE "\n" "\n " talvex_license " ${talvex_license}")
  configure_file(packaging/copyright.in copyright @ONLY)
  install(FILES ${PROJECT_BINARY_DIR}/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})

  # The man pages and the changelog go compressed, as Debian wants them; -n
  # leaves the name and time out, so that each build gives the same bytes.
  file(STRINGS packaging/changelog changelog_head LIMIT_COUNT 1)
  if(NOT changelog_head MATCHES "^talvex \\(${PROJECT_VERSION}\\) ")
    message(FATAL_ERROR "packaging/changelog: its first entry is not for version ${PROJECT_VERSION}")
  endif()
  configure_file(packaging/changelog changelog COPYONLY)
  configure_file(man/talvex.1.in talvex.1 @ONLY)
  configure_file(man/talvex-bank.1.in talvex-bank.1 @ONLY)
  set(compressed)
  foreach(text talvex.1 talvex-bank.1 changelog)
    add_custom_command(OUTPUT ${text}.gz
      COMMAND gzip -9 -n -k -f ${text}
      DEPENDS ${PROJECT_BINARY_DIR}/${text}
      WORKING_DIRECTORY ${PROJECT_BINARY_DIR}
      VERBATIM)
    list(APPEND compressed ${PROJECT_BINARY_DIR}/${text}.gz)
  endforeach()
  add_custom_target(talvex_compressed_docs ALL DEPENDS ${compressed})
  install(FILES ${PROJECT_BINARY_DIR}/talvex.1.gz ${PROJECT_BINARY_DIR}/talvex-bank.1.gz
    DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  install(FILES ${PROJECT_BINARY_DIR}/changelog.gz DESTINATION ${CMAKE_INSTALL_DOCDIR})

  # cpack makes talvex_<version>_<arch>.deb and talvex-<version>-Linux.tar.gz.
  set(CPACK_GENERATOR "DEB;TGZ")
  set(CPACK_STRIP_FILES ON)
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_SECTION sound)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  # CPack starts each line after the first with the space that Debian's form wants.
  set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Converts two Yamaha FB-01 voice bank bulk dumps (banks 0 and 1) into the\nFB-01 patch file (PATCH.002) that games for the SCI interpreter load.\ntalvex-bank shows what dumps and patches hold, relabels archive dumps and\ntakes the banks back out of a patch.")
endif()
include(CPack)
