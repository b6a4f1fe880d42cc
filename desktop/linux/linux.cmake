find_package(PkgConfig REQUIRED)
pkg_check_modules(GIO REQUIRED IMPORTED_TARGET gio-2.0)
find_package(X11 REQUIRED)

# The seam, the desktops that keep the colour in GSettings, Xfce, Plasma,
# and the X root for bare window managers; the session bus they may use.
target_sources(velaturo_desktop PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/desktop_linux.cpp
    ${CMAKE_CURRENT_LIST_DIR}/bus_sessione.cpp
    ${CMAKE_CURRENT_LIST_DIR}/connessione_bus.cpp
    ${CMAKE_CURRENT_LIST_DIR}/sfondo_gsettings.cpp
    ${CMAKE_CURRENT_LIST_DIR}/sfondo_xfce.cpp
    ${CMAKE_CURRENT_LIST_DIR}/sfondo_plasma.cpp
    ${CMAKE_CURRENT_LIST_DIR}/sfondo_x11.cpp
    ${CMAKE_CURRENT_LIST_DIR}/file_atomico_linux.cpp
)
target_link_libraries(velaturo_desktop PRIVATE PkgConfig::GIO X11::X11)
