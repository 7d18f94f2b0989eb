# Tests of the bar chart component and of the charts window, run offscreen. Included from this
# folder's CMakeLists.txt.
find_package(Qt6 REQUIRED COMPONENTS Widgets Test)

# Not a test: renders the charts window and its charts in many settings to PNG files for a look,
# e.g. `QT_QPA_PLATFORM=offscreen chart_render docs/charts`.
add_executable(chart_render ${CMAKE_CURRENT_LIST_DIR}/chart_render.cpp)
target_link_libraries(chart_render PRIVATE ocenium_ui ocenium_core Qt6::Widgets ocenium_warnings)
# Also run with the tests, so the gallery keeps drawing every setting without a failure.
add_test(NAME chart_render_gallery
         COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen
                 sh -c "mkdir -p chart-gallery && $<TARGET_FILE:chart_render> chart-gallery")

add_executable(chart_tests ${CMAKE_CURRENT_LIST_DIR}/chart_test.cpp)
set_target_properties(chart_tests PROPERTIES AUTOMOC ON)
target_link_libraries(chart_tests PRIVATE ocenium_ui Qt6::Widgets Qt6::Test ocenium_warnings)
add_test(NAME chart_tests COMMAND chart_tests)
set_tests_properties(chart_tests PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")

# The charts window, once under a locale whose decimal separator is a comma and once under one
# with a point: the method chart's marks follow the user's locale.
add_executable(graphform_tests ${CMAKE_CURRENT_LIST_DIR}/graphform_test.cpp)
set_target_properties(graphform_tests PROPERTIES AUTOMOC ON)
target_link_libraries(graphform_tests PRIVATE ocenium_ui ocenium_core Qt6::Widgets Qt6::Test
                      ocenium_warnings)
add_test(NAME graphform_tests COMMAND graphform_tests)
set_tests_properties(graphform_tests PROPERTIES
  ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LC_ALL=ru_RU.UTF-8;LANG=ru_RU.UTF-8")
add_test(NAME graphform_tests_point COMMAND graphform_tests)
set_tests_properties(graphform_tests_point PROPERTIES
  ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LC_ALL=C.UTF-8;LANG=C.UTF-8")
