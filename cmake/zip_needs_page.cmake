# Read by cpack in the MinGW build: the Windows zip is the one download for
# Windows users, so it never goes out without the web page.
if(NOT CPACK_TALVEX_WEB_PAGE_DIR)
  message(FATAL_ERROR "The Windows zip carries the web page: build it (build-web/web) and configure this build with -DTALVEX_WEB_PAGE_DIR=that folder")
endif()
