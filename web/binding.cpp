// The web edition's door into the core: a Session holds the table and the state the
// desktop's main window holds, and each method runs the core's own command as the window's
// handler does, returning what the page must show. The page computes nothing and words
// nothing that the core says. The teaching views live in a module of their own (teaching.cpp),
// fetched when first asked for, so the table is ready sooner.

#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <algorithm>
#include <exception>
#include <string>
#include <vector>

#include "core/analyses/analyses.h"
#include "core/analyses/chart_palette.h"
#include "core/analyses/pareto_plot.h"
#include "core/document/document_limits.h"
#include "core/document/document_reader.h"
#include "core/document/rtf_writer.h"
#include "core/model/analysis_state.h"
#include "core/model/conversions.h"
#include "core/model/estimates_file.h"
#include "core/model/estimates_table.h"
#include "core/model/messages.h"
#include "core/model/names.h"
#include "core/model/share_link.h"
#include "core/model/table_commands.h"

namespace ocenium::web {

using emscripten::val;

namespace {

val Object() { return val::object(); }

// The desktop's error report: the message, ending its sentence unless it already ends in a
// full stop or punctuation that sorts before it.
std::string ErrorReportText(std::string text) {
  if (!text.empty() && static_cast<unsigned char>(text.back()) > '.') text += '.';
  return text;
}

val Failed(const std::exception& e) {
  val result = Object();
  result.set("error", ErrorReportText(e.what()));
  return result;
}

template <typename Command>
val Guarded(Command&& command) {
  try {
    return command();
  } catch (const std::exception& e) {
    return Failed(e);
  }
}

val CommandOutcome(const CommandResult& result) {
  val out = Object();
  out.set("succeeded", result.succeeded);
  out.set("warning", result.warning);
  return out;
}

val Strings(const std::vector<std::string>& texts) {
  val list = val::array();
  for (const std::string& text : texts) list.call<void>("push", text);
  return list;
}

std::vector<std::string> StringsOf(const val& list) {
  std::vector<std::string> texts;
  const auto length = list["length"].as<unsigned>();
  for (unsigned i = 0; i < length; ++i) texts.push_back(list[i].as<std::string>());
  return texts;
}

// A score vector's key in a snapshot: its method's --method name in camel case
// ("weighted-sum" is "weightedSum").
std::string SnapshotKey(const AnalysisMethod& method) {
  std::string key;
  bool upper = false;
  for (const char c : method.name) {
    if (c == '-') {
      upper = true;
    } else {
      key += upper ? static_cast<char>(c - 'a' + 'A') : c;
      upper = false;
    }
  }
  return key;
}

/// Entries 0..count-1 of `values` (all of them unless told).
template <typename T, std::size_t N>
val Numbers(const std::array<T, N>& values, std::size_t count = N) {
  val list = val::array();
  for (std::size_t i = 0; i < count; ++i) list.call<void>("push", values[i]);
  return list;
}

/// Reads exactly `count` entries (all of them unless told) into `values`.
template <typename T, std::size_t N>
bool ReadNumbers(const val& list, std::array<T, N>& values, std::size_t count = N) {
  if (!list.isArray() || list["length"].as<std::size_t>() != count) return false;
  for (std::size_t i = 0; i < count; ++i) values[i] = list[static_cast<unsigned>(i)].as<T>();
  return true;
}

// The state has room for more methods than there are; the snapshot keeps one flag a method.
constexpr auto kMethodFlags = static_cast<std::size_t>(kMethodCount);

}  // namespace

class Session {
 public:
  // The grid.
  int ColCount() const { return table_.ColCount(); }
  int RowCount() const { return table_.RowCount(); }
  bool Enabled() const { return table_.Enabled(); }
  bool Editing() const { return table_.Editing(); }
  int CurrentCol() const { return table_.CurrentCol(); }
  int CurrentRow() const { return table_.CurrentRow(); }
  void SetCurrentCell(int col, int row) { table_.SetCurrentCell(col, row); }
  std::string Cell(int col, int row) const { return table_.Cell(col, row); }
  /// A typed cell, as the grid's editor hands it over: only while editing, only a data cell.
  bool SetCell(int col, int row, const std::string& text) {
    if (!table_.Editing() || col < 1 || row < 1 || col >= table_.ColCount() ||
        row >= table_.RowCount())
      return false;
    table_.SetCell(col, row, text);
    return true;
  }
  int AlternativeCount() const { return state_.AlternativeCount; }
  int CriterionCount() const { return state_.CriterionCount; }
  bool EstimatesAccepted() const { return state_.EstimatesAccepted; }
  bool WeightsEntered() const { return state_.WeightsEntered; }
  bool HurwitzEntered() const { return hurwitzEntered_; }
  double Weight(int criterion) const {
    return criterion >= 1 && criterion <= kMaxCount ? state_.Weights[Index(criterion)] : 0.0;
  }
  double HurwitzCoefficient() const { return state_.HurwitzCoefficient; }
  std::string FloatText(double value) const { return FloatToStr(value, separator_); }

