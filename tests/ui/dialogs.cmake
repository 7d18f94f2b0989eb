# Tests of the secondary windows (the dialogs, the About box, the placeholder windows) and of the
# toolbar pictures, run offscreen. Included from this folder's CMakeLists.txt.
ocenium_ui_executable(ui_dialogs_tests ${CMAKE_CURRENT_LIST_DIR}/dialogs_test.cpp)
ocenium_ui_offscreen_test(ui_dialogs_tests ui_dialogs_tests)
