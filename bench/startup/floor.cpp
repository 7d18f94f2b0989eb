// The toolkit's floor for a window with text: a main window with a menu bar holding one menu and
// a label with one line of Russian text, nothing else. The program's start-up is measured
// against this (see run.sh).

#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  QMainWindow window;
  window.menuBar()->addMenu(QStringLiteral("&Файл"));
  window.setCentralWidget(new QLabel(QStringLiteral("Оценки альтернатив по критериям")));
  window.show();
  return QApplication::exec();
}