  std::string Separator() const { return std::string(1, separator_); }
  void SetSeparator(const std::string& separator) { separator_ = separator == "." ? '.' : ','; }

  // The table commands.
  val NewTable(bool confirmed, int alternatives, int criteria) {
    return Guarded([&] {
      return CommandOutcome(ocenium::NewTable(state_, table_, confirmed, alternatives, criteria));
    });
  }
  val Accept() {
    return Guarded([&] { return CommandOutcome(AcceptEstimates(state_, table_)); });
  }
  val Edit() {
    return Guarded([&] { return CommandOutcome(EditEstimates(state_, table_)); });
  }
  val AddCriterion() {
    return Guarded([&] { return CommandOutcome(ocenium::AddCriterion(state_, table_)); });
  }
  val AddAlternative() {
    return Guarded([&] { return CommandOutcome(ocenium::AddAlternative(state_, table_)); });
  }
  val DeleteCriterion() {
    return Guarded([&] { return CommandOutcome(ocenium::DeleteCriterion(state_, table_)); });
  }
  val DeleteAlternative() {
    return Guarded([&] { return CommandOutcome(ocenium::DeleteAlternative(state_, table_)); });
  }

  // The analyses: {kind: "warning" | "line" | "duplicates", text} or {error}.
  val Run(int analysis) {
    return Guarded([&] {
      if (analysis < 0 || analysis >= static_cast<int>(kAnalysisCount))
        throw std::out_of_range("no such analysis");
      const auto which = static_cast<Analysis>(analysis);
      const AnalysisOutcome outcome = RunAnalysis(
          which, state_, table_, which == Analysis::Hurwitz && hurwitzEntered_, separator_);
      val out = Object();
      switch (outcome.kind) {
        case AnalysisOutcome::Kind::Warning:
          out.set("kind", "warning");
          break;
        case AnalysisOutcome::Kind::Line:
          out.set("kind", "line");
          break;
        case AnalysisOutcome::Kind::Duplicates:
          out.set("kind", "duplicates");
          break;
      }
      out.set("text", outcome.text);
      return out;
    });
  }

  /// The guard of an analysis (the warning it would give before computing), or empty.
  std::string Guard(int analysis) const {
    if (analysis < 0 || analysis >= static_cast<int>(kAnalysisCount)) return {};
    const auto which = static_cast<Analysis>(analysis);
    const char* guard = AnalysisGuard(which, state_, which == Analysis::Hurwitz && hurwitzEntered_);
    return guard != nullptr ? guard : "";
  }

  // The Pareto plot: {warning} or {points: [{alternative, name, estimates, label corner}]}; a bad
  // cell ends the list with {error} beside the points placed before it, as the desktop's plot keeps
  // them.
  val ParetoPlot() {
    val out = Object();
    const std::string guard = ParetoPlotGuard(state_);
    if (!guard.empty()) {
      out.set("warning", guard);
      return out;
    }
    val points = val::array();
    out.set("points", points);
    try {
      for (int a = 1; a <= state_.AlternativeCount; ++a) {
        val point = Object();
        point.set("alternative", a);
        const std::int32_t estimate1 = CellValue(table_, 1, a);
        const std::int32_t estimate2 = CellValue(table_, 2, a);
        const PlotPoint corner = ParetoLabelCorner(estimate1, estimate2);
        point.set("estimate1", estimate1);
        point.set("estimate2", estimate2);
        point.set("left", corner.x);
        point.set("top", corner.y);
        point.set("name", AlternativeName(a));
        points.call<void>("push", point);
      }
    } catch (const std::exception& e) {
      out.set("error", ErrorReportText(e.what()));
    }
    return out;
  }

