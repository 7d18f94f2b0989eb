# Precompiled headers for the targets whose many files spend most of their compile time parsing
# the same large headers: GoogleTest in the core and command-line tests, Qt Widgets in the
# windows. Each target gets its own (their compile definitions differ), so a header is parsed
# once per target instead of once per file. The window tests are left out: each is one file,
# and precompiling its headers costs as much as compiling it.

set(OCENIUM_PCH_STD <algorithm> <functional> <memory> <string> <string_view> <vector>)
set(OCENIUM_PCH_QT <QApplication> <QDialog> <QLabel> <QLineEdit> <QMainWindow> <QMessageBox>
    <QPushButton> <QString> <QTableView> <QTableWidget> <QTimer> <QWidget>)

if(BUILD_TESTING)
  foreach(target numbers_tests document_tests model_tests analyses_tests teaching_tests
                 cli_tests)
    target_precompile_headers(${target} PRIVATE ${OCENIUM_PCH_STD} <gtest/gtest.h>)
  endforeach()
endif()
if(OCENIUM_BUILD_UI)
  target_precompile_headers(ocenium_ui PRIVATE ${OCENIUM_PCH_STD} ${OCENIUM_PCH_QT})
endif()
