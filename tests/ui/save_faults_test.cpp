// Save through the real window when the system says no: a read-only file system, a full one, a
// file-size limit, and saves killed with SIGKILL at random moments. Whatever happens the file
// that was there keeps its content, no temporary file stays behind, and a refused save ends in
// the default error report.
//
// The file systems are small tmpfs mounts in a private mount namespace (entered before Qt
// starts any thread); where the machine allows no namespace those cases are skipped and the
// file-size limit stands in for the full disk. Cases that could kill the program run the real
// window in a child process: this executable started again with --child.

#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <unistd.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/document/file_io.h"
#include "core/model/estimates_file.h"
#include "tests/ui/modal_driver.h"
#include "ui/Startup.h"

namespace {

using ocenium::ui::testing::ModalDriver;

// --- The private mount namespace -------------------------------------------------------------

struct Namespace {
  bool entered = false;
  QString why;  ///< why there is none
} gNamespace;

// This executable, for the child runs, read before the namespace is entered: inside a chroot,
// /proc/self/exe (which Qt reads for applicationFilePath) names it afterwards by its path
// outside the chroot, where the child could not be started.
QString gExecutable;

bool WriteProcFile(const char* path, const std::string& text) {
  const int fd = ::open(path, O_WRONLY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool ok = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
  ::close(fd);
  return ok;
}

// A namespace of our own, so that our mounts are seen by nobody else and vanish with the
// process. Root needs only a mount namespace; anybody else also a user namespace, in which
// they are root. unshare() refuses a process with threads, hence before QApplication.
void EnterPrivateMountNamespace() {
  const uid_t uid = ::geteuid();
  const gid_t gid = ::getegid();
  bool inUserNamespace = false;
  if (uid != 0 || ::unshare(CLONE_NEWNS) != 0) {
    if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) {
      gNamespace.why = QStringLiteral("no private mount namespace: %1").arg(strerror(errno));
      return;
    }
    inUserNamespace = true;
  }
  if (inUserNamespace &&
      (!WriteProcFile("/proc/self/setgroups", "deny") ||
       !WriteProcFile("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1") ||
       !WriteProcFile("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1"))) {
    gNamespace.why = QStringLiteral("cannot map the user into its namespace");
    return;
  }
  // Without this, mounts below a shared mount would propagate back to the machine.
  if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
    gNamespace.why = QStringLiteral("cannot make the mounts private: %1").arg(strerror(errno));
    return;
  }
  gNamespace.entered = true;
}

/// A tmpfs of `kilobytes` mounted on `dir` for the lifetime of the object.
class TmpfsMount {
 public:
  TmpfsMount(const QString& dir, int kilobytes) : dir_(dir.toStdString()) {
    const std::string options = "size=" + std::to_string(kilobytes) + "k,mode=0755";
    mounted_ = ::mount("tmpfs", dir_.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, options.c_str()) == 0;
    if (!mounted_) error_ = strerror(errno);
  }
  ~TmpfsMount() {
    if (mounted_) ::umount2(dir_.c_str(), MNT_DETACH);
  }
  TmpfsMount(const TmpfsMount&) = delete;
  TmpfsMount& operator=(const TmpfsMount&) = delete;

  bool Mounted() const { return mounted_; }
  const char* Error() const { return error_.c_str(); }
  bool MakeReadOnly() {
    return ::mount(nullptr, dir_.c_str(), nullptr, MS_REMOUNT | MS_RDONLY | MS_NOSUID | MS_NODEV,
                   nullptr) == 0 ||
           ::mount(nullptr, dir_.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) == 0;
  }

 private:
  std::string dir_;
  bool mounted_ = false;
  std::string error_;
};

// --- Files -----------------------------------------------------------------------------------

QByteArray ReadAll(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  return file.readAll();
}

