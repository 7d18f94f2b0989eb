// Prints the tests' table of the main window's commands (expected_commands.h) as JSON, one
// object a command in the order of the menus, for the tests in Python: they take their rows
// from here instead of writing the commands out again.

#include <cstdio>
#include <string_view>

#include "tests/ui/expected_commands.h"

namespace {

using ocenium::ui::testing::AtStartUp;
using ocenium::ui::testing::ExpectedCommand;
using ocenium::ui::testing::kExpectedCommands;

// A JSON string, or null for none (""). The texts are UTF-8 and hold no control characters;
// quotes and backslashes are escaped all the same.
void PrintString(const char* text) {
  if (*text == '\0') {
    std::fputs("null", stdout);
    return;
  }
  std::putchar('"');
  for (const char c : std::string_view(text)) {
    if (c == '"' || c == '\\') std::putchar('\\');
    std::putchar(c);
  }
  std::putchar('"');
}

const char* StartUpName(AtStartUp what) {
  switch (what) {
    case AtStartUp::Nothing:
      return "nothing";
    case AtStartUp::Warns:
      return "warns";
    case AtStartUp::Opens:
      return "opens";
    case AtStartUp::Untried:
      return "untried";
  }
  return "untried";
}

void PrintField(const char* key, const char* text, bool last = false) {
  std::printf("\"%s\": ", key);
  PrintString(text);
  std::fputs(last ? "" : ", ", stdout);
}

}  // namespace

int main() {
  std::puts("[");
  bool first = true;
  for (const ExpectedCommand& command : kExpectedCommands) {
    std::fputs(first ? "  {" : ",\n  {", stdout);
    first = false;
    PrintField("name", command.name);
    PrintField("text", command.text);
    PrintField("shortcut", command.shortcut);
    PrintField("button", command.button);
    PrintField("hint", command.hint);
    std::printf("\"place\": %d, ", command.place);
    PrintField("at_start_up", StartUpName(command.atStartUp));
    PrintField("start_up_dialog", command.startUpDialog);
    PrintField("dialog_with_table", command.dialogWithTable);
    PrintField("window_with_table", command.windowWithTable, true);
    std::putchar('}');
  }
  std::puts("\n]");
  return 0;
}
