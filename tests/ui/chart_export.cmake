# Saving and printing the charts: the commands with stand-in charts and a recording printer, run
# offscreen, and one page printed through the real printer on a private print scheduler.
# Included from this folder's CMakeLists.txt.
ocenium_ui_executable(ui_chart_export_tests ${CMAKE_CURRENT_LIST_DIR}/chart_export_test.cpp)
# A scheduler socket that does not exist: the machine has no printer for this test, whatever
# queues it really has.
ocenium_ui_offscreen_test(ui_chart_export_tests ui_chart_export_tests
                          CUPS_SERVER=${CMAKE_CURRENT_BINARY_DIR}/no-scheduler.sock)

# The page through QtChartPrinter on a real print queue: a throwaway CUPS scheduler with a
# cups-pdf queue (scripts/private-cups.sh), checked with pdfinfo and pdftotext.
ocenium_ui_executable(ui_print_charts_demo ${CMAKE_CURRENT_LIST_DIR}/print_charts_demo.cpp)
add_test(NAME ui_print_e2e
         COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/print_e2e.sh ${CMAKE_CURRENT_BINARY_DIR}/print_e2e
                 $<TARGET_FILE:ui_print_charts_demo>)
# Without root or the queue's tools it reports itself skipped (77), with the reason.
set_tests_properties(ui_print_e2e PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" TIMEOUT 300
                     SKIP_RETURN_CODE 77)

# Not a test: renders the save dialog and its overwrite question to PNG files for a look,
# e.g. `QT_QPA_PLATFORM=offscreen ui_chart_export_render docs`.
ocenium_ui_executable(ui_chart_export_render ${CMAKE_CURRENT_LIST_DIR}/chart_export_render.cpp)

# The same page printed from the real charts window, reached through the main window's commands
# as a user reaches it, with the print library loaded on the first print as the program loads it.
ocenium_ui_executable(ui_print_charts_window LOADS_PRINT_LIBRARY
                      ${CMAKE_CURRENT_LIST_DIR}/print_charts_window.cpp)
add_test(NAME ui_print_e2e_window
         COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/print_e2e.sh
                 ${CMAKE_CURRENT_BINARY_DIR}/print_e2e_window $<TARGET_FILE:ui_print_charts_window>)
# Without root there is no private queue to print on: reported as skipped, with the reason.
set_tests_properties(ui_print_e2e_window PROPERTIES
  ENVIRONMENT "QT_QPA_PLATFORM=offscreen;PRINT_E2E_REFUSED=0" TIMEOUT 300 SKIP_RETURN_CODE 77)
