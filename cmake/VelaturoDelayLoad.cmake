# velaturo_delay_load(<target> <library>...): <target> loads each of these
# system DLLs (named as for target_link_libraries: comctl32, comdlg32) on the
# first call into it instead of at its start. The program's start pays no
# load of a DLL that only its window uses: under Wine the common controls
# alone bring in the theme engine and the display driver.
#
# MinGW-w64 only: a delay-import library made with dlltool from every
# function that the toolchain's import library exports, linked ahead of the
# ordinary import library (which stays on the link line, e.g. from a
# library's own dependencies, and no longer resolves anything).
function(velaturo_delay_load target)
    foreach(libreria IN LISTS ARGN)
        find_library(_importazione_${libreria} NAMES ${libreria} NO_CACHE REQUIRED)
        set(_importazione "${_importazione_${libreria}}")
        execute_process(COMMAND "${CMAKE_DLLTOOL}" -I "${_importazione}"
                        OUTPUT_VARIABLE _dll OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
        execute_process(COMMAND "${CMAKE_NM}" "${_importazione}"
                        OUTPUT_VARIABLE _simboli COMMAND_ERROR_IS_FATAL ANY)
        string(REGEX MATCHALL "[0-9a-f]+ T [^\n]+" _funzioni "${_simboli}")
        set(_def "LIBRARY ${_dll}\nEXPORTS\n")
        foreach(_riga IN LISTS _funzioni)
            string(REGEX REPLACE "^[0-9a-f]+ T " "" _nome "${_riga}")
            if(CMAKE_SIZEOF_VOID_P EQUAL 4)
                string(REGEX REPLACE "^_" "" _nome "${_nome}") # the C decoration of 32-bit names
            endif()
            string(APPEND _def "${_nome}\n")
        endforeach()
        set(_file "${CMAKE_CURRENT_BINARY_DIR}/ritardata/${libreria}")
        file(CONFIGURE OUTPUT "${_file}.def" CONTENT "${_def}" @ONLY)
        add_custom_command(
            OUTPUT "${_file}.a"
            COMMAND "${CMAKE_DLLTOOL}" -k -d "${_file}.def" -y "${_file}.a"
            DEPENDS "${_file}.def"
            COMMENT "Delay-import library of ${_dll}"
            VERBATIM)
        add_custom_target(${target}_ritardata_${libreria} DEPENDS "${_file}.a")
        add_dependencies(${target} ${target}_ritardata_${libreria})
        target_link_libraries(${target} PRIVATE "${_file}.a")
    endforeach()
endfunction()
