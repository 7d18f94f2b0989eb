// The toolkit's floor for a window with text: a main window with a menu bar holding one menu and
// a label with one line of Russian text, nothing else. The program's start-up is measured
// against this (see run.sh).
//
//   startup_floor [WIDTHxHEIGHT]
//
// With a size, the window's inside is made that large (the main window's is 691 x 580), so that
// the floor pays for as many pixels of window buffer as the program does.

#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QString>

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  QMainWindow window;
  window.menuBar()->addMenu(QStringLiteral("&Файл"));
  window.setCentralWidget(new QLabel(QStringLiteral("Оценки альтернатив по критериям")));
  if (argc > 1) {
    const QStringList size = QString::fromLocal8Bit(argv[1]).split(QLatin1Char('x'));
    if (size.size() == 2) window.resize(size[0].toInt(), size[1].toInt());
  }
  window.show();
  return QApplication::exec();
}
