// The main window's command table: every command of the menus and the toolbar, one row each,
// and the two builders that make the menus and the toolbar from it. Read it after
// app/main.cpp: a row names the handler (TForm1::N10Click and the rest, in Mainform.cpp) that
// runs the command.

#include <QAction>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QToolButton>
#include <algorithm>
#include <array>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>

#include "ui/Accessibility.h"
#include "ui/DialogKit.h"
#include "ui/Icons.h"
#include "ui/Mainform.h"

namespace {

constexpr int kToolbarHeight = 40;
constexpr int kButtonSize = 30;

// The menus, in menu-bar order. A submenu stands in its parent where its first entry comes.
enum class Menu { File, Edit, Remove, Add, Lab1, Pareto, Lab2, Weighted, Hurwitz, Help, None };

struct MenuRow {
  Menu menu;
  Menu parent;  ///< Menu::None: on the menu bar
  const char* name;
  const char* title;
};

constexpr MenuRow kMenus[] = {
    {Menu::File, Menu::None, "N1", "&Файл"},
    {Menu::Edit, Menu::None, "N21", "&Правка"},
    {Menu::Remove, Menu::Edit, "N24", "Удалить"},
    {Menu::Add, Menu::Edit, "N25", "Добавить"},
    {Menu::Lab1, Menu::None, "N2", "Лабораторная №&1"},
    {Menu::Pareto, Menu::Lab1, "N7", "Парето"},
    {Menu::Lab2, Menu::None, "N3", "Лабораторная №&2"},
    {Menu::Weighted, Menu::Lab2, "N11", "Взвешанный анализ"},
    {Menu::Hurwitz, Menu::Lab2, "N15", "Критерий Гурвица"},
    {Menu::Help, Menu::None, "N4", "&Справка"},
};
constexpr bool MenusInOrder() {
  for (std::size_t i = 0; i < std::size(kMenus); ++i) {
    if (static_cast<std::size_t>(kMenus[i].menu) != i) return false;
  }
  return std::size(kMenus) == static_cast<std::size_t>(Menu::None);
}
static_assert(MenusInOrder(), "kMenus has one row for each Menu, in the order of Menu");

}  // namespace

/// One command of the main window: its menu entry, its shortcut, and its toolbar button if it
/// has one. The button shows the command's hint and picture and runs the same action.
struct TForm1::Command {
  struct Button {
    const char* name = nullptr;  ///< nullptr: the command has no toolbar button
    const char* hint = nullptr;
    const char* picture = nullptr;  ///< the name of its drawing (IconArt.cpp)
    /// Buttons of one group stand together; a line divides the groups. The buttons stand left
    /// to right in the order of their pictures (IconArt.cpp).
    int group = 0;
  };

  Menu menu;
  const char* name;
  const char* text;
  QKeyCombination keys = {};  ///< Qt::Key_unknown: no shortcut
  Slot handler = nullptr;     ///< nullptr: the entry has no command, or runs `method`
  std::optional<ocenium::Analysis> method = std::nullopt;  ///< a method's row made the entry
  Button button = {};
  bool lineAfter = false;  ///< a separator follows the entry in its menu
};

namespace {

Menu MenuNamed(std::string_view name) {
  for (const MenuRow& row : kMenus) {
    if (row.name == name) return row.menu;
  }
  qFatal("Main window commands: there is no menu %s", std::string(name).c_str());
}

// The laboratory work a menu belongs to: its buttons' group.
int GroupOf(Menu menu) {
  while (kMenus[static_cast<std::size_t>(menu)].parent != Menu::None) {
    menu = kMenus[static_cast<std::size_t>(menu)].parent;
  }
  return menu == Menu::Lab1 ? 4 : 5;
}

QKeyCombination KeysOf(std::string_view shortcut) {
  const QKeySequence keys = QKeySequence::fromString(
      QString::fromUtf8(shortcut.data(), static_cast<qsizetype>(shortcut.size())),
      QKeySequence::PortableText);
  if (keys.count() != 1 || keys[0].key() == Qt::Key_unknown)
    qFatal("Main window commands: %s is no shortcut", std::string(shortcut).c_str());
  return keys[0];
}

}  // namespace

