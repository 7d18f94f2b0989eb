// One run of the real ocenium-cli executable: arguments, locale, streams and exit status
// as a teacher's shell would see them.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <spawn.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "tests/cli/cli_process.h"

namespace {

using ocenium::test::ArgvOf;
using ocenium::test::ReadAll;
using ocenium::test::RunCli;

TEST(CliExecutable, RunsUnderTheCLocaleWithAGoodAndAMissingFile) {
  // Joined as paths: GCC 12 gives a false -Warray-bounds for a literal appended to a string here.
  const std::string good = (std::filesystem::path(OCENIUM_CLI_FIXTURES) / "example.ocm").string();
  const std::string missing =
      (std::filesystem::path(OCENIUM_CLI_FIXTURES) / "no_such_file.ocm").string();
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("ocenium-cli-test-" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);

  // The C locale's decimal point is '.', so the weights are written with a point and the
  // scores come out with one.
  const ocenium::test::CliRun run = RunCli(
      {"--weights", "0.25;0.75", "--method", "weighted-sum", "--method", "lex", good, missing},
      dir);
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, "==> " + good +
                         " <==\n"
                         "Альт.2 -> Альт.3 -> Альт.1\n"
                         "Взвешанная сумма: Альт.1(75) -> Альт.3(70) -> Альт.2(52.5)\n");
  EXPECT_EQ(run.err, missing + ": Cannot open file " + missing + "\n");
  std::filesystem::remove_all(dir);
}

// "-" reads the pipe to its end, however the writer paces its data.
TEST(CliExecutable, DashReadsAPipe) {
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("ocenium-cli-pipe-" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  const std::string outPath = (dir / "out").string();
  int pipeFds[2];
  ASSERT_EQ(pipe(pipeFds), 0);
  // Should the tool end early, a write fails instead of killing the test.
  signal(SIGPIPE, SIG_IGN);

  std::vector<std::string> args = {OCENIUM_CLI_EXE, "--method", "gambler", "-"};
  std::vector<char*> argv = ArgvOf(args);
  std::string localeVar = "LC_ALL=C";
  char* envp[] = {localeVar.data(), nullptr};
  posix_spawn_file_actions_t actions;
  ASSERT_EQ(posix_spawn_file_actions_init(&actions), 0);
  posix_spawn_file_actions_adddup2(&actions, pipeFds[0], STDIN_FILENO);
  posix_spawn_file_actions_addclose(&actions, pipeFds[1]);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outPath.c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0600);
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp);
  posix_spawn_file_actions_destroy(&actions);
  close(pipeFds[0]);
  ASSERT_EQ(spawned, 0) << OCENIUM_CLI_EXE;
  // Written in two parts: the reader must wait for the second rather than stop at the first.
  const std::string first = "3\n2\n60\n80\n";
  const std::string second = "90\n40\n70\n70\n";
  EXPECT_EQ(write(pipeFds[1], first.data(), first.size()), static_cast<ssize_t>(first.size()));
  usleep(50'000);
  EXPECT_EQ(write(pipeFds[1], second.data(), second.size()), static_cast<ssize_t>(second.size()));
  close(pipeFds[1]);
  int waitStatus = 0;
  ASSERT_EQ(waitpid(pid, &waitStatus, 0), pid);
  ASSERT_TRUE(WIFEXITED(waitStatus));
  EXPECT_EQ(WEXITSTATUS(waitStatus), 0);
  EXPECT_EQ(ReadAll(outPath), "Азартный игрок: Альт.2(90) -> Альт.1(80) -> Альт.3(70)\n");
  std::filesystem::remove_all(dir);
}

// ---------------------------------------------------------------------------------------------
// A report that cannot be written is an error, never a silent success.

struct Outcome {
  int waitStatus = 0;
  std::string err;
};

constexpr int kCannotPrepare = 125;  // the child could not set up what the case needs

