# Each library target exports only its own folder's headers.
#
# Headers are included with their folder, as in "settings/database.h". A
# target's include directory is a folder of the build tree that holds one link
# named after the target's source folder and pointing at it, so a target sees
# the headers of exactly the layers it links: including another layer's header
# without linking that layer fails to compile.
#
#     velaturo_export_headers(<target> [<folder name>])
#
# Where the system refuses the link (Windows without the right to make
# symbolic links), the target exports the whole source tree instead: the
# build still works there, and the Linux build enforces the layering.

include_guard(GLOBAL)

function(velaturo_export_headers target)
    if(ARGC GREATER 1)
        set(folder ${ARGV1})
    else()
        cmake_path(GET CMAKE_CURRENT_SOURCE_DIR FILENAME folder)
    endif()
    set(root ${CMAKE_BINARY_DIR}/headers/${target})
    file(MAKE_DIRECTORY ${root})
    file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR} ${root}/${folder} SYMBOLIC RESULT esito)
    if(esito STREQUAL "0")
        target_include_directories(${target} PUBLIC ${root})
    else()
        message(STATUS "${target}: no symbolic link (${esito}); exporting the whole source tree")
        target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
    endif()
endfunction()
