// The keys with a screen reader: the key forwarder against a registry of the test's own on a
// private D-Bus daemon, which answers when and how the test says (late, out of order, "taken",
// never). The keys reach the line edit in the order typed, each by its own answer, and before
// a shortcut or a click that follows them.

#include <QApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QShortcut>
#include <QTest>
#include <QVBoxLayout>
#include <memory>
#include <vector>

#include "ui/KeyForwarder.h"

using ocenium::ui::KeyForwarder;

namespace {

// What the registry is asked, one call a key press or release, answered by the test.
class FakeRegistry : public QDBusVirtualObject {
 public:
  struct Call {
    QDBusMessage message;
    unsigned type = 0;
    QString text;
    bool isText = false;
  };

  QString introspect(const QString& /*path*/) const override { return {}; }

  bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
    if (message.member() != QLatin1String("NotifyListenersSync")) return false;
    Call call;
    call.message = message;
    const auto device = message.arguments().value(0).value<QDBusArgument>();
    int id = 0, code = 0, modifiers = 0, time = 0;
    device.beginStructure();
    device >> call.type >> id >> code >> modifiers >> time >> call.text >> call.isText;
    device.endStructure();
    calls.push_back(call);
    connection_ = std::make_unique<QDBusConnection>(connection);
    return true;
  }

  void Answer(std::size_t call, bool taken) {
    connection_->send(calls.at(call).message.createReply(QVariant(taken)));
  }

  std::vector<Call> calls;

 private:
  std::unique_ptr<QDBusConnection> connection_;
};

// The forwarder in the application's notify, as the program's own application has it.
class ForwardingApplication : public QApplication {
 public:
  using QApplication::QApplication;
  bool notify(QObject* receiver, QEvent* event) override {
    if (forwarder && forwarder->Take(receiver, event)) return true;
    return QApplication::notify(receiver, event);
  }
  KeyForwarder* forwarder = nullptr;
};

bool readerListens = true;

}  // namespace

class KeyForwarderTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    daemon_.start(QStringLiteral("dbus-daemon"),
                  {QStringLiteral("--session"), QStringLiteral("--nofork"),
                   QStringLiteral("--print-address=1")});
    QVERIFY2(daemon_.waitForReadyRead(10000), "dbus-daemon did not start");
    const QString address = QString::fromLatin1(daemon_.readLine()).trimmed();
    QDBusConnection registry =
        QDBusConnection::connectToBus(address, QStringLiteral("fake-registry"));
    QVERIFY(registry.registerService(QStringLiteral("org.a11y.atspi.Registry")));
    QVERIFY(registry.registerVirtualObject(
        QStringLiteral("/org/a11y/atspi/registry/deviceeventcontroller"), &registry_));
    QVERIFY(QDBusConnection::connectToBus(address, QStringLiteral("test-a11y")).isConnected());
  }

  void cleanupTestCase() {
    QDBusConnection::disconnectFromBus(QStringLiteral("fake-registry"));
    QDBusConnection::disconnectFromBus(QStringLiteral("test-a11y"));
    daemon_.terminate();
    daemon_.waitForFinished();
  }

  void init() {
    registry_.calls.clear();
    readerListens = true;
    window_ = std::make_unique<QWidget>();
    auto* layout = new QVBoxLayout(window_.get());
    first_ = new QLineEdit(window_.get());
    second_ = new QLineEdit(window_.get());
    layout->addWidget(first_);
    layout->addWidget(second_);
    window_->show();
    window_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window_.get()));
    first_->setFocus();
  }

  void cleanup() {
    static_cast<ForwardingApplication*>(qApp)->forwarder = nullptr;
    forwarder_.reset();
    window_.reset();
  }

  // Answers late and out of order, one key taken by the reader: the others arrive in the
  // order typed, only when every earlier one is answered, and the taken key only is missing.
  void keysKeepTheirOrderWhateverOrderTheAnswersCome() {
    Forward(10000);
    QTest::keyClicks(first_, QStringLiteral("abc"));
    QTRY_COMPARE(registry_.calls.size(), std::size_t{6});
    QStringList asked;
    for (const auto& call : registry_.calls)
      asked << QStringLiteral("%1%2").arg(call.type == 0 ? '+' : '-').arg(call.text);
    QCOMPARE(asked.join(' '), QStringLiteral("+a -a +b -b +c -c"));
    QCOMPARE(first_->text(), QString());

    registry_.Answer(4, false);  // c, first of all
    registry_.Answer(5, false);
    registry_.Answer(2, true);  // b: the reader takes it
    registry_.Answer(3, false);
    QTest::qWait(200);
    QCOMPARE(first_->text(), QString());  // all of them wait for a
    registry_.Answer(1, false);           // a's release before its press
    QTest::qWait(100);
    QCOMPARE(first_->text(), QString());
    registry_.Answer(0, false);
    QTRY_COMPARE(first_->text(), QStringLiteral("ac"));
  }

  // The reader never answers a key: after the time limit it arrives, still before the keys
  // typed after it, and an answer that comes later still does not bring it twice.
  void anUnansweredKeyArrivesAfterTheLimitInItsPlace() {
    Forward(1000);
    QTest::keyClicks(first_, QStringLiteral("xy"));
    QTRY_COMPARE(registry_.calls.size(), std::size_t{4});
    registry_.Answer(2, false);
    registry_.Answer(3, false);
    QTest::qWait(200);
    QCOMPARE(first_->text(), QString());
    QTRY_COMPARE(first_->text(), QStringLiteral("xy"));
    registry_.Answer(0, false);
    registry_.Answer(1, false);
    QTest::qWait(200);
    QCOMPARE(first_->text(), QStringLiteral("xy"));
  }

  // The widget a key was typed into is gone when the answer comes: the key goes where the
  // focus is now, and none is lost.
  void aKeyForAClosedWidgetGoesToTheFocus() {
    Forward(10000);
    QTest::keyClicks(first_, QStringLiteral("q"));
    QTRY_COMPARE(registry_.calls.size(), std::size_t{2});
    second_->setFocus();
    delete first_;
    first_ = nullptr;
    registry_.Answer(0, false);
    registry_.Answer(1, false);
    QTRY_COMPARE(second_->text(), QStringLiteral("q"));
  }

  // A shortcut or a click does not overtake the keys typed before it: they arrive first, as
  // the reader had not taken them, and answers that come later change nothing.
  void aShortcutOrAClickComesAfterTheKeysBeforeIt() {
    Forward(10000);
    QString atShortcut;
    QShortcut accept(QKeySequence(QStringLiteral("Ctrl+S")), window_.get());
    connect(&accept, &QShortcut::activated, this, [&] { atShortcut = first_->text(); });
    QTest::keyClicks(first_, QStringLiteral("90"));
    QTest::keyClick(first_, Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(atShortcut, QStringLiteral("90"));
    QTest::keyClicks(first_, QStringLiteral("12"));
    QTest::mouseClick(second_, Qt::LeftButton);
    QCOMPARE(first_->text(), QStringLiteral("9012"));
    // The registry has every call (Control, 9, 0, s's release, 1, 2: press and release each
    // but s), then answers them all, the first as taken.
    QTRY_COMPARE(registry_.calls.size(), std::size_t{11});
    for (std::size_t call = 0; call < registry_.calls.size(); ++call)
      registry_.Answer(call, call == 0);
    QTest::qWait(200);
    QCOMPARE(first_->text(), QStringLiteral("9012"));
    QCOMPARE(second_->text(), QString());
  }

  // Space on a button that opens a modal dialog, and a name typed at once: the name goes into
  // the dialog, where it was meant, not to the window the dialog now blocks.
  void keysAfterOneThatOpensADialogGoIntoIt() {
    Forward(10000);
    auto* save = new QPushButton(QStringLiteral("Сохранить"), window_.get());
    window_->layout()->addWidget(save);
    QDialog dialog(window_.get());
    auto* name = new QLineEdit(&dialog);
    connect(save, &QPushButton::clicked, this, [&] {
      dialog.setWindowModality(Qt::ApplicationModal);
      dialog.show();
      name->setFocus();
    });
    save->setFocus();
    QTest::keyClick(save, Qt::Key_Space);
    QTest::keyClicks(save, QStringLiteral("ab"));
    QTRY_COMPARE(registry_.calls.size(), std::size_t{6});
    for (std::size_t call = 0; call < registry_.calls.size(); ++call) registry_.Answer(call, false);
    QTRY_COMPARE(name->text(), QStringLiteral("ab"));
  }

  // No reader: the keys go straight to the program, nothing is asked. A reader that goes
  // while keys wait: the keys after it wait their turn, asked of nobody.
  void withoutAReaderNothingWaits() {
    Forward(10000);
    readerListens = false;
    QTest::keyClicks(first_, QStringLiteral("z"));
    QCOMPARE(first_->text(), QStringLiteral("z"));
    QCOMPARE(registry_.calls.size(), std::size_t{0});

    readerListens = true;
    QTest::keyClicks(first_, QStringLiteral("1"));
    QTRY_COMPARE(registry_.calls.size(), std::size_t{2});
    readerListens = false;
    QTest::keyClicks(first_, QStringLiteral("2"));
    QCOMPARE(first_->text(), QStringLiteral("z"));
    registry_.Answer(0, false);
    registry_.Answer(1, false);
    QTRY_COMPARE(first_->text(), QStringLiteral("z12"));
    QCOMPARE(registry_.calls.size(), std::size_t{2});
  }

  // The names and modifiers a reader gets, where they are not simply the key's text.
  void eventStringsAndModifiers_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("bits");
    QTest::newRow("digit") << int(Qt::Key_8) << 0 << "8"
                           << "8" << 0;
    QTest::newRow("Cyrillic letter") << int(Qt::Key_unknown) << 0 << "ж"
                                     << "ж" << 0;
    QTest::newRow("Tab") << int(Qt::Key_Tab) << 0 << "\t"
                         << "Tab" << 0;
    QTest::newRow("Shift+Tab") << int(Qt::Key_Backtab) << int(Qt::ShiftModifier) << ""
                               << "ISO_Left_Tab" << 1;
    QTest::newRow("keypad Page Down") << int(Qt::Key_PageDown) << int(Qt::KeypadModifier) << ""
                                      << "KP_Page_Down" << 0;
    QTest::newRow("Ctrl+Alt+O") << int(Qt::Key_O) << int(Qt::ControlModifier | Qt::AltModifier)
                                << "o"
                                << "o" << (4 | 8);
    // A modifier's own press does not count it as held.
    QTest::newRow("Control") << int(Qt::Key_Control) << int(Qt::ControlModifier) << ""
                             << "Control_L" << 0;
    QTest::newRow("Shift") << int(Qt::Key_Shift) << int(Qt::ShiftModifier) << ""
                           << "" << 0;
  }

  void eventStringsAndModifiers() {
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, text);
    QFETCH(QString, name);
    QFETCH(int, bits);
    const QKeyEvent event(QEvent::KeyPress, key, Qt::KeyboardModifiers(modifiers), text);
    QCOMPARE(KeyForwarder::EventString(event), name);
    QCOMPARE(KeyForwarder::Modifiers(event), bits);
  }

 private:
  // The keys from here on go through a forwarder that waits `timeoutMs` for each answer.
  void Forward(int timeoutMs) {
    forwarder_ = std::make_unique<KeyForwarder>(QStringLiteral("test-a11y"), timeoutMs,
                                                [] { return readerListens; });
    static_cast<ForwardingApplication*>(qApp)->forwarder = forwarder_.get();
  }

  QProcess daemon_;
  FakeRegistry registry_;
  std::unique_ptr<QWidget> window_;
  std::unique_ptr<KeyForwarder> forwarder_;
  QLineEdit* first_ = nullptr;
  QLineEdit* second_ = nullptr;
};

int main(int argc, char* argv[]) {
  ForwardingApplication application(argc, argv);
  KeyForwarderTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "key_forwarder_test.moc"