  // The coefficients dialog.
  std::string CoefficientsGuard() const { return ocenium::CoefficientsGuard(state_); }
  val AcceptCoefficients(const val& texts) {
    return Guarded([&] {
      const std::vector<std::string> typed = StringsOf(texts);
      const CoefficientsOutcome outcome =
          ocenium::AcceptCoefficients(state_, table_, typed, separator_);
      if (outcome.accepted) weightTexts_ = typed;
      val out = Object();
      out.set("warning", outcome.warning);
      out.set("accepted", outcome.accepted);
      return out;
    });
  }
  std::string CoefficientsDialogClosed(bool completed) {
    return ocenium::CoefficientsDialogClosed(state_, completed);
  }

  // The Hurwitz dialog.
  std::string HurwitzGuard() const { return ocenium::HurwitzGuard(state_); }
  val AcceptHurwitz(const std::string& text) {
    return Guarded([&] {
      const CoefficientsOutcome outcome = ocenium::AcceptHurwitz(state_, text, separator_);
      if (outcome.accepted) {
        hurwitzEntered_ = true;
        hurwitzText_ = text;
      }
      val out = Object();
      out.set("warning", outcome.warning);
      out.set("accepted", outcome.accepted);
      return out;
    });
  }
  /// "Отмена": the dialog's flag falls, as on the desktop.
  void CancelHurwitz() { hurwitzEntered_ = false; }
  std::string HurwitzDialogClosed() const { return ocenium::HurwitzDialogClosed(hurwitzEntered_); }

  // The estimates file.
  std::string SaveGuard() const { return ocenium::SaveGuard(state_); }
  val SaveBytes() const {
    const std::string bytes = WriteRtfDocument(EstimatesLines(state_, table_));
    return val::global("Uint8Array")
        .new_(emscripten::typed_memory_view(bytes.size(),
                                            reinterpret_cast<const unsigned char*>(bytes.data())));
  }
  /// Open over a file's bytes: {warning} (a refused document or bad counts, nothing changed),
  /// {error} (counts that are not integers) or {} when the table is open.
  val Open(const std::string& bytes) {
    return Guarded([&] {
      val out = Object();
      if (bytes.size() > kMaxDocumentBytes) {
        out.set("warning", std::string(kTooLarge));
        return out;
      }
      std::vector<std::string> lines;
      try {
        lines = ReadDocumentLines(bytes);
      } catch (const DocumentRefused& refused) {
        out.set("warning", std::string(refused.what()));
        return out;
      }
      const std::string warning = OpenEstimatesLines(state_, table_, lines);
      if (!warning.empty()) out.set("warning", warning);
      Opened(warning.empty());
      return out;
    });
  }

  // "Поделиться таблицей".
  std::string ShareFragment() const {
    return ocenium::ShareFragment(EstimatesLines(state_, table_));
  }
  /// {found: false} for a fragment without a table, else as Open.
  val OpenShared(const std::string& fragment) {
    return Guarded([&] {
      val out = Object();
      const auto lines = SharedLines(fragment);
      out.set("found", lines.has_value());
      if (!lines) return out;
      const std::string warning = OpenSharedTable(state_, table_, *lines);
      if (!warning.empty()) out.set("warning", warning);
      Opened(warning.empty());
      return out;
    });
  }