bool WriteAll(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

/// A plain-text estimates file of n alternatives and m criteria; `width` pads every cell with
/// leading zeros, so a large table is also a large file.
QByteArray TableText(int n, int m, int seed, int width = 1) {
  QByteArray text = QByteArray::number(n) + '\n' + QByteArray::number(m) + '\n';
  for (int c = 0; c < n * m; ++c)
    text += QByteArray::number((c * 37 + seed) % 101).rightJustified(width, '0') + '\n';
  return text;
}

/// Everything in `dir` but the files named in `expected`: what a save left behind.
QStringList Strays(const QString& dir, const QStringList& expected) {
  QStringList strays;
  const auto entries =
      QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
  for (const QString& name : entries) {
    if (!expected.contains(name)) strays.push_back(name);
  }
  return strays;
}

// --- The real window -------------------------------------------------------------------------

/// The program's windows with every modal answered: file dialogs get the next queued path,
/// the overwrite question Yes, every box OK.
class Program {
 public:
  Program() {
    windows_.Form1->show();
    answers_.onDialog = [this](QDialog* dialog) {
      if (paths_.isEmpty()) {
        dialog->reject();
        return;
      }
      ModalDriver::ChooseFile(dialog, paths_.takeFirst());
    };
  }

  void Open(const QString& path) {
    paths_.push_back(path);
    Trigger("N35");
  }
  void Save(const QString& path) {
    paths_.push_back(path);
    Trigger("N34");
  }
  /// Opens the charts window and saves with each of the choices in turn, to `path`.
  void SaveCharts(const QString& path, const QList<int>& choices) {
    answers_.onDialog = [this, path, choices](QDialog* dialog) {
      auto* charts = qobject_cast<TGraphForm*>(dialog);
      if (charts == nullptr) {
        ModalDriver::ChooseFile(dialog, paths_.isEmpty() ? path : paths_.takeFirst());
        return;
      }
      auto* group = ocenium::ui::testing::Child<TRadioGroup>(charts, "RadioGroup1");
      for (const int choice : choices) {
        group->SetItemIndex(choice);
        ocenium::ui::testing::Child<QAbstractButton>(charts, "BitBtn2")->click();
      }
      dialog->reject();
    };
    Trigger("N36");
    answers_.onDialog = [this](QDialog* dialog) {
      if (paths_.isEmpty()) {
        dialog->reject();
        return;
      }
      ModalDriver::ChooseFile(dialog, paths_.takeFirst());
    };
  }
  QList<ModalDriver::Box>& Boxes() { return answers_.boxes; }
  const ocenium::AnalysisState& State() { return windows_.Form1->State(); }

 private:
  void Trigger(const char* name) {
    auto* action = windows_.Form1->findChild<QAction*>(QString::fromLatin1(name));
    if (action == nullptr) qFatal("no action %s", name);
    action->trigger();
  }

  ocenium::ui::TWindows windows_;
  ModalDriver answers_;
  QStringList paths_;
};

// --- Child processes -------------------------------------------------------------------------
//
//   --child save FROM TO           opens FROM, saves it to TO, prints the boxes shown
//   --child limited FROM TO BYTES  the same under a file-size limit of BYTES
//   --child loop A B TO            prints "ready" after the first save, then saves A and B to TO
//                                  in turn until killed
//   --child charts FROM TO BYTES   as the program starts (SIGXFSZ ignored), opens FROM, sets a
//                                  file-size limit of BYTES, saves the charts with each choice
//                                  and then the table to TO
//   --child killed-charts FROM TO STEP TEMPORARY
//                                  opens FROM and saves Chart1 to TO, killed by SIGKILL at the
//                                  save's step STEP (-1: never), its temporary "unnamed" where
//                                  the file system allows or "named" as where it does not

void PrintBoxes(Program& program) {
  for (const auto& box : program.Boxes()) {
    std::printf("box %d %s\n", static_cast<int>(box.icon), box.text.toUtf8().constData());
  }
  std::fflush(stdout);
}

ocenium::testing::WriteStep gKillAt{};
void KillAtStep(ocenium::testing::WriteStep step) {
  if (step == gKillAt) ::raise(SIGKILL);
}

int RunChild(int argc, char** argv) {
  // What the program's start-up does first, before any thread.
  if (argc > 2 && std::strcmp(argv[2], "charts") == 0) ocenium::IgnoreFileSizeLimitSignal();
  QApplication application(argc, argv);
  const QStringList args = application.arguments().mid(2);
  Program program;
  if (args.size() == 3 && args[0] == QLatin1String("save")) {
    program.Open(args[1]);
    program.Save(args[2]);
    PrintBoxes(program);
    return 0;
  }
  if (args.size() == 4 && args[0] == QLatin1String("limited")) {
    program.Open(args[1]);
    const rlim_t bytes = args[3].toULongLong();
    const rlimit limit{bytes, bytes};
    if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) return 3;
    program.Save(args[2]);
    PrintBoxes(program);
    return 0;
  }
  if (args.size() == 4 && args[0] == QLatin1String("charts")) {
    program.Open(args[1]);
    const rlim_t bytes = args[3].toULongLong();
    const rlimit limit{bytes, bytes};
    if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) return 3;
    program.SaveCharts(args[2], {0, 1, 2});
    program.Save(args[2]);
    PrintBoxes(program);
    return 0;
  }
  if (args.size() == 5 && args[0] == QLatin1String("killed-charts")) {
    program.Open(args[1]);
    const int step = args[3].toInt();
    gKillAt = static_cast<ocenium::testing::WriteStep>(step);
    ocenium::testing::SetWriteHooks(
        {args[4] == QLatin1String("named"), step >= 0 ? KillAtStep : nullptr});
    program.SaveCharts(args[2], {0});
    PrintBoxes(program);
    return 0;
  }
  if (args.size() == 4 && args[0] == QLatin1String("loop")) {
    for (int round = 0;; ++round) {
      program.Open(args[1 + round % 2]);
      program.Save(args[3]);
      if (!program.Boxes().isEmpty()) {
        PrintBoxes(program);
        return 1;  // a save that should have worked did not
      }
      if (round == 0) {
        std::printf("ready\n");
        std::fflush(stdout);
      }
    }
  }
  std::fprintf(stderr, "unknown child mode\n");
  return 2;
}

