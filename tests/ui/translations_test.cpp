// Qt's own Russian texts arrive before anything can show or speak them, and not at start-up.

#include "ui/Translations.h"

#include <QAccessible>
#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QLibraryInfo>
#include <QMainWindow>
#include <QPushButton>
#include <QTest>
#include <functional>

namespace {

// Looked up anew on each call, so the result tells which translators are installed at that moment:
// "Cancel" with none, "Отмена" with Qt's Russian ones.
QString Cancel() { return QCoreApplication::translate("QPlatformTheme", "Cancel"); }

}  // namespace

class TranslationsTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    // A skip here skips every test of the class. Without this file the comparison with "Отмена"
    // could not pass.
    if (!QFile::exists(QLibraryInfo::path(QLibraryInfo::TranslationsPath) +
                       QStringLiteral("/qtbase_ru.qm"))) {
      QSKIP("Qt's Russian translations are not installed here");
    }
  }

  void notAtStartUpNorForTheMainWindow() {
    const ocenium::ui::QtTranslations translations;
    QMainWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Delivers what showing the window has queued, so that an installation set off by it is caught
    // by the checks below.
    QCoreApplication::processEvents();
    QVERIFY(!translations.Installed());
    QCOMPARE(Cancel(), QStringLiteral("Cancel"));
  }

  void beforeWhatCanShowThem_data() {
    QTest::addColumn<std::function<void(QMainWindow&)>>("trigger");
    QTest::newRow("key") << std::function<void(QMainWindow&)>(
        [](QMainWindow& window) { QTest::keyClick(&window, Qt::Key_F10); });
    QTest::newRow("mouse button") << std::function<void(QMainWindow&)>(
        [](QMainWindow& window) { QTest::mouseClick(&window, Qt::LeftButton); });
    QTest::newRow("another window") << std::function<void(QMainWindow&)>([](QMainWindow& window) {
      auto* box = new QDialog(&window);
      box->setAttribute(Qt::WA_DeleteOnClose);
      box->show();
      box->close();
    });
    // The active state belongs to the whole process, so it is switched off again. The test looks
    // only afterwards: the translations must outlast the reader.
    QTest::newRow("screen reader") << std::function<void(QMainWindow&)>([](QMainWindow&) {
      QAccessible::setActive(true);
      QAccessible::setActive(false);
    });
  }
  void beforeWhatCanShowThem() {
    QFETCH(std::function<void(QMainWindow&)>, trigger);
    QMainWindow window;
    window.setCentralWidget(new QPushButton(QStringLiteral("Кнопка")));
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    {
      // Made once the window is up, so that only the trigger stands between the English and the
      // Russian lookup. The inner block destroys it before the last check.
      const ocenium::ui::QtTranslations translations;
      QCOMPARE(Cancel(), QStringLiteral("Cancel"));
      trigger(window);
      QVERIFY(translations.Installed());
      QCOMPARE(Cancel(), QStringLiteral("Отмена"));
    }
    // Gone with their owner.
    QCOMPARE(Cancel(), QStringLiteral("Cancel"));
  }
};

QTEST_MAIN(TranslationsTest)
#include "translations_test.moc"
