// One run of the real ocenium-cli executable: arguments, locale, streams and exit status
// as a teacher's shell would see them.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The argument vector posix_spawn takes: pointers into `args`, ended by a null pointer.
std::vector<char*> ArgvOf(std::vector<std::string>& args) {
  std::vector<char*> argv;
  argv.reserve(args.size() + 1);
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  return argv;
}

std::string ReadAll(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

TEST(CliExecutable, RunsUnderTheCLocaleWithAGoodAndAMissingFile) {
  // Joined as paths: GCC 12 gives a false -Warray-bounds for a literal appended to a string here.
  const std::string good = (std::filesystem::path(OCENIUM_CLI_FIXTURES) / "example.ocm").string();
  const std::string missing =
      (std::filesystem::path(OCENIUM_CLI_FIXTURES) / "no_such_file.ocm").string();
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("ocenium-cli-test-" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  const std::string outPath = (dir / "out").string();
  const std::string errPath = (dir / "err").string();

  // The C locale's decimal point is '.', so the weights are written with a point and the
  // scores come out with one.
  std::vector<std::string> args = {OCENIUM_CLI_EXE, "--weights",    "0.25;0.75",
                                   "--method",      "weighted-sum", "--method",
                                   "lex",           good,           missing};
  std::vector<char*> argv = ArgvOf(args);
  std::string localeVar = "LC_ALL=C";
  char* envp[] = {localeVar.data(), nullptr};

  posix_spawn_file_actions_t actions;
  ASSERT_EQ(posix_spawn_file_actions_init(&actions), 0);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outPath.c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errPath.c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0600);
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp);
  posix_spawn_file_actions_destroy(&actions);
  ASSERT_EQ(spawned, 0) << OCENIUM_CLI_EXE;
  int waitStatus = 0;
  ASSERT_EQ(waitpid(pid, &waitStatus, 0), pid);

  ASSERT_TRUE(WIFEXITED(waitStatus));
  EXPECT_EQ(WEXITSTATUS(waitStatus), 1);
  EXPECT_EQ(ReadAll(outPath), "==> " + good +
                                  " <==\n"
                                  "Альт.2 -> Альт.3 -> Альт.1\n"
                                  "Взвешанная сумма: Альт.1(75) -> Альт.3(70) -> Альт.2(52.5)\n");
  EXPECT_EQ(ReadAll(errPath), missing + ": Cannot open file " + missing + "\n");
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

}  // namespace