struct ChildResult {
  bool finished = false;
  QProcess::ExitStatus status = QProcess::CrashExit;
  int exitCode = -1;
  QString out;
  QString err;
};

ChildResult RunChildProcess(const QStringList& args) {
  QProcess child;
  child.start(gExecutable, QStringList{"--child"} + args);
  ChildResult result;
  if (!child.waitForStarted(60000)) {
    result.err = QStringLiteral("cannot start %1: %2").arg(gExecutable, child.errorString());
    return result;
  }
  result.finished = child.waitForFinished(60000);
  if (!result.finished) child.kill(), child.waitForFinished();
  result.status = child.exitStatus();
  result.exitCode = child.exitCode();
  result.out = QString::fromUtf8(child.readAllStandardOutput());
  result.err = QString::fromUtf8(child.readAllStandardError());
  return result;
}

const QString kErrorIcon = QString::number(static_cast<int>(QMessageBox::Critical));

}  // namespace

class SaveFaultsTest : public QObject {
  Q_OBJECT

 private slots:
  void readOnlyFileSystem();
  void fullFileSystem();
  void fileSizeLimit();
  void chartsUnderFileSizeLimit();
  void programIgnoresFileSizeSignal();
  void killedMidway();
  void chartSaveKilledBetweenSteps_data();
  void chartSaveKilledBetweenSteps();
};

void SaveFaultsTest::readOnlyFileSystem() {
  if (!gNamespace.entered) QSKIP(qPrintable(gNamespace.why));
  QTemporaryDir dir;
  QVERIFY(dir.isValid());
  const QString source = dir.filePath("source.ocm");
  QVERIFY(WriteAll(source, TableText(3, 2, 1)));
  const QString mountPoint = dir.filePath("ro");
  QVERIFY(QDir().mkdir(mountPoint));
  TmpfsMount mount(mountPoint, 64);
  QVERIFY2(mount.Mounted(), mount.Error());
  const QString target = mountPoint + "/table.ocm";
  const QByteArray old = TableText(2, 2, 5);
  QVERIFY(WriteAll(target, old));
  QVERIFY(mount.MakeReadOnly());

  Program program;
  program.Open(source);
  QVERIFY(program.Boxes().isEmpty());
  const ocenium::AnalysisState before = program.State();
  // Over the existing file, and as a new file beside it.
  for (const QString& path : {target, mountPoint + "/new.ocm"}) {
    program.Boxes().clear();
    program.Save(path);
    QCOMPARE(program.Boxes().size(), 1);
    QCOMPARE(program.Boxes()[0].icon, QMessageBox::Critical);
    QCOMPARE(program.Boxes()[0].caption, QCoreApplication::applicationName());
    QCOMPARE(program.Boxes()[0].text, "Cannot create file " + path + ".");
  }
  QVERIFY(program.State() == before);
  QCOMPARE(ReadAll(target), old);
  QCOMPARE(Strays(mountPoint, {"table.ocm"}), QStringList());
}

