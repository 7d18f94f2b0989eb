# The main window under hostile conditions, run offscreen: saves refused by the system or
# killed half-way, and a long seeded random session checked against a model of the commands.
# Included from this folder's CMakeLists.txt.
find_package(Qt6 REQUIRED COMPONENTS Widgets Test)

foreach(name save_faults_test random_session_test)
  add_executable(ui_${name} ${CMAKE_CURRENT_LIST_DIR}/${name}.cpp)
  set_target_properties(ui_${name} PROPERTIES AUTOMOC ON)
  target_link_libraries(ui_${name} PRIVATE ocenium_ui ocenium_core Qt6::Widgets Qt6::Test
                        ocenium_warnings)
endforeach()

add_test(NAME ui_save_faults COMMAND ui_save_faults_test)
set_tests_properties(ui_save_faults PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")

# A fixed seed that always runs the same session, and a fresh one each run that explores new
# sequences; a failure prints its seed, and OCENIUM_SESSION_SEED=<seed> replays it.
add_test(NAME ui_random_session_fixed COMMAND ui_random_session_test)
set_tests_properties(ui_random_session_fixed PROPERTIES
  ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LC_ALL=ru_RU.UTF-8;OCENIUM_SESSION_SEED=20261216")
add_test(NAME ui_random_session COMMAND ui_random_session_test)
set_tests_properties(ui_random_session PROPERTIES
  ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LC_ALL=C.UTF-8")