// Runs ocenium-cli under LC_ALL=C in a child that `prepare` sets up (its standard output, a
// limit, a mount); `prepare` returns an empty string, or why it could not, which ends the child
// with kCannotPrepare and the reason on stderr.
Outcome RunPrepared(std::vector<std::string> args, const std::function<std::string()>& prepare) {
  const std::filesystem::path errPath =
      std::filesystem::temp_directory_path() / ("ocenium-cli-err-" + std::to_string(getpid()));
  args.insert(args.begin(), OCENIUM_CLI_EXE);
  std::vector<char*> argv = ArgvOf(args);
  std::string localeVar = "LC_ALL=C";
  char* envp[] = {localeVar.data(), nullptr};
  const pid_t pid = fork();
  if (pid == 0) {
    const int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    const int in = open("/dev/null", O_RDONLY | O_CLOEXEC);
    if (err < 0 || in < 0 || dup2(err, STDERR_FILENO) < 0 || dup2(in, STDIN_FILENO) < 0) _exit(126);
    const std::string why = prepare();
    if (!why.empty()) {
      const ssize_t ignored = write(STDERR_FILENO, why.data(), why.size());
      static_cast<void>(ignored);
      _exit(kCannotPrepare);
    }
    execve(argv[0], argv.data(), envp);
    _exit(127);
  }
  Outcome outcome;
  EXPECT_GT(pid, 0);
  if (pid > 0) {
    EXPECT_EQ(waitpid(pid, &outcome.waitStatus, 0), pid);
  }
  outcome.err = ReadAll(errPath);
  std::filesystem::remove(errPath);
  return outcome;
}

std::string OnStandardOutput(const char* path, int flags) {
  const int fd = open(path, flags, 0600);
  if (fd < 0 || dup2(fd, STDOUT_FILENO) < 0) return std::string("cannot open ") + path;
  close(fd);
  return {};
}

const std::string kExample = (std::filesystem::path(OCENIUM_CLI_FIXTURES) / "example.ocm").string();

TEST(CliExecutable, FullDeviceIsAnErrorForEveryKindOfReport) {
  const std::vector<std::vector<std::string>> runs = {
      {kExample}, {"--json", kExample}, {kExample, kExample}, {"--help"}, {"--version"}};
  for (const auto& args : runs) {
    SCOPED_TRACE(args.front());
    const Outcome outcome =
        RunPrepared(args, [] { return OnStandardOutput("/dev/full", O_WRONLY); });
    ASSERT_TRUE(WIFEXITED(outcome.waitStatus));
    EXPECT_EQ(WEXITSTATUS(outcome.waitStatus), 3);
    EXPECT_EQ(outcome.err, "ocenium-cli: cannot write the report: No space left on device\n");
  }
}

TEST(CliExecutable, FileSizeLimitIsAnErrorNotASignal) {
  const std::filesystem::path out =
      std::filesystem::temp_directory_path() / ("ocenium-cli-limit-" + std::to_string(getpid()));
  // Twenty copies of the report are more than the 100 bytes the limit lets through.
  std::vector<std::string> args(20, kExample);
  const Outcome outcome = RunPrepared(args, [&out] {
    std::string why = OnStandardOutput(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC);
    const rlimit limit{100, 100};
    if (why.empty() && setrlimit(RLIMIT_FSIZE, &limit) != 0) why = "no setrlimit";
    return why;
  });
  ASSERT_TRUE(WIFEXITED(outcome.waitStatus)) << "ended by signal " << WTERMSIG(outcome.waitStatus);
  EXPECT_EQ(WEXITSTATUS(outcome.waitStatus), 3);
  EXPECT_EQ(outcome.err, "ocenium-cli: cannot write the report: File too large\n");
  EXPECT_LE(std::filesystem::file_size(out), 100u);
  std::filesystem::remove(out);
}

// A small tmpfs, filled to the last byte, in a mount namespace of the child's own: root needs
// only the mount namespace, anybody else a user namespace too.
std::string OnFullTmpfs(const std::filesystem::path& mountPoint) {
  const uid_t uid = geteuid();
  const gid_t gid = getegid();
  if (uid != 0 || unshare(CLONE_NEWNS) != 0) {
    if (unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0)
      return std::string("no private mount namespace: ") + std::strerror(errno);
    const auto put = [](const char* file, const std::string& text) {
      const int fd = open(file, O_WRONLY);
      const bool ok =
          fd >= 0 && write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
      if (fd >= 0) close(fd);
      return ok;
    };
    if (!put("/proc/self/setgroups", "deny") ||
        !put("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1") ||
        !put("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1"))
      return "cannot map the user into its namespace";
  }
  if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
    return std::string("cannot make the mounts private: ") + std::strerror(errno);
  if (mount("tmpfs", mountPoint.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, "size=16k") != 0)
    return std::string("cannot mount a tmpfs: ") + std::strerror(errno);
  const std::string filler = (mountPoint / "filler").string();
  const int fd = open(filler.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  const std::string block(4096, 'x');
  while (fd >= 0 && write(fd, block.data(), block.size()) > 0) {
  }
  if (fd >= 0) close(fd);
  return OnStandardOutput((mountPoint / "report").c_str(), O_WRONLY | O_CREAT | O_TRUNC);
}

TEST(CliExecutable, FullFileSystemIsAnError) {
  const std::filesystem::path mountPoint =
      std::filesystem::temp_directory_path() / ("ocenium-cli-full-" + std::to_string(getpid()));
  std::filesystem::create_directories(mountPoint);
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{kExample}, std::vector<std::string>{"--json", kExample}}) {
    const Outcome outcome = RunPrepared(args, [&mountPoint] { return OnFullTmpfs(mountPoint); });
    ASSERT_TRUE(WIFEXITED(outcome.waitStatus));
    if (WEXITSTATUS(outcome.waitStatus) == kCannotPrepare) {
      std::filesystem::remove_all(mountPoint);
      GTEST_SKIP() << outcome.err;
    }
    EXPECT_EQ(WEXITSTATUS(outcome.waitStatus), 3);
    EXPECT_EQ(outcome.err, "ocenium-cli: cannot write the report: No space left on device\n");
  }
  std::filesystem::remove_all(mountPoint);
}

