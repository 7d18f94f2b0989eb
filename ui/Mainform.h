#pragma once
// Architecture: TForm1 owns the AnalysisState and the EstimatesTable (core/); StringGrid1 is a
// QTableView over EstimatesModel, a thin adapter of that table. Every command (menu entry,
// shortcut or toolbar button) runs through RunCommand: it closes the cell editor, calls the core
// command, shows what comes back (warning box, output line in Memo1..Memo3, a dialog) and
// refreshes the grid from the table. The seven other windows are created at start-up (Startup.h).

#include <QMainWindow>
#include <functional>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "core/analyses/analyses.h"
#include "core/model/analysis_state.h"
#include "core/model/estimates_table.h"

// The methods' fixed handler names, which their rows in core/analyses/analyses.h give. A method
// added since needs none: its command runs it straight from its row.
#define OCENIUM_METHOD_HANDLERS(X) \
  X(N6Click) X(N8Click) X(N10Click) X(N16Click) X(N17Click) X(N13Click) X(N14Click) X(N18Click)

class QAction;
class QFileDialog;
class QGroupBox;
class QLabel;
class QModelIndex;
class QPlainTextEdit;
class QWidget;

class TForm2;
class TError;
class TGraf;
class TForm3;
class TForm4;
class TGraphForm;
class TAboutBox;

namespace ocenium::ui {

class EstimatesGrid;
class EstimatesModel;
class SpokenNotice;

}  // namespace ocenium::ui

class TForm1 : public QMainWindow {
  Q_OBJECT

 public:
  /// The windows the commands open; they are created after the main window, in start-up order.
  struct Windows {
    TForm2* Form2 = nullptr;
    TError* Error = nullptr;
    TGraf* Graf = nullptr;
    TForm3* Form3 = nullptr;
    TForm4* Form4 = nullptr;
    TGraphForm* GraphForm = nullptr;
    TAboutBox* AboutBox = nullptr;
  };

  explicit TForm1(QWidget* parent = nullptr);
  ~TForm1() override;

  void SetWindows(const Windows& windows) { windows_ = windows; }

  ocenium::AnalysisState& State() { return state_; }
  ocenium::EstimatesTable& Table() { return table_; }

  /// Opens `path` as Open does once a file is chosen: the same checks, messages and state, and
  /// the Open dialog then starts in the file's folder. For a file named on the command line.
  void OpenFile(const QString& path);

 signals:
  /// The main window was closed: the program ends.
  void Closed();

 protected:
  void closeEvent(QCloseEvent* event) override;
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private slots:
  void N19Click();            // new table
  void N20Click();            // accept estimates
  void N35Click();            // open
  void N34Click();            // save
  void SpeedButton11Click();  // charts window
  void N5Click();             // exit
  void N23Click();            // edit estimates
  void N26Click();            // delete criterion
  void N27Click();            // delete alternative
  void N28Click();            // add criterion
  void N29Click();            // add alternative
  void N9Click();             // Pareto plot
  void D1Click();             // importance coefficients
  void N12Click();            // Hurwitz coefficient
  void N32Click();            // About

 private:
  using Slot = void (TForm1::*)();

  struct Command;
  /// Every command of the window, one row each: menu entry, shortcut, toolbar button, handler.
  static const std::vector<Command>& Commands();
  /// A method's entry and button, made from its row.
  static Command MethodCommand(const ocenium::AnalysisMethod& method);
  /// Builds the menus and the toolbar from Commands(); a faulty row stops the program at start.
  void CreateCommands();
  void CreateToolbar(std::vector<std::pair<const Command*, QAction*>> buttons);
  void CreateGrid();
  void CreateOutputAreas();
  /// The file dialogs, made on first use; each opening after the first replaces the one kept.
  QFileDialog*& SaveDialog();
  QFileDialog*& OpenDialog();

  /// Closes the cell editor (its text is already in the table), runs the command guarded and
  /// shows the table as the command left it.
  void RunCommand(const std::function<void()>& command);
  /// Runs a file dialog; the chosen file, or an empty text when the user cancelled.
  static QString ChooseFile(QFileDialog*& dialog);
  void ShowTable();
  // The table owns the current cell; each way has one function. ShowCurrentCell puts the
  // table's current cell into the grid, and that move is not reported back; CurrentCellMoved
  // takes every other move of the grid's current cell (the user's) into the table.
  void ShowCurrentCell();
  void CurrentCellMoved(const QModelIndex& current);
  /// Shows a non-empty warning through the program's message box, which a reader speaks.
  void Warn(const std::string& text);
  void ShowOutcome(const ocenium::AnalysisOutcome& outcome, QPlainTextEdit* memo);
  /// Runs a method's command; its line goes to the output area of its laboratory work.
  void RunMethod(ocenium::Analysis analysis);
  /// The methods' handlers of fixed names, one-line forwarders to RunMethod: each runs the
  /// method whose row names it (Mainform.cpp), and the rows reach them by those names.
#define OCENIUM_METHOD_HANDLER(name) void name();
  OCENIUM_METHOD_HANDLERS(OCENIUM_METHOD_HANDLER)
#undef OCENIUM_METHOD_HANDLER
  /// The handler a method's row names; nullptr for a name not among them.
  static Slot MethodHandler(std::string_view name);

  ocenium::AnalysisState state_;
  ocenium::EstimatesTable table_;
  // The model and the grid read table_ until they go; declared after it, they are destroyed
  // before it (and before QWidget's destructor would hide, and so repaint, the grid).
  std::unique_ptr<ocenium::ui::EstimatesModel> model_;
  std::unique_ptr<ocenium::ui::EstimatesGrid> StringGrid1;

  // The child widgets the window lays out and the commands write to, each named as its object
  // (the names of the program's original units).
  QWidget* Toolbar = nullptr;
  QGroupBox* GroupBox1 = nullptr;
  QGroupBox* GroupBox2 = nullptr;
  QLabel* Label1 = nullptr;
  QLabel* Label2 = nullptr;
  QLabel* Label3 = nullptr;
  QPlainTextEdit* Memo1 = nullptr;  ///< lexicographic ordering
  QPlainTextEdit* Memo2 = nullptr;  ///< Pareto set
  QPlainTextEdit* Memo3 = nullptr;  ///< the six score methods
  /// Speaks each result line, wherever the focus is (a warning's box speaks for itself).
  ocenium::ui::SpokenNotice* Notice = nullptr;
  QFileDialog* SaveDialog1 = nullptr;  ///< made on first use, renewed after many folders
  QFileDialog* OpenDialog1 = nullptr;  ///< made on first use, renewed after many folders

  Windows windows_;
  bool centred_ = false;
  bool showingCurrentCell_ = false;  ///< ShowCurrentCell is moving the grid's current cell
  std::vector<QAction*> actions_;    ///< every menu entry, for the editor's shortcut filter
};