  // The charts window. {warning} or {series: [{title, points: [{x, y, label}]}]}, each point
  // coloured by its place; a bad cell ends the series with {error}, keeping the points added.
  val ChartCriterion(int entry) {
    val out = Object();
    if (!state_.EstimatesAccepted) {
      out.set("warning", std::string("Заполните таблицу критериев и альтернатив."));
      return out;
    }
    val series = val::array();
    out.set("series", series);
    const int n = state_.AlternativeCount;
    const int first = entry >= 1 ? entry : 1;
    const int last = entry >= 1 ? entry : state_.CriterionCount;
    std::vector<val> lists;
    for (int k = first; k <= last; ++k) {
      val one = Object();
      one.set("title", CriterionHeading(k));
      one.set("points", val::array());
      series.call<void>("push", one);
      lists.push_back(one["points"]);
    }
    try {
      // "Все критерии" adds alternative by alternative, so a bad cell stops them all there.
      for (int i = 1; i <= n; ++i) {
        for (int k = first; k <= last; ++k)
          lists[static_cast<std::size_t>(k - first)].call<void>(
              "push", Point(i, CellValue(table_, k, i), table_.Cell(k, i)));
      }
    } catch (const std::exception& e) {
      out.set("error", ErrorReportText(e.what()));
    }
    return out;
  }
  val ChartMethod(int entry) {
    val out = Object();
    if (entry < 0 || entry >= kMethodCount) return out;
    const AnalysisMethod& method = MethodOf(static_cast<MethodIndex>(entry));
    if (!state_.MethodDone[static_cast<std::size_t>(entry)]) {
      out.set("warning", std::string(method.notRun));
      return out;
    }
    val one = Object();
    one.set("title", std::string(method.chartEntry));
    val points = val::array();
    one.set("points", points);
    const int n = state_.AlternativeCount;
    if (const auto* scores = ScoresOf(method.analysis, state_)) {
      for (int i = 1; i <= n; ++i) {
        const double y = (*scores)[Index(i)];
        points.call<void>("push", Point(i, y, FloatToStr(y, separator_)));
      }
    } else {
      // The lexicographic ordering: the first place gets the highest bar.
      for (int i = 1; i <= n; ++i) {
        const std::int32_t rank = state_.LexRank[Index(i)];
        points.call<void>("push", Point(i, n - rank + 1, IntToStr(rank)));
      }
    }
    val series = val::array();
    series.call<void>("push", one);
    out.set("series", series);
    return out;
  }

  /// The coefficients and the Hurwitz coefficient as accepted, for the teaching views' options.
  val AcceptedTexts() const {
    val out = Object();
    out.set("weights", Strings(weightTexts_));
    out.set("hurwitz", hurwitzText_);
    return out;
  }

