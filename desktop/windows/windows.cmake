target_sources(velaturo_desktop PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/desktop_windows.cpp
    ${CMAKE_CURRENT_LIST_DIR}/sfondo_desktop_windows.cpp
    ${CMAKE_CURRENT_LIST_DIR}/immagine_desktop_windows.cpp
    ${CMAKE_CURRENT_LIST_DIR}/chiave_registro_windows.cpp
    ${CMAKE_CURRENT_LIST_DIR}/sessione_desktop_windows.cpp
)
target_compile_definitions(velaturo_desktop PRIVATE UNICODE _UNICODE WIN32_LEAN_AND_MEAN NOMINMAX)
target_link_libraries(velaturo_desktop PRIVATE velaturo_testo_registro advapi32 user32)
