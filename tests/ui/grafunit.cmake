# Pixel tests of the Pareto plot window and its drawing operations, run offscreen, and the tool
# that renders the window with a few tables. Included from this folder's CMakeLists.txt.
find_package(Qt6 REQUIRED COMPONENTS Widgets Test)

add_executable(ui_grafunit_tests ${CMAKE_CURRENT_LIST_DIR}/grafunit_test.cpp)
set_target_properties(ui_grafunit_tests PROPERTIES AUTOMOC ON)
target_link_libraries(ui_grafunit_tests PRIVATE ocenium_ui ocenium_core Qt6::Widgets Qt6::Test
                      ocenium_warnings)
add_test(NAME ui_grafunit_tests COMMAND ui_grafunit_tests)
set_tests_properties(ui_grafunit_tests PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")

# Not a test: renders the plot window with a few tables to PNG files for a look,
# e.g. `QT_QPA_PLATFORM=offscreen ui_grafunit_render docs`.
add_executable(ui_grafunit_render ${CMAKE_CURRENT_LIST_DIR}/grafunit_render.cpp)
target_link_libraries(ui_grafunit_render PRIVATE ocenium_ui ocenium_core Qt6::Widgets
                      ocenium_warnings)