  // Kept in the browser's storage across reloads: everything the window's run holds.
  val Snapshot() const {
    val out = Object();
    val cells = val::array();
    for (int r = 0; r < EstimatesTable::kStoreSize; ++r) {
      for (int c = 0; c < EstimatesTable::kStoreSize; ++c)
        cells.call<void>("push", table_.Cell(c, r));
    }
    out.set("cells", cells);
    out.set("colCount", table_.ColCount());
    out.set("rowCount", table_.RowCount());
    out.set("enabled", table_.Enabled());
    out.set("editing", table_.Editing());
    out.set("currentCol", table_.CurrentCol());
    out.set("currentRow", table_.CurrentRow());
    out.set("alternatives", state_.AlternativeCount);
    out.set("criteria", state_.CriterionCount);
    out.set("lexRank", Numbers(state_.LexRank));
    out.set("weights", Numbers(state_.Weights));
    out.set("hurwitzCoefficient", state_.HurwitzCoefficient);
    for (const AnalysisMethod& method : kAnalysisMethods) {
      if (const auto* scores = ScoresOf(method.analysis, state_))
        out.set(SnapshotKey(method), Numbers(*scores));
    }
    out.set("weightsEntered", state_.WeightsEntered);
    out.set("estimatesAccepted", state_.EstimatesAccepted);
    out.set("methodDone", Numbers(state_.MethodDone, kMethodFlags));
    out.set("hurwitzEntered", hurwitzEntered_);
    out.set("weightTexts", Strings(weightTexts_));
    out.set("hurwitzText", hurwitzText_);
    out.set("separator", Separator());
    return out;
  }
  /// False, with nothing changed, for a snapshot that is not one of ours (storage another
  /// version wrote, or edited by hand).
  bool Restore(const val& snapshot) {
    try {
      AnalysisState state;
      EstimatesTable table;
      const val cells = snapshot["cells"];
      constexpr int kCells = EstimatesTable::kStoreSize * EstimatesTable::kStoreSize;
      if (!cells.isArray() || cells["length"].as<int>() != kCells) return false;
      for (int i = 0; i < kCells; ++i) {
        table.SetCell(i % EstimatesTable::kStoreSize, i / EstimatesTable::kStoreSize,
                      cells[static_cast<unsigned>(i)].as<std::string>());
      }
      const int colCount = snapshot["colCount"].as<int>();
      const int rowCount = snapshot["rowCount"].as<int>();
      state.AlternativeCount = snapshot["alternatives"].as<int>();
      state.CriterionCount = snapshot["criteria"].as<int>();
      const auto inRange = [](int count) { return count >= kMinCount && count <= kMaxCount; };
      const bool fresh = state.AlternativeCount == 0 && state.CriterionCount == 0;
      if (!fresh && (!inRange(state.AlternativeCount) || !inRange(state.CriterionCount)))
        return false;
      if (colCount < 1 || colCount > EstimatesTable::kStoreSize || rowCount < 1 ||
          rowCount > EstimatesTable::kStoreSize)
        return false;
      table.SetColCount(colCount);
      table.SetRowCount(rowCount);
      table.SetEnabled(snapshot["enabled"].as<bool>());
      table.SetEditing(snapshot["editing"].as<bool>());
      table.SetCurrentCell(snapshot["currentCol"].as<int>(), snapshot["currentRow"].as<int>());
      if (!ReadNumbers(snapshot["lexRank"], state.LexRank) ||
          !ReadNumbers(snapshot["weights"], state.Weights) ||
          !std::all_of(kAnalysisMethods.begin(), kAnalysisMethods.end(),
                       [&](const AnalysisMethod& method) {
                         return method.formula == nullptr ||
                                ReadNumbers(snapshot[SnapshotKey(method)],
                                            state.Scores[static_cast<std::size_t>(*method.index)]);
                       }) ||
          !ReadNumbers(snapshot["methodDone"], state.MethodDone, kMethodFlags))
        return false;
      for (const std::int32_t rank : state.LexRank) {
        if (rank < -1 || rank > kMaxCount) return false;
      }
      state.HurwitzCoefficient = snapshot["hurwitzCoefficient"].as<double>();
      state.WeightsEntered = snapshot["weightsEntered"].as<bool>();
      state.EstimatesAccepted = snapshot["estimatesAccepted"].as<bool>();
      std::vector<std::string> weightTexts = StringsOf(snapshot["weightTexts"]);
      state_ = state;
      table_ = table;
      hurwitzEntered_ = snapshot["hurwitzEntered"].as<bool>();
      weightTexts_ = std::move(weightTexts);
      hurwitzText_ = snapshot["hurwitzText"].as<std::string>();
      SetSeparator(snapshot["separator"].as<std::string>());
      return true;
    } catch (const std::exception&) {
      return false;
    }
  }

 private:
  static val Point(int x, double y, const std::string& label) {
    val point = Object();
    point.set("x", x);
    point.set("y", y);
    point.set("label", label);
    point.set("color", static_cast<double>(kChartPalette[Index(x) % kChartPalette.size()]));
    return point;
  }

  // An opened table has no coefficients yet: the weighted methods wait for the dialog again.
  void Opened(bool opened) {
    if (opened) weightTexts_.clear();
  }