// A reader that has gone (`| head -1`): the tool ends without a word, whether SIGPIPE ends it
// or, ignored by whoever started it, the write fails with EPIPE.
TEST(CliExecutable, ClosedPipeEndsQuietly) {
  for (const bool pipeSignalIgnored : {false, true}) {
    SCOPED_TRACE(pipeSignalIgnored ? "SIGPIPE ignored" : "SIGPIPE at its default");
    const Outcome outcome = RunPrepared({kExample, kExample}, [pipeSignalIgnored] {
      int fds[2];
      if (pipe(fds) != 0 || dup2(fds[1], STDOUT_FILENO) < 0) return std::string("no pipe");
      close(fds[0]);
      close(fds[1]);
      // An ignored signal stays ignored across exec; a default one is reset to it.
      signal(SIGPIPE, pipeSignalIgnored ? SIG_IGN : SIG_DFL);
      return std::string();
    });
    EXPECT_EQ(outcome.err, "");
    if (pipeSignalIgnored) {
      ASSERT_TRUE(WIFEXITED(outcome.waitStatus));
      EXPECT_EQ(WEXITSTATUS(outcome.waitStatus), 3);
    } else {
      ASSERT_TRUE(WIFSIGNALED(outcome.waitStatus));
      EXPECT_EQ(WTERMSIG(outcome.waitStatus), SIGPIPE);
    }
  }
  // And as a shell runs it: far more than the pipe holds, cut after the first line.
  std::string command = std::string("'") + OCENIUM_CLI_EXE + "'";
  for (int i = 0; i < 1500; ++i) command += " '" + kExample + "'";
  const std::filesystem::path errPath =
      std::filesystem::temp_directory_path() / ("ocenium-cli-head-" + std::to_string(getpid()));
  command += " 2>'" + errPath.string() + "' | head -1 >/dev/null";
  EXPECT_EQ(std::system(command.c_str()), 0);
  EXPECT_EQ(ReadAll(errPath), "");
  std::filesystem::remove(errPath);
}

}  // namespace

namespace {

// Under LC_ALL=C (cron, ssh) the point is the separator: the help's own examples, written with
// a comma, are refused with a Russian hint naming the separator and both ways to write them.
TEST(CliExecutable, CommaValuesUnderTheCLocaleGetTheSeparatorHint) {
  const struct {
    std::vector<std::string> args;
    std::string fixed;
  } cases[] = {
      {{"--weights", "0,25;0,75"}, "--weights \"0.25;0.75\" или --decimal-separator , --weights"},
      {{"--hurwitz", "0,5"}, "--hurwitz 0.5 или --decimal-separator , --hurwitz 0,5"},
  };
  for (const auto& c : cases) {
    std::vector<std::string> args = c.args;
    args.push_back(kExample);
    const Outcome outcome =
        RunPrepared(args, [] { return OnStandardOutput("/dev/null", O_WRONLY); });
    ASSERT_TRUE(WIFEXITED(outcome.waitStatus)) << c.args[0];
    EXPECT_EQ(WEXITSTATUS(outcome.waitStatus), 2) << c.args[0];
    EXPECT_NE(outcome.err.find("Подсказка: десятичный разделитель сейчас «.»"), std::string::npos)
        << outcome.err;
    EXPECT_NE(outcome.err.find(c.fixed), std::string::npos) << outcome.err;
  }
}

}  // namespace
