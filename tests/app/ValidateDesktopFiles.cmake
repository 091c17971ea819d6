# The desktop entry and the metainfo as the desktop's own tools check them: any error they
# report fails, including the desktop-file-validate errors it still exits 0 on, and so does its
# hint of more than one main category, which puts the program in the menus more than once.
# Usage: cmake -DDESKTOP_FILE=... -DMETAINFO_FILE=... -P ValidateDesktopFiles.cmake
find_program(DESKTOP_FILE_VALIDATE desktop-file-validate)
find_program(APPSTREAMCLI appstreamcli)
if(NOT DESKTOP_FILE_VALIDATE OR NOT APPSTREAMCLI)
  message(FATAL_ERROR "desktop-file-validate and appstreamcli are needed (scripts/install-deps.sh installs them)")
endif()

execute_process(COMMAND ${DESKTOP_FILE_VALIDATE} ${DESKTOP_FILE}
  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT result EQUAL 0 OR output MATCHES "error:" OR output MATCHES "hint:[^\n]*main category")
  message(FATAL_ERROR "desktop-file-validate ${DESKTOP_FILE}:\n${output}")
endif()

execute_process(COMMAND ${APPSTREAMCLI} validate --no-net ${METAINFO_FILE}
  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "appstreamcli validate ${METAINFO_FILE}:\n${output}")
endif()
