# Tests of the secondary windows (the dialogs, the About box, the placeholder windows) and of the
# toolbar pictures, run offscreen. Included from this folder's CMakeLists.txt.
find_package(Qt6 REQUIRED COMPONENTS Widgets Test)

add_executable(ui_dialogs_tests ${CMAKE_CURRENT_LIST_DIR}/dialogs_test.cpp)
set_target_properties(ui_dialogs_tests PROPERTIES AUTOMOC ON)
target_link_libraries(ui_dialogs_tests PRIVATE ocenium_ui ocenium_core Qt6::Widgets Qt6::Test
                      ocenium_warnings)
add_test(NAME ui_dialogs_tests COMMAND ui_dialogs_tests)
set_tests_properties(ui_dialogs_tests PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")

# Not a test: renders every dialog and the toolbar pictures to PNG files for a look,
# e.g. `QT_QPA_PLATFORM=offscreen ui_dialogs_render docs`.
add_executable(ui_dialogs_render ${CMAKE_CURRENT_LIST_DIR}/dialogs_render.cpp)
target_link_libraries(ui_dialogs_render PRIVATE ocenium_ui ocenium_core Qt6::Widgets
                      ocenium_warnings)