  AnalysisState state_;
  EstimatesTable table_;
  bool hurwitzEntered_ = false;
  char separator_ = ',';
  std::vector<std::string> weightTexts_;
  std::string hurwitzText_;
};

// What the page lists from the core's own tables: the analyses in menu order with their
// charts entries, and the limits of a cell and of the counts.
val Methods() {
  val list = val::array();
  for (const AnalysisMethod& method : kAnalysisMethods) {
    val row = Object();
    row.set("name", std::string(method.name));
    row.set("chartEntry", std::string(method.chartEntry));
    row.set("index", method.index ? static_cast<int>(*method.index) : -1);
    row.set("needs", method.needs == AnalysisInput::Weights              ? "weights"
                     : method.needs == AnalysisInput::HurwitzCoefficient ? "hurwitz"
                                                                         : "");
    list.call<void>("push", row);
  }
  return list;
}

val Limits() {
  val out = Object();
  out.set("minCount", kMinCount);
  out.set("maxCount", kMaxCount);
  out.set("maxCellChars", static_cast<double>(kMaxLineChars));
  out.set("defaultCount", EstimatesTable::kDefaultCount);
  out.set("alternativePrefix", std::string(kAlternativePrefix));
  out.set("duplicatesPrefix", std::string(messages::kDuplicatesPrefix));
  return out;
}

// The Pareto plot's picture: its size, background and axes.
val ParetoPicture() {
  val out = Object();
  out.set("size", kParetoPictureSize);
  out.set("background", static_cast<double>(kParetoBackground));
  val lines = val::array();
  for (const PlotLine& line : ParetoAxes()) {
    val one = val::array();
    one.call<void>("push", line.from.x, line.from.y, line.to.x, line.to.y);
    lines.call<void>("push", one);
  }
  out.set("lines", lines);
  return out;
}

std::string CriterionName(int criterion) { return CriterionHeading(criterion); }

EMSCRIPTEN_BINDINGS(ocenium) {
  emscripten::class_<Session>("Session")
      .constructor<>()
      .function("colCount", &Session::ColCount)
      .function("rowCount", &Session::RowCount)
      .function("enabled", &Session::Enabled)
      .function("editing", &Session::Editing)
      .function("currentCol", &Session::CurrentCol)
      .function("currentRow", &Session::CurrentRow)
      .function("setCurrentCell", &Session::SetCurrentCell)
      .function("cell", &Session::Cell)
      .function("setCell", &Session::SetCell)
      .function("alternativeCount", &Session::AlternativeCount)
      .function("criterionCount", &Session::CriterionCount)
      .function("estimatesAccepted", &Session::EstimatesAccepted)
      .function("weightsEntered", &Session::WeightsEntered)
      .function("hurwitzEntered", &Session::HurwitzEntered)
      .function("weight", &Session::Weight)
      .function("hurwitzCoefficient", &Session::HurwitzCoefficient)
      .function("floatText", &Session::FloatText)
      .function("separator", &Session::Separator)
      .function("setSeparator", &Session::SetSeparator)
      .function("newTable", &Session::NewTable)
      .function("accept", &Session::Accept)
      .function("edit", &Session::Edit)
      .function("addCriterion", &Session::AddCriterion)
      .function("addAlternative", &Session::AddAlternative)
      .function("deleteCriterion", &Session::DeleteCriterion)
      .function("deleteAlternative", &Session::DeleteAlternative)
      .function("run", &Session::Run)
      .function("guard", &Session::Guard)
      .function("paretoPlot", &Session::ParetoPlot)
      .function("coefficientsGuard", &Session::CoefficientsGuard)
      .function("acceptCoefficients", &Session::AcceptCoefficients)
      .function("coefficientsDialogClosed", &Session::CoefficientsDialogClosed)
      .function("hurwitzGuard", &Session::HurwitzGuard)
      .function("acceptHurwitz", &Session::AcceptHurwitz)
      .function("cancelHurwitz", &Session::CancelHurwitz)
      .function("hurwitzDialogClosed", &Session::HurwitzDialogClosed)
      .function("saveGuard", &Session::SaveGuard)
      .function("saveBytes", &Session::SaveBytes)
      .function("open", &Session::Open)
      .function("shareFragment", &Session::ShareFragment)
      .function("openShared", &Session::OpenShared)
      .function("chartCriterion", &Session::ChartCriterion)
      .function("chartMethod", &Session::ChartMethod)
      .function("acceptedTexts", &Session::AcceptedTexts)
      .function("snapshot", &Session::Snapshot)
      .function("restore", &Session::Restore);
  emscripten::function("methods", &Methods);
  emscripten::function("limits", &Limits);
  emscripten::function("criterionName", &CriterionName);
  emscripten::function("paretoPicture", &ParetoPicture);
}

}  // namespace ocenium::web
