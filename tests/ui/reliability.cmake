# The main window under hostile conditions, run offscreen: saves refused by the system or
# killed half-way, and a long seeded random session checked against a model of the commands.
# Included from this folder's CMakeLists.txt.
ocenium_ui_executable(ui_save_faults_test ${CMAKE_CURRENT_LIST_DIR}/save_faults_test.cpp)
# The program itself is started once, to see which signals it ignores.
target_compile_definitions(ui_save_faults_test PRIVATE OCENIUM_EXE="$<TARGET_FILE:ocenium>")
add_dependencies(ui_save_faults_test ocenium)
ocenium_ui_offscreen_test(ui_save_faults ui_save_faults_test)

# A fixed seed that always runs the same session, and a fresh one each run that explores new
# sequences; a failure prints its seed, and OCENIUM_SESSION_SEED=<seed> replays it.
ocenium_ui_executable(ui_random_session_test ${CMAKE_CURRENT_LIST_DIR}/random_session_test.cpp)
ocenium_ui_offscreen_test(ui_random_session_fixed ui_random_session_test
                          LC_ALL=ru_RU.UTF-8 OCENIUM_SESSION_SEED=20261216)
ocenium_ui_offscreen_test(ui_random_session ui_random_session_test LC_ALL=C.UTF-8)

# Markup in a file's lines, cells and file names shown as plain text, and no file it names read.
ocenium_ui_executable(ui_plain_text_test ${CMAKE_CURRENT_LIST_DIR}/plain_text_test.cpp)
ocenium_ui_offscreen_test(ui_plain_text ui_plain_text_test LC_ALL=C.UTF-8)

# The tests' modal driver answers a dialog again after the program refuses its answer.
ocenium_ui_executable(ui_modal_driver_test ${CMAKE_CURRENT_LIST_DIR}/modal_driver_test.cpp)
ocenium_ui_offscreen_test(ui_modal_driver ui_modal_driver_test LC_ALL=C.UTF-8)

# A short soak: 2,000 seeded random actions through the real windows. It fails on a crash, a
# sanitizer finding in the sanitizer round, or a dialog that waits for ever (the soak names it
# and exits after 60 s without progress). The 10,000-action soak is a benchmark (bench/soak).
ocenium_ui_executable(soak_short ${PROJECT_SOURCE_DIR}/bench/soak/soak.cpp)
ocenium_ui_offscreen_test(soak_2000_actions soak_short LC_ALL=ru_RU.UTF-8)
set_tests_properties(soak_2000_actions PROPERTIES LABELS "soak" TIMEOUT 900)
