#pragma once
// The real ocenium-cli executable started as a teacher's shell starts it, for the tests that
// need its streams and exit status.

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace ocenium::test {

inline std::string ReadAll(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// The argument vector posix_spawn takes: pointers into `args`, ended by a null pointer.
inline std::vector<char*> ArgvOf(std::vector<std::string>& args) {
  std::vector<char*> argv;
  argv.reserve(args.size() + 1);
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  return argv;
}

struct CliRun {
  int status = -1;  // the exit status; -1 when it could not start or ended by a signal
  std::string out;
  std::string err;
};

// Runs ocenium-cli with `args` under LC_ALL=C (its separator is '.'), standard input from
// /dev/null, in folder `cwd` (empty: this one). Its output goes through two files in `scratch`,
// removed afterwards.
inline CliRun RunCli(std::vector<std::string> args, const std::filesystem::path& scratch,
                     const std::filesystem::path& cwd = {}) {
  args.insert(args.begin(), OCENIUM_CLI_EXE);
  std::vector<char*> argv = ArgvOf(args);
  std::string locale = "LC_ALL=C";
  char* envp[] = {locale.data(), nullptr};
  const std::string outPath = (scratch / ".out").string();
  const std::string errPath = (scratch / ".err").string();
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (!cwd.empty()) posix_spawn_file_actions_addchdir_np(&actions, cwd.c_str());
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outPath.c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errPath.c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0600);
  pid_t pid = 0;
  CliRun run;
  const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return run;
  int waitStatus = 0;
  if (waitpid(pid, &waitStatus, 0) != pid) return run;
  run.status = WIFEXITED(waitStatus) ? WEXITSTATUS(waitStatus) : -1;
  run.out = ReadAll(outPath);
  run.err = ReadAll(errPath);
  std::filesystem::remove(outPath);
  std::filesystem::remove(errPath);
  return run;
}

}  // namespace ocenium::test