void SaveFaultsTest::fullFileSystem() {
  if (!gNamespace.entered) QSKIP(qPrintable(gNamespace.why));
  QTemporaryDir dir;
  QVERIFY(dir.isValid());
  const QString small = dir.filePath("small.ocm");
  const QString large = dir.filePath("large.ocm");
  QVERIFY(WriteAll(small, TableText(3, 2, 1)));
  QVERIFY(WriteAll(large, TableText(20, 20, 2, 200)));
  const QString mountPoint = dir.filePath("full");
  QVERIFY(QDir().mkdir(mountPoint));
  TmpfsMount mount(mountPoint, 64);
  QVERIFY2(mount.Mounted(), mount.Error());
  const QString target = mountPoint + "/table.ocm";

  Program program;
  program.Open(small);
  program.Save(target);
  QVERIFY(program.Boxes().isEmpty());
  const QByteArray old = ReadAll(target);
  QVERIFY(!old.isEmpty());

  // The large table needs more than the 64 KB the disk has, even before it fills up.
  program.Open(large);
  QVERIFY(program.Boxes().isEmpty());
  const ocenium::AnalysisState before = program.State();
  program.Save(target);
  QCOMPARE(program.Boxes().size(), 1);
  QCOMPARE(program.Boxes()[0].icon, QMessageBox::Critical);
  QCOMPARE(program.Boxes()[0].text, "Cannot create file " + target + ".");
  QCOMPARE(ReadAll(target), old);
  QCOMPARE(Strays(mountPoint, {"table.ocm"}), QStringList());
  QVERIFY(program.State() == before);

  // Then with the disk full to the last byte: even the small table does not fit.
  {
    QFile filler(mountPoint + "/filler");
    QVERIFY(filler.open(QIODevice::WriteOnly));
    const QByteArray block(4096, 'x');
    while (filler.write(block) == block.size() && filler.flush()) {
    }
  }
  program.Boxes().clear();
  program.Open(small);
  program.Save(target);
  QCOMPARE(program.Boxes().size(), 1);
  QCOMPARE(program.Boxes()[0].text, "Cannot create file " + target + ".");
  QCOMPARE(ReadAll(target), old);
  QCOMPARE(Strays(mountPoint, {"table.ocm", "filler"}), QStringList());
  QVERIFY(program.State().EstimatesAccepted);
}

void SaveFaultsTest::fileSizeLimit() {
  // A limit below the new file's size: the write fails instead of the program being killed
  // by SIGXFSZ, and the old file stays.
  QTemporaryDir dir;
  QVERIFY(dir.isValid());
  const QString large = dir.filePath("large.ocm");
  QVERIFY(WriteAll(large, TableText(20, 20, 2, 200)));
  const QString target = dir.filePath("table.ocm");
  const QByteArray old = TableText(2, 2, 5);
  QVERIFY(WriteAll(target, old));

  const ChildResult child = RunChildProcess({"limited", large, target, "4096"});
  QVERIFY2(child.finished && child.status == QProcess::NormalExit && child.exitCode == 0,
           qPrintable("the saving program died: " + child.err));
  QCOMPARE(child.out, QStringLiteral("box %1 Cannot create file %2.\n").arg(kErrorIcon, target));
  QCOMPARE(ReadAll(target), old);
  QCOMPARE(Strays(dir.path(), {"table.ocm", "large.ocm"}), QStringList());
}

