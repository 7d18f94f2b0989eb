// ocenium-cli: runs the program's analyses on estimates files (see cli_app.h and --help).

#include <clocale>
#include <exception>
#include <iostream>
#include <string>
#include <vector>

#include "cli/cli_app.h"

int main(int argc, char* argv[]) {
  // The locale is the only thing read besides the arguments and the files: it gives the
  // default decimal separator, as the program's windows take theirs from the user's locale.
  std::setlocale(LC_ALL, "");
  const char separator = ocenium::cli::SeparatorFromDecimalPoint(std::localeconv()->decimal_point);
  try {
    const std::vector<std::string> args(argv + 1, argv + argc);
    return ocenium::cli::RunCli(args, std::cin, std::cout, std::cerr, separator);
  } catch (const std::exception& e) {
    std::cerr << "ocenium-cli: " << e.what() << '\n';
    return ocenium::cli::kExitFileFailed;
  }
}
