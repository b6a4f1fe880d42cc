# Installing the program on Windows: velaturo.exe, the Qt libraries and
# plugins it needs (windeployqt, run at install time), and the Firebird client
# library with the files it reads, all in one folder:
#
#     cmake --install <build folder> --prefix C:/Programmi/Velaturo
#
# Include after the velaturo target exists. VELATURO_FIREBIRD_DIR is the
# folder of the 64-bit Firebird client (fbclient.dll, firebird.msg; its
# include/ folder also gives the headers).

include_guard(GLOBAL)

find_file(VELATURO_FBCLIENT_DLL fbclient.dll
    HINTS "${VELATURO_FIREBIRD_DIR}" "${VELATURO_FIREBIRD_DIR}/bin"
    DOC "The Firebird client library installed next to the program")
if(NOT VELATURO_FBCLIENT_DLL)
    message(FATAL_ERROR
        "fbclient.dll was not found. Set VELATURO_FIREBIRD_DIR to the folder of the "
        "Firebird client for 64-bit Windows (the zip kit unpacked, or a Firebird installation "
        "such as C:/Program Files/Firebird/Firebird_3_0), or VELATURO_FBCLIENT_DLL to the file.")
endif()

get_target_property(_velaturo_qmake Qt6::qmake IMPORTED_LOCATION)
get_filename_component(_velaturo_qt_bin "${_velaturo_qmake}" DIRECTORY)
find_program(VELATURO_WINDEPLOYQT windeployqt HINTS "${_velaturo_qt_bin}"
    DOC "Qt's deployment tool, run at install time")
if(NOT VELATURO_WINDEPLOYQT)
    message(FATAL_ERROR
        "windeployqt was not found next to Qt's qmake (${_velaturo_qt_bin}); "
        "set VELATURO_WINDEPLOYQT to it.")
endif()

install(TARGETS velaturo RUNTIME DESTINATION .)

# The client reads its messages from firebird.msg beside it; zlib1.dll gives
# wire compression, the ICU libraries character set conversions, and the
# zip kit ships the Visual C++ runtime the client was built with.
get_filename_component(_velaturo_firebird "${VELATURO_FBCLIENT_DLL}" DIRECTORY)
file(GLOB _velaturo_firebird_files
    "${_velaturo_firebird}/firebird.msg"
    "${_velaturo_firebird}/zlib1.dll"
    "${_velaturo_firebird}/icu*.dll"
    "${_velaturo_firebird}/msvcp*.dll"
    "${_velaturo_firebird}/vcruntime*.dll")
install(FILES "${VELATURO_FBCLIENT_DLL}" ${_velaturo_firebird_files} DESTINATION .)

install(CODE "
    execute_process(
        COMMAND \"${VELATURO_WINDEPLOYQT}\" --no-system-d3d-compiler --no-opengl-sw
                \"\${CMAKE_INSTALL_PREFIX}/velaturo.exe\"
        COMMAND_ERROR_IS_FATAL ANY)
")
