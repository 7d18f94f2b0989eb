#pragma once
// What the tests expect of the main window's commands: one row a command, in the order of the
// menus, written out here and not read from the window's own command table, so that a changed
// entry, key, button or guard fails a test that names the command. The window tests take their
// rows from it, and `ui_command_rows` prints it for the tests in Python. No Qt: that program
// links nothing else.

#include <iterator>
#include <string_view>

namespace ocenium::ui::testing {

/// What a command does right after start-up, before the first table.
enum class AtStartUp {
  Nothing,  ///< nothing at all
  Warns,    ///< the warning that the estimates come first
  Opens,    ///< opens `startUpDialog` (which the test cancels)
  Untried,  ///< not tried there: Exit would end the tests, About opens no dialog
};

struct ExpectedCommand {
  const char* name;      ///< the menu action's object name
  const char* text;      ///< the menu entry, with its accelerator
  const char* shortcut;  ///< QKeySequence::PortableText; "" for none
  // "" below: none.
  const char* button = "";  ///< the toolbar button's object name
  const char* hint = "";    ///< the button's hint, which a screen reader says for it
  int place = 0;            ///< the button's place on the toolbar, 1 leftmost; 0 for none
  AtStartUp atStartUp = AtStartUp::Nothing;
  const char* startUpDialog = "";
  /// Over the example table (tests/cli/fixtures/example.ocm): the modal dialog it opens, by
  /// object name ("QMessageBox" for a message box), or the window that comes up beside the
  /// main one; "" where the Wayland test does not open one.
  const char* dialogWithTable = "";
  const char* windowWithTable = "";
};

inline constexpr ExpectedCommand kExpectedCommands[] = {
    {"N19", "&Новый документ...", "Ctrl+N", "NewButton", "Ввод параметров", 1, AtStartUp::Opens,
     "Form2", "Form2"},
    {"N20", "&Принять оценки", "Ctrl+C", "OpenButton", "Принять оценки", 2, AtStartUp::Nothing, "",
     "QMessageBox"},
    {"N35", "&Открыть...", "Ctrl+O", "SpeedButton12", "Открыть таблицу оценок", 3, AtStartUp::Opens,
     "OpenDialog1", "OpenDialog1"},
    {"N34", "&Сохранить...", "Ctrl+S", "SpeedButton13", "Сохранить таблицу оценок", 4,
     AtStartUp::Warns, "", "SaveDialog1"},
    {"N36", "&Диаграммы...", "Ctrl+D", "SpeedButton11", "Диаграммы", 19, AtStartUp::Opens,
     "GraphForm", "GraphForm"},
    {"N5", "&Выход", "", "", "", 0, AtStartUp::Untried},
    {"N23", "Редактировать", "Ctrl+E", "SpeedButton6", "Редактировать оценки альтернатив", 5},
    {"N26", "&Критерий", "Ctrl+K", "SpeedButton9", "Удалить критерий", 8},
    {"N27", "&Альтернативу", "Ctrl+A", "SpeedButton10", "Удалить альтернативу", 9},
    {"N28", "&Критерий", "Ctrl+Alt+K", "SpeedButton7", "Вставить критерий", 6},
    {"N29", "&Альтернативу", "Ctrl+Alt+A", "SpeedButton8", "Вставить альтернативу", 7},
    {"N6", "&Лексикографический", "Ctrl+F1", "SaveButton", "Лексикографический анализ", 10,
     AtStartUp::Warns},
    {"N8", "Множество &Парето", "Ctrl+F2", "CutButton", "Множество Паретто", 11, AtStartUp::Warns},
    {"N9", "&Графическое представление...", "Shift+F2", "CopyButton",
     "Графическое представление множества Паретто", 12, AtStartUp::Warns, "", "", "Graf"},
    {"N10", "&Обобщенный критерий", "Ctrl+Alt+O", "SpeedButton1", "Обобщенный критерий", 13,
     AtStartUp::Warns},
    {"D1", "&Ввод коэффициентов...", "F3", "", "", 0, AtStartUp::Warns, "", "Form3"},
    {"N16", "Взвешанная &сумма", "Ctrl+F3", "LinkButton", "Взвешанная сумма", 14, AtStartUp::Warns},
    {"N17", "Взвешанное &произведение", "Shift+F3", "SpeedButton2", "Взвешанное произведение", 15,
     AtStartUp::Warns},
    {"N13", "&Азартный игрок", "Ctrl+F4", "SpeedButton3", "Азартный игрок", 16, AtStartUp::Warns},
    {"N14", "Осторожный &игрок", "Ctrl+F5", "SpeedButton4", "Осторожный игрок", 17,
     AtStartUp::Warns},
    {"N12", "&Ввод коэффициента Гурвица", "F8", "", "", 0, AtStartUp::Warns, "", "Form4"},
    {"N18", "Анализ критерием &Гурвица", "Ctrl+F8", "SpeedButton5", "Критерий Гурвица", 18,
     AtStartUp::Warns},
    {"N31", "&Помощь", "F1", "SpeedButton14", "Помощь", 20},
    {"N32", "&О программе", "F10", "", "", 0, AtStartUp::Untried, "", "", "AboutBox"},
};

/// The row of the command named `name`; nullptr for none.
inline const ExpectedCommand* FindExpectedCommand(std::string_view name) {
  for (const ExpectedCommand& command : kExpectedCommands) {
    if (command.name == name) return &command;
  }
  return nullptr;
}

/// The rows with a toolbar button, left to right.
template <typename Visit>
void ForEachButtonLeftToRight(Visit visit) {
  for (int place = 1; place <= static_cast<int>(std::size(kExpectedCommands)); ++place) {
    for (const ExpectedCommand& command : kExpectedCommands) {
      if (command.place == place) visit(command);
    }
  }
}

}  // namespace ocenium::ui::testing