void SaveFaultsTest::chartsUnderFileSizeLimit() {
  // Every chart bitmap is larger than the limit: each of the three choices is reported, the
  // program lives on, and then the table's save is reported the same way.
  QTemporaryDir dir;
  QVERIFY(dir.isValid());
  const QString source = dir.filePath("source.ocm");
  QVERIFY(WriteAll(source, TableText(20, 20, 2, 200)));
  const QString target = dir.filePath("charts.bmp");

  const ChildResult child = RunChildProcess({"charts", source, target, "4096"});
  QVERIFY2(child.finished && child.status == QProcess::NormalExit && child.exitCode == 0,
           qPrintable("the saving program died: " + child.err));
  const QString box = QStringLiteral("box %1 Cannot create file %2.\n").arg(kErrorIcon, target);
  QCOMPARE(child.out, box.repeated(4));
  QCOMPARE(Strays(dir.path(), {"source.ocm"}), QStringList());
}

void SaveFaultsTest::programIgnoresFileSizeSignal() {
  // The program itself, as a student starts it: SIGXFSZ is ignored from start-up on, for every
  // write of the run (SigIgn in /proc lists the ignored signals as a hexadecimal mask).
  QProcess program;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert("QT_QPA_PLATFORM", "offscreen");
  program.setProcessEnvironment(environment);
  program.start(QStringLiteral(OCENIUM_EXE), {});
  QVERIFY(program.waitForStarted());
  // Read until the signal shows as ignored, or for two seconds: start-up sets it first thing.
  const quint64 bit = quint64{1} << (SIGXFSZ - 1);
  QByteArray ignored;
  for (int attempt = 0; attempt < 100 && !(ignored.toULongLong(nullptr, 16) & bit); ++attempt) {
    QTest::qWait(20);
    QFile status(QStringLiteral("/proc/%1/status").arg(program.processId()));
    if (!status.open(QIODevice::ReadOnly)) break;
    for (const QByteArray& line : status.readAll().split('\n')) {
      if (line.startsWith("SigIgn:")) ignored = line.mid(7).trimmed();
    }
  }
  program.kill();
  program.waitForFinished();
  QVERIFY2(ignored.toULongLong(nullptr, 16) & bit, ignored.constData());
}

void SaveFaultsTest::killedMidway() {
  QTemporaryDir dir;
  QVERIFY(dir.isValid());
  const QString a = dir.filePath("a.ocm");
  const QString b = dir.filePath("b.ocm");
  QVERIFY(WriteAll(a, TableText(20, 20, 3, 12)));
  QVERIFY(WriteAll(b, TableText(19, 18, 4, 9)));
  const QStringList sources = {"a.ocm", "b.ocm"};
  const QString target = dir.filePath("table.ocm");

  // What complete saves of a and b look like, written by the program itself.
  QList<QByteArray> complete;
  for (const QString& source : {a, b}) {
    const ChildResult child = RunChildProcess({"save", source, target});
    QVERIFY2(child.finished && child.exitCode == 0 && child.out.isEmpty(),
             qPrintable(child.out + child.err));
    complete.push_back(ReadAll(target));
  }
  QVERIFY(complete[0] != complete[1]);

  // Kill the saving program at random moments. After each kill the file is one of the two
  // complete versions; a temporary that had to be named may stay, but the next save removes it.
  const quint32 seed = QRandomGenerator::global()->generate();
  qInfo("seed %u", seed);
  QRandomGenerator random(seed);
  int strayRounds = 0;
  constexpr int kRounds = 12;
  for (int round = 0; round < kRounds; ++round) {
    QProcess child;
    child.start(gExecutable, {"--child", "loop", a, b, target});
    QVERIFY(child.waitForStarted());
    while (!child.canReadLine() && child.state() == QProcess::Running) child.waitForReadyRead(100);
    QCOMPARE(child.readLine(), QByteArray("ready\n"));
    QTest::qSleep(static_cast<int>(random.bounded(40u)));
    ::kill(static_cast<pid_t>(child.processId()), SIGKILL);
    QVERIFY(child.waitForFinished());
    QCOMPARE(child.exitStatus(), QProcess::CrashExit);
    const QByteArray now = ReadAll(target);
    QVERIFY2(now == complete[0] || now == complete[1],
             qPrintable(QStringLiteral("round %1: the file holds %2 bytes of neither version")
                            .arg(round)
                            .arg(now.size())));
    if (!Strays(dir.path(), sources + QStringList{"table.ocm"}).isEmpty()) ++strayRounds;
  }
  qInfo("%d of %d kills left a temporary for the next save", strayRounds, kRounds);

  // A last save that runs to the end cleans up whatever a killed one left.
  const ChildResult last = RunChildProcess({"save", a, target});
  QVERIFY2(last.finished && last.exitCode == 0 && last.out.isEmpty(), qPrintable(last.err));
  QCOMPARE(ReadAll(target), complete[0]);
  QCOMPARE(Strays(dir.path(), sources + QStringList{"table.ocm"}), QStringList());
}

