# Pixel tests of the Pareto plot window and its drawing operations, run offscreen. Included from
# this folder's CMakeLists.txt.
ocenium_ui_executable(ui_grafunit_tests ${CMAKE_CURRENT_LIST_DIR}/grafunit_test.cpp)
ocenium_ui_offscreen_test(ui_grafunit_tests ui_grafunit_tests)