TForm1::Command TForm1::MethodCommand(const ocenium::AnalysisMethod& method) {
  Slot handler = nullptr;
  if (!method.handler.empty()) {
    handler = MethodHandler(method.handler);
    if (handler == nullptr)
      qFatal("Main window commands: the handler %s is not declared",
             std::string(method.handler).c_str());
  }
  const Menu menu = MenuNamed(method.menu);
  return {
      .menu = menu,
      .name = method.objectName.data(),
      .text = method.menuEntry.data(),
      .keys = KeysOf(method.shortcut),
      .handler = handler,
      .method = method.analysis,
      .button = {method.button.data(), method.hint.data(), method.picture.data(), GroupOf(menu)}};
}

const std::vector<TForm1::Command>& TForm1::Commands() {
  // The inputs a method asks for stand before the first method that needs them, and the Pareto
  // plot after the Pareto set.
  const Command weights = {.menu = Menu::Weighted,
                           .name = "D1",
                           .text = "&Ввод коэффициентов...",
                           .keys = Qt::Key_F3,
                           .handler = &TForm1::D1Click};
  const Command hurwitz = {.menu = Menu::Hurwitz,
                           .name = "N12",
                           .text = "&Ввод коэффициента Гурвица",
                           .keys = Qt::Key_F8,
                           .handler = &TForm1::N12Click};
  const Command paretoPlot = {
      .menu = Menu::Pareto,
      .name = "N9",
      .text = "&Графическое представление...",
      .keys = Qt::SHIFT | Qt::Key_F2,
      .handler = &TForm1::N9Click,
      .button = {"CopyButton", "Графическое представление множества Паретто", "ParetoPlot", 4}};
  const auto withMethods = [&](const std::vector<Command>& fixed) {
    std::vector<Command> commands;
    for (const Command& command : fixed) {
      if (command.name != nullptr) {
        commands.push_back(command);
        continue;
      }
      bool weightsShown = false;
      bool hurwitzShown = false;
      for (const ocenium::AnalysisMethod& method : ocenium::kAnalysisMethods) {
        if (method.needs == ocenium::AnalysisInput::Weights && !std::exchange(weightsShown, true))
          commands.push_back(weights);
        if (method.needs == ocenium::AnalysisInput::HurwitzCoefficient &&
            !std::exchange(hurwitzShown, true))
          commands.push_back(hurwitz);
        commands.push_back(MethodCommand(method));
        if (method.analysis == ocenium::Analysis::Pareto) commands.push_back(paretoPlot);
      }
    }
    return commands;
  };
  static const std::vector<Command> kCommands = withMethods({
      {.menu = Menu::File,
       .name = "N19",
       .text = "&Новый документ...",
       .keys = Qt::CTRL | Qt::Key_N,
       .handler = &TForm1::N19Click,
       .button = {"NewButton", "Ввод параметров", "NewTable", 1}},
      {.menu = Menu::File,
       .name = "N20",
       .text = "&Принять оценки",
       .keys = Qt::CTRL | Qt::Key_C,
       .handler = &TForm1::N20Click,
       .button = {"OpenButton", "Принять оценки", "AcceptEstimates", 1},
       .lineAfter = true},
      {.menu = Menu::File,
       .name = "N35",
       .text = "&Открыть...",
       .keys = Qt::CTRL | Qt::Key_O,
       .handler = &TForm1::N35Click,
       .button = {"SpeedButton12", "Открыть таблицу оценок", "OpenFile", 2}},
      {.menu = Menu::File,
       .name = "N34",
       .text = "&Сохранить...",
       .keys = Qt::CTRL | Qt::Key_S,
       .handler = &TForm1::N34Click,
       .button = {"SpeedButton13", "Сохранить таблицу оценок", "SaveFile", 2},
       .lineAfter = true},
      {.menu = Menu::File,
       .name = "N36",
       .text = "&Диаграммы...",
       .keys = Qt::CTRL | Qt::Key_D,
       .handler = &TForm1::SpeedButton11Click,
       .button = {"SpeedButton11", "Диаграммы", "Charts", 6},
       .lineAfter = true},
      {.menu = Menu::File, .name = "N5", .text = "&Выход", .handler = &TForm1::N5Click},

      {.menu = Menu::Edit,
       .name = "N23",
       .text = "Редактировать",
       .keys = Qt::CTRL | Qt::Key_E,
       .handler = &TForm1::N23Click,
       .button = {"SpeedButton6", "Редактировать оценки альтернатив", "EditEstimates", 3}},
      {.menu = Menu::Remove,
       .name = "N26",
       .text = "&Критерий",
       .keys = Qt::CTRL | Qt::Key_K,
       .handler = &TForm1::N26Click,
       .button = {"SpeedButton9", "Удалить критерий", "DeleteCriterion", 3}},
      {.menu = Menu::Remove,
       .name = "N27",
       .text = "&Альтернативу",
       .keys = Qt::CTRL | Qt::Key_A,
       .handler = &TForm1::N27Click,
       .button = {"SpeedButton10", "Удалить альтернативу", "DeleteAlternative", 3}},
      {.menu = Menu::Add,
       .name = "N28",
       .text = "&Критерий",
       .keys = Qt::CTRL | Qt::ALT | Qt::Key_K,
       .handler = &TForm1::N28Click,
       .button = {"SpeedButton7", "Вставить критерий", "AddCriterion", 3}},
      {.menu = Menu::Add,
       .name = "N29",
       .text = "&Альтернативу",
       .keys = Qt::CTRL | Qt::ALT | Qt::Key_A,
       .handler = &TForm1::N29Click,
       .button = {"SpeedButton8", "Вставить альтернативу", "AddAlternative", 3}},

      // The methods' entries and the inputs they ask for come here, from their rows.
      {.menu = Menu::None, .name = nullptr, .text = nullptr},

      // Help has no command yet: its entry and button do nothing.
      {.menu = Menu::Help,
       .name = "N31",
       .text = "&Помощь",
       .keys = Qt::Key_F1,
       .button = {"SpeedButton14", "Помощь", "Help", 7}},
      {.menu = Menu::Help,
       .name = "N32",
       .text = "&О программе",
       .keys = Qt::Key_F10,
       .handler = &TForm1::N32Click},
  });
  return kCommands;
}

