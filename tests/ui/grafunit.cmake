# Pixel tests of the Pareto plot window and its drawing operations, run offscreen, and the tool
# that renders the window with a few tables. Included from this folder's CMakeLists.txt.
ocenium_ui_executable(ui_grafunit_tests ${CMAKE_CURRENT_LIST_DIR}/grafunit_test.cpp)
ocenium_ui_offscreen_test(ui_grafunit_tests ui_grafunit_tests)

# Not a test: renders the plot window with a few tables to PNG files for a look,
# e.g. `QT_QPA_PLATFORM=offscreen ui_grafunit_render docs`.
ocenium_ui_executable(ui_grafunit_render ${CMAKE_CURRENT_LIST_DIR}/grafunit_render.cpp)
