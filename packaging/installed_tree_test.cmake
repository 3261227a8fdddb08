# Installs the build into a scratch folder through DESTDIR and checks the installation: every
# part in its place, no window library (nor libchafa, loaded when needed) linked into the
# program, the installed sample issue opened from an empty folder, the window module found
# where it was installed, and nothing written into the installed tree.
file(REMOVE_RECURSE ${WORK})
set(ROOT ${WORK}/dest/usr)
set(ENV{DESTDIR} ${WORK}/dest)
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD} --prefix /usr
                RESULT_VARIABLE status OUTPUT_QUIET)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${status}")
endif()
unset(ENV{DESTDIR})

set(expected ${BINDIR}/vx11 ${BINDIR}/vx11pack ${DATADIR}/vx11/issue/VX11.DAT
    ${MANDIR}/man1/vx11.1.gz ${MANDIR}/man1/vx11pack.1.gz
    ${MANDIR}/man5/vx11-script.5.gz ${DATADIR}/doc/vx11/copyright)
if(WINDOW)
  list(APPEND expected ${LIBDIR}/vx11/vx11-sdl.so ${DATADIR}/applications/${APP_ID}.desktop
       ${DATADIR}/metainfo/${APP_ID}.metainfo.xml)
  foreach(size 16 22 24 32 48 64 128 256)
    list(APPEND expected ${DATADIR}/icons/hicolor/${size}x${size}/apps/${APP_ID}.png)
  endforeach()
endif()
foreach(file IN LISTS expected)
  if(NOT EXISTS ${ROOT}/${file})
    message(FATAL_ERROR "not installed: ${file}")
  endif()
endforeach()

execute_process(COMMAND ldd ${ROOT}/${BINDIR}/vx11 OUTPUT_VARIABLE libraries)
if(libraries MATCHES "(SDL|libX|wayland|asound|pulse|xcb)[^\n]*")
  message(FATAL_ERROR "the program links a window library: ${CMAKE_MATCH_0}")
endif()
if(libraries MATCHES "(chafa|glib)[^\n]*")
  message(FATAL_ERROR "the program loads libchafa at every start: ${CMAKE_MATCH_0}")
endif()

file(GLOB_RECURSE installed_before LIST_DIRECTORIES true ${ROOT}/*)
file(MAKE_DIRECTORY ${WORK}/empty)
file(WRITE ${WORK}/script.txt "text ${WORK}/menu.txt\n")
execute_process(COMMAND ${ROOT}/${BINDIR}/vx11 --frontend=headless --script=${WORK}/script.txt
                        s n 1
                WORKING_DIRECTORY ${WORK}/empty RESULT_VARIABLE status ERROR_VARIABLE err)
file(READ ${WORK}/menu.txt menu)
if(NOT menu MATCHES "LOGOUT")
  message(FATAL_ERROR "the installed sample issue did not open (status ${status}):\n${menu}${err}")
endif()

if(WINDOW)
  # (SDL leaves what its D-Bus connection allocated behind, which a sanitizer build reports.)
  execute_process(COMMAND ${CMAKE_COMMAND} -E env DISPLAY=:97 SDL_VIDEODRIVER=dummy
                          ASAN_OPTIONS=detect_leaks=0
                          ${ROOT}/${BINDIR}/vx11 --frontend=sdl
                  WORKING_DIRECTORY ${WORK}/empty RESULT_VARIABLE status ERROR_VARIABLE err)
  if(NOT status EQUAL 2 OR NOT err MATCHES "^vx11: no window can be shown: ")
    message(FATAL_ERROR "the installed window module was not loaded (status ${status}): ${err}")
  endif()
endif()

file(GLOB_RECURSE installed_after LIST_DIRECTORIES true ${ROOT}/*)
if(NOT installed_before STREQUAL installed_after)
  message(FATAL_ERROR "the run wrote into the installed tree")
endif()
file(REMOVE_RECURSE ${WORK})