void TForm1::CreateCommands() {
  auto* bar = menuBar();
  bar->setObjectName(QStringLiteral("MainMenu1"));
  std::array<QMenu*, std::size(kMenus)> menus{};
  std::set<QString> names;  // object names: the tests and the accessibility tree find them so
  const auto claim = [&names](const char* name) {
    if (!names.insert(QString::fromUtf8(name)).second)
      qFatal("Main window commands: the name %s is used twice", name);
  };
  // A submenu is made when its first entry comes, after the entries before it in its parent.
  const std::function<QMenu*(Menu)> menuOf = [&](Menu which) {
    const auto index = static_cast<std::size_t>(which);
    if (menus.at(index) == nullptr) {
      const MenuRow& row = kMenus[index];
      claim(row.name);
      const QString title = QString::fromUtf8(row.title);
      QMenu* menu =
          row.parent == Menu::None ? bar->addMenu(title) : menuOf(row.parent)->addMenu(title);
      menu->setObjectName(QString::fromUtf8(row.name));
      menu->menuAction()->setObjectName(menu->objectName());
      menus.at(index) = menu;
    }
    return menus.at(index);
  };

  std::set<int> shortcuts;  // a key given twice would be ambiguous and do neither command
  std::vector<std::pair<const Command*, QAction*>> buttons;
  for (const Command& command : Commands()) {
    claim(command.name);
    const QString text = QString::fromUtf8(command.text);
    auto* action = new QAction(text, this);
    action->setObjectName(QString::fromUtf8(command.name));
    if (command.keys.key() != Qt::Key_unknown) {
      if (!shortcuts.insert(command.keys.toCombined()).second)
        qFatal("Main window commands: the shortcut of %s is taken", command.name);
      action->setShortcut(QKeySequence(command.keys));
    }
    action->setStatusTip(QString(text).remove(QLatin1Char('&')));
    if (command.handler != nullptr) {
      connect(action, &QAction::triggered, this, command.handler);
    } else if (command.method) {
      connect(action, &QAction::triggered, this,
              [this, analysis = *command.method] { RunMethod(analysis); });
    }
    QMenu* menu = menuOf(command.menu);
    menu->addAction(action);
    if (command.lineAfter) menu->addSeparator();
    actions_.push_back(action);
    if (command.button.name != nullptr) {
      claim(command.button.name);
      buttons.emplace_back(&command, action);
    }
  }
  for (std::size_t i = 0; i < menus.size(); ++i) {
    if (menus.at(i) == nullptr)
      qFatal("Main window commands: the menu %s is empty", kMenus[i].name);
  }
  CreateToolbar(std::move(buttons));
}