void SaveFaultsTest::chartSaveKilledBetweenSteps_data() {
  using ocenium::testing::WriteStep;
  QTest::addColumn<QString>("temporary");
  QTest::addColumn<int>("step");
  QTest::addColumn<bool>("leavesHiddenTemporary");
  QTest::newRow("unnamed, killed once created")
      << "unnamed" << int(WriteStep::kTemporaryCreated) << false;
  QTest::newRow("unnamed, killed once written")
      << "unnamed" << int(WriteStep::kTemporaryWritten) << false;
  QTest::newRow("unnamed, killed once named")
      << "unnamed" << int(WriteStep::kTemporaryNamed) << true;
  QTest::newRow("named, killed once created")
      << "named" << int(WriteStep::kTemporaryCreated) << true;
  QTest::newRow("named, killed once written")
      << "named" << int(WriteStep::kTemporaryWritten) << true;
  QTest::newRow("named, killed once renamed") << "named" << int(WriteStep::kRenamed) << false;
}

void SaveFaultsTest::chartSaveKilledBetweenSteps() {
  // The charts' bitmap saved through the real window, killed between two steps of its save:
  // the old picture stays whole, nothing a user sees is left, and a hidden temporary the save
  // left goes with the next save (#36: a complete, visible c.bmp.XXXXXX stayed for good).
  QFETCH(QString, temporary);
  QFETCH(int, step);
  QFETCH(bool, leavesHiddenTemporary);
  QTemporaryDir dir;
  QVERIFY(dir.isValid());
  const int probe = ::open(QFile::encodeName(dir.path()).constData(), O_TMPFILE | O_WRONLY, 0600);
  if (probe >= 0) ::close(probe);
  if (temporary == QLatin1String("unnamed") && probe < 0)
    QSKIP("the temporary folder's file system has no unnamed temporary files");
  const QString source = dir.filePath("source.ocm");
  QVERIFY(WriteAll(source, TableText(3, 4, 5)));
  const QString target = dir.filePath("c.bmp");
  const QByteArray old("the old picture");
  QVERIFY(WriteAll(target, old));

  const ChildResult killed =
      RunChildProcess({"killed-charts", source, target, QString::number(step), temporary});
  QVERIFY2(killed.finished && killed.status == QProcess::CrashExit,
           qPrintable("the save was not killed: " + killed.out + killed.err));
  const bool replaced = step == int(ocenium::testing::WriteStep::kRenamed);
  QVERIFY((ReadAll(target) == old) != replaced);
  const QStringList left = Strays(dir.path(), {"source.ocm", "c.bmp"});
  QCOMPARE(left.size(), leavesHiddenTemporary ? 1 : 0);
  for (const QString& name : left) QVERIFY2(name.startsWith(".c.bmp.ocenium-"), qPrintable(name));

  const ChildResult next = RunChildProcess({"killed-charts", source, target, "-1", temporary});
  QVERIFY2(next.finished && next.exitCode == 0 && next.out.isEmpty(),
           qPrintable(next.out + next.err));
  QVERIFY(ReadAll(target).startsWith("BM"));
  QCOMPARE(Strays(dir.path(), {"source.ocm", "c.bmp"}), QStringList());
}

int main(int argc, char** argv) {
  if (argc > 1 && std::strcmp(argv[1], "--child") == 0) return RunChild(argc, argv);
  gExecutable = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
  EnterPrivateMountNamespace();
  QApplication application(argc, argv);
  SaveFaultsTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "save_faults_test.moc"
