# Tests of the bar chart component and of the charts window, run offscreen. Included from this
# folder's CMakeLists.txt.

# The charts gallery (chart_render, render_tools.cmake) also runs with the tests, so it keeps
# drawing every setting without a failure.
add_test(NAME chart_render_gallery
         COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen
                 sh -c "mkdir -p chart-gallery && $<TARGET_FILE:chart_render> chart-gallery")

ocenium_ui_executable(chart_tests ${CMAKE_CURRENT_LIST_DIR}/chart_test.cpp)
ocenium_ui_offscreen_test(chart_tests chart_tests)

# The charts window, once under a locale whose decimal separator is a comma and once under one
# with a point: the method chart's marks follow the user's locale.
ocenium_ui_executable(graphform_tests ${CMAKE_CURRENT_LIST_DIR}/graphform_test.cpp)
ocenium_ui_offscreen_test(graphform_tests graphform_tests LC_ALL=ru_RU.UTF-8 LANG=ru_RU.UTF-8)
ocenium_ui_offscreen_test(graphform_tests_point graphform_tests LC_ALL=C.UTF-8 LANG=C.UTF-8)

# Not a test: the charts of a 5 x 4 table in 2D, 3D and three turned views, whole and zoomed, on
# one sheet (`QT_QPA_PLATFORM=offscreen chart_sheet docs/charts-5x4-after.png`).
ocenium_ui_executable(chart_sheet ${CMAKE_CURRENT_LIST_DIR}/chart_sheet.cpp)
