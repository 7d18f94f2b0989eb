# The tools that render the real windows offscreen to PNG files: for a person's look (docs/) and
# for the user's manual, whose pictures the build makes with them (docs/manual/). Included with
# the tests and with the manual, whichever comes first; they need Qt Test, not GoogleTest.
include_guard(GLOBAL)
find_package(Qt6 REQUIRED COMPONENTS Widgets PrintSupport Test)

function(ocenium_render_tool name source)
  add_executable(${name} ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/${source})
  target_link_libraries(${name} PRIVATE ocenium_ui ocenium_print Qt6::Widgets
                        Qt6::PrintSupport Qt6::Test ocenium_warnings)
endfunction()

# Each takes the folder to write into, e.g. `QT_QPA_PLATFORM=offscreen ui_dialogs_render docs`.
ocenium_render_tool(ui_render_main mainform_render.cpp)  # the main window in three states
ocenium_render_tool(ui_dialogs_render dialogs_render.cpp)  # every dialog, the toolbar pictures
ocenium_render_tool(ui_grafunit_render grafunit_render.cpp)  # the Pareto plot with a few tables
ocenium_render_tool(chart_render chart_render.cpp)  # the charts window, charts in many settings
