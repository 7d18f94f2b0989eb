# Tests of the bar chart component and of the charts window, run offscreen. Included from this
# folder's CMakeLists.txt.
find_package(Qt6 REQUIRED COMPONENTS Widgets Test)

# Not a test: renders the charts window and its charts in many settings to PNG files for a look,
# e.g. `QT_QPA_PLATFORM=offscreen chart_render docs/charts`.
add_executable(chart_render ${CMAKE_CURRENT_LIST_DIR}/chart_render.cpp)
target_link_libraries(chart_render PRIVATE ocenium_ui ocenium_core Qt6::Widgets ocenium_warnings)