void TForm1::CreateToolbar(std::vector<std::pair<const Command*, QAction*>> buttons) {
  auto* frame = new QFrame(this);
  frame->setObjectName(QStringLiteral("Toolbar"));
  frame->setFixedHeight(kToolbarHeight);
  frame->setFrameShape(QFrame::StyledPanel);
  Toolbar = frame;

  // A picture's place among the drawings; a name with no drawing stops the program here.
  const auto place = [](const Command::Button& b) {
    const std::optional<ocenium::ui::Picture> picture = ocenium::ui::PictureNamed(b.picture);
    if (!picture)
      qFatal("Main window commands: the button %s has no picture %s", b.name, b.picture);
    return static_cast<int>(*picture);
  };
  for (const auto& entry : buttons) place(entry.first->button);
  std::sort(buttons.begin(), buttons.end(), [&place](const auto& a, const auto& b) {
    return place(a.first->button) < place(b.first->button);
  });
  auto* layout = new QHBoxLayout(Toolbar);
  layout->setContentsMargins(4, 0, 4, 0);
  layout->setSpacing(1);
  int group = 0;
  const Command* previous = nullptr;
  for (const auto& [command, action] : buttons) {
    const Command::Button& b = command->button;
    if ((previous != nullptr && std::string_view(previous->button.picture) == b.picture) ||
        b.group < group || b.hint == nullptr)
      qFatal("Main window commands: the button %s has no hint or picture of its own", b.name);
    if (group != 0 && b.group != group) {
      auto* line = new QFrame(Toolbar);
      ocenium::ui::SetAccessibleRole(line, QAccessible::Separator);
      line->setFrameShape(QFrame::VLine);
      line->setFrameShadow(QFrame::Sunken);
      line->setFixedHeight(kButtonSize);
      layout->addSpacing(3);
      layout->addWidget(line);
      layout->addSpacing(3);
    }
    group = b.group;
    previous = command;
    auto* button = new QToolButton(Toolbar);
    button->setObjectName(QString::fromUtf8(b.name));
    button->setDefaultAction(action);
    // The picture and the hint belong to the button alone: an icon on the action would widen
    // the menus even when hidden there. The button takes the action's look again whenever the
    // action changes, so they are put back after it.
    const QString hint = QString::fromUtf8(b.hint);
    const QIcon picture = ocenium::ui::ToolbarIcon(*ocenium::ui::PictureNamed(b.picture));
    const auto showPictureAndHint = [button, picture, hint] {
      button->setIcon(picture);
      button->setToolTip(hint);
      button->setStatusTip({});
    };
    showPictureAndHint();
    connect(action, &QAction::changed, button, showPictureAndHint);
    // A button shows only its picture: a screen reader says its hint.
    button->setAccessibleName(ocenium::ui::SpokenCaption(hint));
    button->setAutoRaise(true);
    button->setFixedSize(kButtonSize, kButtonSize);
    button->setIconSize(QSize(22, 22));
    button->setFocusPolicy(Qt::NoFocus);  // a click must not take the focus off a cell editor
    layout->addWidget(button);
  }
  layout->addStretch(1);
}
