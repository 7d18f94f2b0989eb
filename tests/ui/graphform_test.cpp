// The charts window: its picks, 3D switches and bars, its layout, and its opening through the
// main window's charts command. Message boxes are answered by a timer while they block.

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "core/model/analysis_state.h"
#include "core/model/estimates_table.h"
#include "tests/ui/modal_driver.h"
#include "tests/ui/table_fixture.h"
#include "ui/Graphunit.h"
#include "ui/Platform.h"
#include "ui/Startup.h"
#include "ui/chart/bar_chart.h"

using ocenium::chart::BarChart;
using ocenium::ui::testing::Child;
using ocenium::ui::testing::Local;
using ocenium::ui::testing::ModalDriver;
using ocenium::ui::testing::Table;

namespace {

// Checks the charts window from two sides. GraphFormTest builds a TGraphForm on its own state_ and
// table_: a test fills them through Table, refreshes the criterion list, picks entries with Pick,
// and reads the points back from the chart series. ChartsCommandTest starts the whole set of
// windows and opens the charts by the menu action, so its steps run in handlers queued on the
// ModalDriver while the dialog blocks. A handler has to be queued before the click or trigger that
// opens its dialog. The main function at the end runs both classes and joins their results.
const QString kTableWarning = QStringLiteral("Заполните таблицу критериев и альтернатив.");

/// A point as the chart holds it.
struct P {
  // The number of the alternative, from 1.
  double x;
  // The height of the bar. It can differ from the label: the lexicographic chart marks a bar of
  // height 3 with rank "1".
  double y;
  QString label;
};

// Copies a series, counted from 0, into a list that QCOMPARE can compare and print. The order of
// the points is kept, so a wrong order fails as well.
QList<P> Points(BarChart& chart, int series) {
  QList<P> points;
  for (int i = 0; i < chart.Series(series).Count(); ++i) {
    const auto& p = chart.Series(series).Point(i);
    points.push_back({p.x, p.y, p.label});
  }
  return points;
}

// Compares the doubles exactly. That works because the expected values are written as the same
// expressions or numbers that go into the state, such as 1.0 / 3.
bool operator==(const P& a, const P& b) { return a.x == b.x && a.y == b.y && a.label == b.label; }

// Found by Qt Test through the argument's type when a comparison fails. The string is allocated on
// the heap, and Qt Test frees it.
char* toString(const P& p) {
  return QTest::toString(QStringLiteral("(%1, %2, %3)").arg(p.x).arg(p.y).arg(p.label));
}

// Gives the series numbers from 0 in rising order, so it can be compared with a plain list.
QList<int> ActiveSeries(BarChart& chart) {
  QList<int> active;
  for (int k = 0; k < chart.SeriesCount(); ++k)
    if (chart.Series(k).Active()) active.push_back(k);
  return active;
}

/// Picks entry `index` of a list as a user does: the list shows it, then the pick is reported.
void Pick(QComboBox* list, int index) {
  // Setting the index in code does not emit activated, which Qt reserves for the user's choice.
  // Without the second line the window would not learn of the pick.
  list->setCurrentIndex(index);
  emit list->activated(index);
}

// Gives each cell its own value: criterion 2 of alternative 1 is "21". A mix-up of row and column,
// or a neighbour's cell, therefore shows in the result.
std::string TenTimes(int k, int i) { return std::to_string(10 * k + i); }

}  // namespace

class GraphFormTest : public QObject {
  Q_OBJECT

  ocenium::AnalysisState state_;
  ocenium::EstimatesTable table_;
  std::unique_ptr<TGraphForm> form_;

  // The window's controls, found by their names.
  BarChart& Chart1() const { return *Child<BarChart>(form_.get(), "Chart1"); }
  BarChart& Chart2() const { return *Child<BarChart>(form_.get(), "Chart2"); }
  QComboBox* ComboBox1() const { return Child<QComboBox>(form_.get(), "ComboBox1"); }
  QComboBox* ComboBox2() const { return Child<QComboBox>(form_.get(), "ComboBox2"); }
  QCheckBox* CheckBox1() const { return Child<QCheckBox>(form_.get(), "CheckBox1"); }
  QCheckBox* CheckBox2() const { return Child<QCheckBox>(form_.get(), "CheckBox2"); }
  QScrollBar* ScrollBar1() const { return Child<QScrollBar>(form_.get(), "ScrollBar1"); }
  QScrollBar* ScrollBar2() const { return Child<QScrollBar>(form_.get(), "ScrollBar2"); }
  QScrollBar* ScrollBar3() const { return Child<QScrollBar>(form_.get(), "ScrollBar3"); }
  QScrollBar* ScrollBar4() const { return Child<QScrollBar>(form_.get(), "ScrollBar4"); }
  QScrollBar* ScrollBar5() const { return Child<QScrollBar>(form_.get(), "ScrollBar5"); }
  QScrollBar* ScrollBar6() const { return Child<QScrollBar>(form_.get(), "ScrollBar6"); }
  TRadioGroup* RadioGroup1() const { return Child<TRadioGroup>(form_.get(), "RadioGroup1"); }
  TRadioGroup* RadioGroup2() const { return Child<TRadioGroup>(form_.get(), "RadioGroup2"); }
  QPushButton* BitBtn1() const { return Child<QPushButton>(form_.get(), "BitBtn1"); }
  QPushButton* BitBtn2() const { return Child<QPushButton>(form_.get(), "BitBtn2"); }

 private slots:
  // Runs before each data row. The state and table are emptied before the form is built on them,
  // so no flag or score of an earlier row remains.
  void init() {
    state_ = {};
    table_ = {};
    form_ = std::make_unique<TGraphForm>(state_, table_);
    form_->EnsureContents();  // the tests read the controls of a window not yet shown
  }
  void cleanup() { form_.reset(); }

  // -------------------------------------------------------------------------------------------
  // The window as designed

  void layout_data() {
    // `text` is whatever the control shows: a caption, a title, or the prompt in a list's field.
    // For the scroll bars it is empty, as they show none.
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("place");
    QTest::addColumn<QString>("text");
    QTest::newRow("Chart1") << "Chart1" << QRect(8, 8, 545, 250) << "По критериям";
    QTest::newRow("Chart2") << "Chart2" << QRect(8, 272, 545, 250) << "Общая оценка";
    QTest::newRow("ComboBox1") << "ComboBox1" << QRect(568, 8, 145, 21) << "Выберите критерий";
    QTest::newRow("CheckBox1") << "CheckBox1" << QRect(612, 32, 97, 17) << "3D";
    QTest::newRow("ScrollBar1") << "ScrollBar1" << QRect(576, 50, 121, 17) << "";
    QTest::newRow("Label2") << "Label2" << QRect(600, 72, 65, 16) << "Поворот";
    QTest::newRow("ScrollBar2") << "ScrollBar2" << QRect(576, 88, 121, 17) << "";
    QTest::newRow("Label3") << "Label3" << QRect(600, 112, 75, 16) << "Вращение";
    QTest::newRow("ScrollBar3") << "ScrollBar3" << QRect(576, 128, 121, 17) << "";
    QTest::newRow("RadioGroup1") << "RadioGroup1" << QRect(568, 160, 145, 65) << "Сохранение:";
    QTest::newRow("BitBtn2") << "BitBtn2" << QRect(592, 227, 89, 30) << "Сохранить";
    QTest::newRow("RadioGroup2") << "RadioGroup2" << QRect(568, 272, 145, 65) << "Печать:";
    QTest::newRow("BitBtn1") << "BitBtn1" << QRect(592, 339, 89, 29) << "   Печать";
    QTest::newRow("ComboBox2") << "ComboBox2" << QRect(568, 376, 145, 21) << "Выберите метод";
    QTest::newRow("CheckBox2") << "CheckBox2" << QRect(610, 400, 97, 17) << "3D";
    QTest::newRow("ScrollBar4") << "ScrollBar4" << QRect(576, 418, 121, 17) << "";
    QTest::newRow("Label5") << "Label5" << QRect(608, 440, 65, 16) << "Поворот";
    QTest::newRow("ScrollBar5") << "ScrollBar5" << QRect(576, 456, 121, 17) << "";
    QTest::newRow("Label6") << "Label6" << QRect(608, 480, 75, 16) << "Вращение";
    QTest::newRow("ScrollBar6") << "ScrollBar6" << QRect(576, 496, 121, 17) << "";
  }
  void layout() {
    QFETCH(QString, name);
    QFETCH(QRect, place);
    QFETCH(QString, text);
    // Looks the control up as a plain QWidget, since the type differs from row to row.
    auto* control = form_->findChild<QWidget*>(name);
    QVERIFY(control != nullptr);
    QCOMPARE(control->pos(), place.topLeft());
    QCOMPARE(control->height(), place.height());
    // Labels may grow to fit their text in this font; nothing else changes size.
    if (qobject_cast<QLabel*>(control) != nullptr)
      QVERIFY(control->width() >= place.width());
    else
      QCOMPARE(control->width(), place.width());
    // The control must lie fully within the window, including a label that has grown beyond its
    // designed width.
    QVERIFY(QRect(QPoint(0, 0), form_->size()).contains(control->geometry()));
    // Of these casts, the one that fits the control's type does its check and the others give
    // null. A scroll bar matches none of them.
    if (auto* label = qobject_cast<QLabel*>(control)) QCOMPARE(label->text(), text);
    if (auto* button = qobject_cast<QAbstractButton*>(control)) QCOMPARE(button->text(), text);
    if (auto* group = qobject_cast<QGroupBox*>(control)) QCOMPARE(group->title(), text);
    if (auto* list = qobject_cast<QComboBox*>(control)) QCOMPARE(list->currentText(), text);
    if (auto* chart = qobject_cast<BarChart*>(control)) QCOMPARE(chart->Title(), text);
    // What a screen reader says: the visible caption (a bar's: what it turns, and of which chart).
    QVERIFY(!control->accessibleName().isEmpty());
    // The comparison ignores the blanks in front of "   Печать". Check boxes are left out because
    // both read "3D"; for them a name that is not empty is enough.
    if (!text.trimmed().isEmpty() && qobject_cast<QCheckBox*>(control) == nullptr)
      QCOMPARE(control->accessibleName(), text.trimmed());
    // No text is cut off.
    if (auto* label = qobject_cast<QLabel*>(control))
      QVERIFY(label->width() >= label->sizeHint().width());
  }

  void windowAndChartDesign() {
    QCOMPARE(form_->windowTitle(), QStringLiteral("Графики"));
    QVERIFY(!(form_->windowFlags() & Qt::WindowMaximizeButtonHint));
    QVERIFY(form_->windowFlags() & Qt::WindowMinimizeButtonHint);
    BarChart& c1 = Chart1();
    BarChart& c2 = Chart2();
    // One series for each of up to 20 criteria. The second chart shows one method at a time and
    // needs a single series.
    QCOMPARE(c1.SeriesCount(), 20);
    QCOMPARE(c2.SeriesCount(), 1);
    QCOMPARE(c1.GradientStart(), QColor(Qt::white));
    QCOMPARE(c1.GradientEnd(), QColor(Qt::blue));
    QCOMPARE(c2.GradientStart(), QColor(Qt::blue));
    QCOMPARE(c2.GradientEnd(), QColor(Qt::white));
    for (BarChart* chart : {&c1, &c2}) {
      QVERIFY(chart->GradientVisible());
      QCOMPARE(chart->GradientDirectionValue(), ocenium::chart::GradientDirection::TopBottom);
      QVERIFY(chart->BackWallClear());
      QCOMPARE(chart->BackWallColor(), QColor(Qt::white));
      QVERIFY(!chart->BottomAxisVisible());
      QCOMPARE(chart->LegendTextValue(), ocenium::chart::LegendText::XValue);
      QCOMPARE(chart->LegendColorWidth(), 30);
      QCOMPARE(chart->MultiBarValue(), ocenium::chart::MultiBar::Side);
      // The component's initial 3D state, which the window relies on.
      QVERIFY(chart->View3D());
      QCOMPARE(chart->Chart3DPercent(), 15);
      QVERIFY(chart->Orthogonal());
      // The chart starts at 345 while its angle bars stand at 360, so the bars do not describe the
      // chart until they are moved. Other tests depend on this difference.
      QCOMPARE(chart->Rotation(), 345);
      QCOMPARE(chart->Elevation(), 345);
      QCOMPARE(chart->Perspective(), 15);
      for (int k = 0; k < chart->SeriesCount(); ++k) {
        auto& s = chart->Series(k);
        QVERIFY(s.ColorEachPoint());
        QCOMPARE(s.BarStyle(), ocenium::chart::BarStyle::RectGradient);
        QVERIFY(s.MarksVisible());
        QCOMPARE(s.MarksStyle(), ocenium::chart::MarksStyle::Label);
        QCOMPARE(s.ArrowLength(), 20);
        QCOMPARE(s.SeriesColor(), QColor(Qt::red));
      }
    }
    QVERIFY(c1.DepthAxisVisible() && !c1.DepthAxisLabels());
    QVERIFY(!c2.DepthAxisVisible());
    QCOMPARE(c1.LegendStyleValue(), ocenium::chart::LegendStyle::Values);
    QCOMPARE(c2.LegendStyleValue(), ocenium::chart::LegendStyle::Automatic);
    QVERIFY(c1.AnimatedZoom());
    QVERIFY(!c2.AnimatedZoom());
    // Bars: ranges, positions, step 1.
    const struct {
      // The depth bars match the charts' initial 15 percent; the angle bars start at their upper
      // end.
      QScrollBar* bar;
      int min, max, pos;
    } bars[] = {{ScrollBar1(), 1, 100, 15},  {ScrollBar2(), 0, 360, 360},
                {ScrollBar3(), 0, 360, 360}, {ScrollBar4(), 1, 100, 15},
                {ScrollBar5(), 0, 360, 360}, {ScrollBar6(), 0, 360, 360}};
    for (const auto& b : bars) {
      QCOMPARE(b.bar->minimum(), b.min);
      QCOMPARE(b.bar->maximum(), b.max);
      QCOMPARE(b.bar->value(), b.pos);
      QCOMPARE(b.bar->singleStep(), 1);
      // A page step equal to the single step makes a click beside the handle move the bar by 1 as
      // well.
      QCOMPARE(b.bar->pageStep(), 1);
      QVERIFY(b.bar->isEnabled());
    }
    // The save and print choices.
    for (TRadioGroup* group : {RadioGroup1(), RadioGroup2()}) {
      QCOMPARE(group->Count(), 3);
      QCOMPARE(group->ItemIndex(), 0);
      QCOMPARE(group->Button(0)->text(), QStringLiteral("1-й график"));
      QCOMPARE(group->Button(1)->text(), QStringLiteral("2-й график"));
      QCOMPARE(group->Button(2)->text(), QStringLiteral("Все графики"));
    }
    // The method list: seven fixed entries, no selection.
    const QStringList methods{
        "Лексикографический анализ", "Обобщенный критерий", "Взвешанная сумма",
        "Взвешанное произведение",   "Азартный игрок",      "Осторожный игрок",
        "Критерий Гурвица"};
    // The order is part of the behaviour: entry p belongs to MethodDone[p], and miGambler serves
    // both as a flag index and as a list entry.
    QCOMPARE(ComboBox2()->count(), 7);
    for (int p = 0; p < 7; ++p) QCOMPARE(ComboBox2()->itemText(p), methods[p]);
    QCOMPARE(ComboBox2()->currentIndex(), -1);
  }

  // -------------------------------------------------------------------------------------------
  // Criterion list

  void criterionListEntries_data() {
    // Entry 0 stands for all criteria and entry k for criterion k, so a table with m criteria
    // gives m + 1 entries.
    QTest::addColumn<int>("m");
    QTest::addColumn<QStringList>("entries");
    QTest::newRow("no table yet") << 0 << QStringList{"Все критерии"};
    QTest::newRow("3 criteria") << 3
                                << QStringList{"Все критерии", "Критерий 1", "Критерий 2",
                                               "Критерий 3"};
    QStringList twelve{"Все критерии"};
    // Built by number, so sorting the entries as text, which would put 10 before 2, fails.
    for (int k = 1; k <= 12; ++k) twelve << QStringLiteral("Критерий %1").arg(k);
    QTest::newRow("12 criteria: 10 after 9") << 12 << twelve;
  }
  void criterionListEntries() {
    QFETCH(int, m);
    QFETCH(QStringList, entries);
    form_->FillCriterionList(5);  // an earlier opening with more criteria
    // The second call must replace the list of the first one, not add to it; with m = 0 one entry
    // remains.
    form_->FillCriterionList(m);
    QStringList items;
    for (int i = 0; i < ComboBox1()->count(); ++i) items << ComboBox1()->itemText(i);
    QCOMPARE(items, entries);
    // Without a selection the field shows the prompt, which is not itself an entry of the list.
    QCOMPARE(ComboBox1()->currentIndex(), -1);
    QCOMPARE(ComboBox1()->currentText(), QStringLiteral("Выберите критерий"));
  }

  void listPopupsShowTheirLongestEntry() {
    // A drop-down as wide as its field cut the longest entries ("Лексикогр…ий анализ").
    form_->FillCriterionList(12);
    // The window has to be on the screen before a drop-down can be opened and measured.
    form_->show();
    QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
    for (QComboBox* list : {ComboBox1(), ComboBox2()}) {
      list->showPopup();
      QAbstractItemView* entries = list->view();
      // Opening may take a few turns of the event loop, so the check is repeated until it holds or
      // times out.
      QTRY_VERIFY(entries->isVisible());
      for (int row = 0; row < list->count(); ++row) {
        const QModelIndex entry = entries->model()->index(row, 0);
        // Twelve criteria make thirteen entries, which may be more than the drop-down shows at
        // once.
        entries->scrollTo(entry);
        QVERIFY2(entries->viewport()->width() >= entries->sizeHintForIndex(entry).width(),
                 qPrintable(list->itemText(row)));
      }
      list->hidePopup();
    }
  }

  void criterionPicks_data() {
    QTest::addColumn<int>("n");
    QTest::addColumn<int>("m");
    QTest::addColumn<int>("entry");
    QTest::addColumn<QList<int>>("active");
    QTest::addColumn<QList<QList<P>>>("points");  // of each active series
    // The expected counterpart of TenTimes: for k = 2 and n = 3 it gives the points (1, 21), (2,
    // 22), (3, 23), marked with the same numbers.
    const auto pts = [](int k, int n) {
      QList<P> list;
      for (int i = 1; i <= n; ++i)
        list.push_back({double(i), 10.0 * k + i, QString::number(10 * k + i)});
      return list;
    };
    QTest::newRow("all criteria, 3 x 2")
        << 3 << 2 << 0 << QList<int>{0, 1} << QList<QList<P>>{pts(1, 3), pts(2, 3)};
    // A single criterion is drawn in series 0, whatever its number. Series 1 must then be inactive
    // and empty.
    QTest::newRow("criterion 2 of 2") << 3 << 2 << 2 << QList<int>{0} << QList<QList<P>>{pts(2, 3)};
    // Entry 10 has to mean criterion 10, with the values 101 to 104, and not be confused with
    // criterion 1.
    QTest::newRow("criterion 10 of 12")
        << 4 << 12 << 10 << QList<int>{0} << QList<QList<P>>{pts(10, 4)};
    QList<int> all20;
    QList<QList<P>> points20;
    // Fills the full range of the chart: criterion k goes to series k - 1.
    for (int k = 1; k <= 20; ++k) {
      all20 << k - 1;
      points20 << pts(k, 2);
    }
    QTest::newRow("all 20 criteria") << 2 << 20 << 0 << all20 << points20;
  }
  void criterionPicks() {
    QFETCH(int, n);
    QFETCH(int, m);
    QFETCH(int, entry);
    QFETCH(QList<int>, active);
    QFETCH(QList<QList<P>>, points);
    ModalDriver driver;
    Table(state_, table_, n, m, TenTimes);
    // The list has to be filled by hand, as the charts command that normally does so is not
    // involved here.
    form_->FillCriterionList(m);
    // A pick of another entry first: the next pick replaces it whole.
    Pick(ComboBox1(), entry == 0 ? 1 : 0);
    Pick(ComboBox1(), entry);
    Pick(ComboBox1(), entry);  // the same again does not add points
    QVERIFY(driver.boxes.isEmpty());
    QCOMPARE(ActiveSeries(Chart1()), active);
    for (int a = 0; a < active.size(); ++a) QCOMPARE(Points(Chart1(), active[a]), points[a]);
    // Hiding a series is not enough; its points from the earlier pick must be gone too.
    for (int k = 0; k < 20; ++k)
      if (!active.contains(k)) QCOMPARE(Chart1().Series(k).Count(), 0);
    // An accepted pick stays selected, unlike a refused one.
    QCOMPARE(ComboBox1()->currentIndex(), entry);
    // A bar's tooltip names its alternative and criterion, then its mark.
    const int last = static_cast<int>(active.size()) - 1;
    const P& bar = points[last][n - 1];
    QCOMPARE(Chart1().BarText(active[last], n - 1), QStringLiteral("Альт.%1, Критерий %2: %3")
                                                        .arg(n)
                                                        .arg(entry == 0 ? active[last] + 1 : entry)
                                                        .arg(bar.label));
  }

  void labelsAreTheCellTexts() {
    // Hexadecimal and leading zeros convert, and the mark shows the text as typed.
    ModalDriver driver;
    // The callback ignores the criterion, as there is just one, and turns the alternative's number
    // from 1 into an index from 0.
    const std::vector<std::string> cells{"007", "$1A", " 5"};
    Table(state_, table_, 3, 1, [&](int, int i) { return cells[std::size_t(i - 1)]; });
    form_->FillCriterionList(1);
    Pick(ComboBox1(), 1);
    // "$1A" gives a bar of height 26 and "007" one of height 7, while the marks keep the dollar
    // sign, the zeros and the blank.
    QCOMPARE(Points(Chart1(), 0), (QList<P>{{1, 7, "007"}, {2, 26, "$1A"}, {3, 5, " 5"}}));
  }

  void criterionRefusedWithoutAcceptedTable_data() {
    QTest::addColumn<int>("m");
    QTest::addColumn<int>("entry");
    QTest::newRow("no table: the only entry") << 0 << 0;
    QTest::newRow("table being edited: all criteria") << 3 << 0;
    QTest::newRow("table being edited: criterion 2") << 3 << 2;
  }
  void criterionRefusedWithoutAcceptedTable() {
    // With m = 0 the list offers no criteria. The table below still gets one criterion, so it is
    // the flag and not an empty table that causes the refusal.
    QFETCH(int, m);
    QFETCH(int, entry);
    ModalDriver driver;
    // Charts drawn earlier, then the table was put back into editing.
    Table(state_, table_, 3, std::max(m, 1), TenTimes);
    form_->FillCriterionList(m);
    // Draws something first, so the checks below prove that the refusal clears the chart. With m =
    // 0 this step is skipped.
    if (m > 0) Pick(ComboBox1(), 0);
    // Changed behind the form's back: the form must read the flag at the time of the pick.
    state_.EstimatesAccepted = false;
    Pick(ComboBox1(), entry);
    QCOMPARE(driver.boxes.size(), 1);
    QCOMPARE(driver.boxes[0].caption, QStringLiteral("Внимание!"));
    QCOMPARE(driver.boxes[0].text, kTableWarning);
    // Blank and without selection, the prompt back in the field.
    QVERIFY(ActiveSeries(Chart1()).isEmpty());
    // Checks the points of the 20 series as well as their visibility, since a hidden series could
    // still hold old ones.
    for (int k = 0; k < 20; ++k) QCOMPARE(Chart1().Series(k).Count(), 0);
    QCOMPARE(ComboBox1()->currentIndex(), -1);
    QCOMPARE(ComboBox1()->currentText(), QStringLiteral("Выберите критерий"));
  }

  void badCellEndsThePickKeepingEarlierPoints_data() {
    // The cells are read alternative by alternative. Series 0 therefore has alternatives 1 and 2
    // when cell (2, 2) fails, and series 1 has alternative 1. Reading criterion by criterion would
    // give 3 and 1.
    QTest::addColumn<int>("entry");
    QTest::addColumn<QList<int>>("active");
    QTest::addColumn<QList<int>>("counts");  // points of series 0 and 1
    // Cell (2, 2) is bad. All criteria: (1,1), (2,1), (1,2) come before it.
    QTest::newRow("all criteria") << 0 << QList<int>{0, 1} << QList<int>{2, 1};
    // Criterion 2 is drawn alone in series 0. Alternative 1 is in place when alternative 2 fails,
    // and alternative 3 is not reached.
    QTest::newRow("criterion 2") << 2 << QList<int>{0} << QList<int>{1, 0};
  }
  void badCellEndsThePickKeepingEarlierPoints() {
    QFETCH(int, entry);
    QFETCH(QList<int>, active);
    QFETCH(QList<int>, counts);
    ModalDriver driver;
    // An opened file is not validated: acceptance does not rule the cell out.
    Table(state_, table_, 3, 2, [](int k, int i) { return k == 2 && i == 2 ? "abc" : "50"; });
    form_->FillCriterionList(2);
    Pick(ComboBox1(), entry);
    // One box shows that the pick ends at the bad cell instead of going on and reporting again.
    QCOMPARE(driver.boxes.size(), 1);
    QCOMPARE(driver.boxes[0].icon, QMessageBox::Critical);
    QVERIFY2(driver.boxes[0].text.contains(QStringLiteral("'abc' is not a valid integer value")),
             qPrintable(driver.boxes[0].text));
    // The series stay active with their partial points; a bad cell does not blank the chart as a
    // refused pick does.
    QCOMPARE(ActiveSeries(Chart1()), active);
    QCOMPARE(Chart1().Series(0).Count(), counts[0]);
    QCOMPARE(Chart1().Series(1).Count(), counts[1]);
  }

  // -------------------------------------------------------------------------------------------
  // Method list

  void methodNotRun_data() {
    // The entry is also the index of the method's flag, so a message attached to the wrong method
    // fails its row.
    QTest::addColumn<int>("entry");
    QTest::addColumn<QString>("message");
    QTest::newRow("lexicographic") << 0 << "Произведите лексикографический анализ.";
    QTest::newRow("generalized") << 1 << "Произведите анализ методом обобщенного критерия.";
    QTest::newRow("weighted sum") << 2 << "Произведите анализ методом взвешанной суммы.";
    QTest::newRow("weighted product")
        << 3 << "Произведите анализ методом взвешанного произведения.";
    QTest::newRow("gambler") << 4 << "Произведите анализ методом азартного игрока.";
    QTest::newRow("cautious") << 5 << "Произведите анализ методом осторожного игрока.";
    QTest::newRow("Hurwitz, no full stop") << 6 << "Произведите анализ методом Гурвица";
  }
  void methodNotRun() {
    QFETCH(int, entry);
    QFETCH(QString, message);
    ModalDriver driver;
    // Every other method has run; this one's results are from an older table.
    Table(state_, table_, 3, 2, TenTimes);
    // With the other six flags set, a check that looked at the wrong flag would draw a chart and
    // show no message.
    state_.MethodDone.fill(true);
    state_.LexRank = {1, 2, 3};
    Pick(ComboBox2(), entry);
    // Makes sure there are bars to remove before the refusal is tested.
    QCOMPARE(Chart2().Series(0).Count(), 3);
    // Clears just this method's flag. The scores stay in the state, so it is the flag that must
    // stop the pick.
    state_.MethodDone[std::size_t(entry)] = false;
    Pick(ComboBox2(), entry);
    QCOMPARE(driver.boxes.size(), 1);
    QCOMPARE(driver.boxes[0].caption, QStringLiteral("Внимание!"));
    QCOMPARE(driver.boxes[0].text, message);
    // Blank but active; the prompt back in the field.
    QVERIFY(Chart2().Series(0).Active());
    // The refused pick empties the series but leaves it active, unlike the criterion chart, which
    // ends up with no active series.
    QCOMPARE(Chart2().Series(0).Count(), 0);
    QCOMPARE(ComboBox2()->currentIndex(), -1);
    QCOMPARE(ComboBox2()->currentText(), QStringLiteral("Выберите метод"));
  }

  void methodPicks_data() {
    QTest::addColumn<int>("entry");
    // x is the alternative, y the bar's height and the label the mark above it. For the
    // lexicographic method with three alternatives the height is 4 - rank, so ranks 3, 2, 1 give
    // heights 1, 2, 3.
    QTest::addColumn<QList<P>>("points");
    QTest::newRow("lexicographic: first place tallest, marks the ranks")
        << 0 << QList<P>{{1, 1, "3"}, {2, 2, "2"}, {3, 3, "1"}};
    // Whole numbers are marked without a decimal part, and a third is marked with 15 digits
    // although the bar has the full value.
    QTest::newRow("generalized") << 1
                                 << QList<P>{{1, 52.5, Local("52,5")},
                                             {2, 85, "85"},
                                             {3, 1.0 / 3, Local("0,333333333333333")}};
    QTest::newRow("weighted sum") << 2
                                  << QList<P>{{1, 2, "2"}, {2, 0, "0"}, {3, 0.25, Local("0,25")}};
    QTest::newRow("weighted product")
        << 3 << QList<P>{{1, 3, "3"}, {2, 0, "0"}, {3, 0.25, Local("0,25")}};
    QTest::newRow("gambler: 85 without a decimal part")
        << 4 << QList<P>{{1, 85, "85"}, {2, 52.5, Local("52,5")}, {3, 100, "100"}};
    QTest::newRow("cautious") << 5 << QList<P>{{1, 5, "5"}, {2, 0, "0"}, {3, 0.25, Local("0,25")}};
    QTest::newRow("Hurwitz") << 6 << QList<P>{{1, 6, "6"}, {2, 0, "0"}, {3, 0.25, Local("0,25")}};
  }
  void methodPicks() {
    QFETCH(int, entry);
    QFETCH(QList<P>, points);
    ModalDriver driver;
    // The method chart does not look at the table's acceptance, only at the method's flag.
    Table(state_, table_, 3, 2, TenTimes, /*accepted=*/false);
    // The seven methods get different results, so a chart drawn from another method's list cannot
    // match the expected points.
    state_.LexRank = {3, 2, 1};
    state_.GeneralizedScores = {52.5, 85, 1.0 / 3};
    state_.WeightedSumScores = {2, 0, 0.25};
    state_.WeightedProductScores = {3, 0, 0.25};
    state_.GamblerScores = {85, 52.5, 100};
    state_.CautiousScores = {5, 0, 0.25};
    state_.HurwitzScores = {6, 0, 0.25, 99};  // entry 3 lies beyond n: not charted
    // The one flag that is set; the pick of another entry below is refused because of it.
    state_.MethodDone[std::size_t(entry)] = true;
    Pick(ComboBox2(), (entry + 1) % 7);  // another method first (refused)
    Pick(ComboBox2(), entry);
    Pick(ComboBox2(), entry);
    // That single box comes from the other method. The two picks of this method added none, and
    // the second did not double the points.
    QCOMPARE(driver.boxes.size(), 1);
    QCOMPARE(Points(Chart2(), 0), points);
    QVERIFY(Chart2().Series(0).Active());
    QCOMPARE(ComboBox2()->currentIndex(), entry);
    // The tooltip names the method; the text for screen readers lists the marks.
    QCOMPARE(Chart2().BarText(0, 0),
             QStringLiteral("Альт.1, %1: %2").arg(ComboBox2()->itemText(entry), points[0].label));
    // A title line followed by one line per alternative. It uses the marks and not the heights, so
    // ranks are read out as ranks.
    QCOMPARE(Chart2().TextEquivalent(),
             QStringLiteral("Общая оценка\nАльт.1: %1\nАльт.2: %2\nАльт.3: %3")
                 .arg(points[0].label, points[1].label, points[2].label));
  }

  void downAfterARefusedPickGoesOn_data() {
    // The list, its keys from the prompt on, and the entries picked one after another (the
    // refused ones warn and clear the list). Only the gambler has run; the table is accepted
    // only where said.
    QTest::addColumn<int>("list");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QList<int>>("keys");
    QTest::addColumn<QList<int>>("picked");
    QTest::addColumn<int>("shown");  // the list's entry at the end, -1 for the prompt
    const int down = Qt::Key_Down;
    const int up = Qt::Key_Up;
    QTest::newRow("methods, Down to the gambler and on to the end")
        << 2 << true << QList<int>{down, down, down, down, down, down, down, down}
        << QList<int>{0, 1, 2, 3, 4, 5, 6} << -1;
    QTest::newRow("methods, Down twice and Up back")
        << 2 << true << QList<int>{down, down, up, up} << QList<int>{0, 1, 0} << -1;
    QTest::newRow("methods, Up from the prompt picks nothing")
        << 2 << true << QList<int>{up} << QList<int>{} << -1;
    QTest::newRow("methods, Up onto the gambler stays on it")
        << 2 << true << QList<int>{down, down, down, down, down, down, up}
        << QList<int>{0, 1, 2, 3, 4, 5, 4} << 4;
    QTest::newRow("criteria of a table not accepted")
        << 1 << false << QList<int>{down, down, down, down} << QList<int>{0, 1, 2} << -1;
  }
  void downAfterARefusedPickGoesOn() {
    // A refused pick clears the list to its prompt; the next Down went back to the first entry
    // and warned again, so only Alt+Down got past it (#35).
    QFETCH(int, list);
    QFETCH(bool, accepted);
    QFETCH(QList<int>, keys);
    QFETCH(QList<int>, picked);
    QFETCH(int, shown);
    ModalDriver driver;
    Table(state_, table_, 3, 2, TenTimes, accepted);
    state_.MethodDone[ocenium::miGambler] = true;
    state_.GamblerScores = {40, 60, 50};
    form_->FillCriterionList(2);
    form_->show();
    QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
    QComboBox* box = list == 1 ? ComboBox1() : ComboBox2();
    QList<int> seen;
    connect(box, &QComboBox::activated, this, [&seen](int index) { seen.push_back(index); });
    // The keys go where the list's keyboard focus is, its text field (the offscreen platform
    // gives no window the focus back after a box).
    for (const int key : keys) QTest::keyClick(box->lineEdit(), static_cast<Qt::Key>(key));
    QCOMPARE(seen, picked);
    QCOMPARE(box->currentIndex(), shown);
    if (shown < 0)
      QCOMPARE(box->currentText(),
               list == 1 ? TGraphForm::kCriterionPrompt : TGraphForm::kMethodPrompt);
    qsizetype refused = 0;
    for (const int entry : picked) refused += list == 1 || entry != ocenium::miGambler;
    QCOMPARE(driver.boxes.size(), refused);
    // A new opening starts from the top again.
    form_->hide();
    form_->show();
    QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
    box->setCurrentIndex(-1);
    seen.clear();
    QTest::keyClick(box->lineEdit(), Qt::Key_Down);
    QCOMPARE(seen, QList<int>{0});
  }

  void pickIsSpokenCutAfterFiveAlternatives_data() {
    // A pick says the new chart while the focus stays in the list: its title and each
    // alternative's values, a long chart cut after five alternatives with the count of the rest.
    QTest::addColumn<int>("alternatives");
    QTest::addColumn<QString>("spoken");
    QTest::newRow("three, whole") << 3 << "Общая оценка\nАльт.1: 40\nАльт.2: 60\nАльт.3: 50";
    QTest::newRow("five, whole") << 5
                                 << "Общая оценка\nАльт.1: 40\nАльт.2: 60\nАльт.3: 50\n"
                                    "Альт.4: 70\nАльт.5: 80";
    QTest::newRow("eight, cut") << 8
                                << "Общая оценка\nАльт.1: 40\nАльт.2: 60\nАльт.3: 50\n"
                                   "Альт.4: 70\nАльт.5: 80\nЕщё строк: 3.";
  }
  void pickIsSpokenCutAfterFiveAlternatives() {
    QFETCH(int, alternatives);
    QFETCH(QString, spoken);
    ModalDriver driver;
    Table(state_, table_, alternatives, 2, TenTimes);
    state_.MethodDone[ocenium::miGambler] = true;
    state_.GamblerScores = {40, 60, 50, 70, 80, 90, 10, 20};
    auto* notice = Child<QWidget>(form_.get(), "SpokenNotice");
    const auto said = [notice] { return notice->findChild<QLabel*>()->text(); };
    Pick(ComboBox2(), ocenium::miGambler);
    QCOMPARE(said(), spoken);
    QCOMPARE(notice->accessibleName(), spoken);  // named as it reads: Orca says it once
    // The chart itself is a Tab stop, read as its whole text.
    QCOMPARE(Chart2().focusPolicy(), Qt::StrongFocus);
    QVERIFY(Chart2().TextEquivalent().count(QLatin1Char('\n')) == alternatives);
    // A refused pick says nothing new: its box speaks.
    Pick(ComboBox2(), ocenium::miCautious);
    QCOMPARE(driver.boxes.size(), 1);
    QCOMPARE(said(), spoken);
  }

  void typedTextPicksNothing() {
    ModalDriver driver;
    Table(state_, table_, 3, 2, TenTimes);
    form_->FillCriterionList(2);
    form_->show();
    QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
    // Enter and the loss of focus act on the field that has the focus, so it has to be given
    // first.
    ComboBox1()->setFocus();
    // Typed (an entry's exact text, which Qt would otherwise pick on Enter), then Enter.
    ComboBox1()->lineEdit()->setText(QStringLiteral("Критерий 1"));
    // A blank typed and deleted again leaves the text as it was, but makes it count as typed by
    // the user rather than set by code.
    QTest::keyClicks(ComboBox1()->lineEdit(), QStringLiteral(" "));
    QTest::keyClick(ComboBox1()->lineEdit(), Qt::Key_Backspace);
    QTest::keyClick(ComboBox1()->lineEdit(), Qt::Key_Return);
    QVERIFY(ActiveSeries(Chart1()).isEmpty());
    // Leaving the field picks nothing either (Qt picks a typed entry's text on focus out).
    CheckBox1()->setFocus();
    // Lets the events from the change of focus take effect before the chart is checked.
    QApplication::processEvents();
    QVERIFY(!ComboBox1()->lineEdit()->hasFocus());
    QVERIFY(ActiveSeries(Chart1()).isEmpty());
    QVERIFY(driver.boxes.isEmpty());
    // The prompt entry count is unchanged: all criteria plus two. An editable Qt list would by
    // default add text entered with Enter as a new entry.
    QCOMPARE(ComboBox1()->count(), 3);
  }

  // -------------------------------------------------------------------------------------------
  // 3D controls

  void threeDSwitchAndBars_data() {
    QTest::addColumn<int>("chart");  // 1 or 2
    QTest::newRow("Chart1") << 1;
    QTest::newRow("Chart2") << 2;
  }
  void threeDSwitchAndBars() {
    QFETCH(int, chart);
    // The same steps run on either chart, with the other one kept aside to show that each group of
    // controls acts on its own chart.
    BarChart& c = chart == 1 ? Chart1() : Chart2();
    BarChart& other = chart == 1 ? Chart2() : Chart1();
    QCheckBox* box = chart == 1 ? CheckBox1() : CheckBox2();
    QScrollBar* depth = chart == 1 ? ScrollBar1() : ScrollBar4();
    QScrollBar* rotation = chart == 1 ? ScrollBar2() : ScrollBar5();
    QScrollBar* elevation = chart == 1 ? ScrollBar3() : ScrollBar6();

    // Depth reaches the chart.
    depth->setValue(40);
    QCOMPARE(c.Chart3DPercent(), 40);
    // Changing the depth keeps the orthogonal view; it is an angle bar that leaves it.
    QVERIFY(c.Orthogonal());
    // Rotation alone: the free view with the new rotation and the initial elevation.
    rotation->setValue(300);
    QVERIFY(!c.Orthogonal());
    QCOMPARE(c.Rotation(), 300);
    // Still the chart's own 345 and not the 360 at which the elevation bar stands: moving one bar
    // must not bring in the other's position.
    QCOMPARE(c.Elevation(), 345);
    elevation->setValue(10);
    QCOMPARE(c.Elevation(), 10);
    // 3D off: the three bars are disabled, everything else stays.
    box->click();
    QVERIFY(!c.View3D());
    for (QScrollBar* bar : {depth, rotation, elevation}) QVERIFY(!bar->isEnabled());
    // Switching 3D off leaves the settings alone, so they are still there when it is switched on
    // again.
    QCOMPARE(c.Chart3DPercent(), 40);
    QCOMPARE(rotation->value(), 300);
    // A disabled angle bar changes nothing; the depth bar still does.
    rotation->setValue(100);
    // setValue still moves a disabled bar, so the bar now reads 100 and the chart 300.
    QCOMPARE(c.Rotation(), 300);
    depth->setValue(60);
    QCOMPARE(c.Chart3DPercent(), 60);
    // 3D on again: the settings apply again, and the free view stays for good.
    box->click();
    QVERIFY(c.View3D());
    for (QScrollBar* bar : {depth, rotation, elevation}) QVERIFY(bar->isEnabled());
    QVERIFY(!c.Orthogonal());
    // The chart keeps 300 although the bar was moved to 100 meanwhile. Switching 3D on does not
    // read the bars again.
    QCOMPARE(c.Rotation(), 300);
    QCOMPARE(c.Elevation(), 10);
    // The other chart is untouched.
    QVERIFY(other.Orthogonal());
    QCOMPARE(other.Chart3DPercent(), 15);
    QVERIFY(other.View3D());
  }

  void elevationAloneKeepsTheRotation() {
    // The counterpart for the other angle, on the second chart: its rotation must stay at 345
    // while the rotation bar stands at 360.
    ScrollBar6()->setValue(330);
    QVERIFY(!Chart2().Orthogonal());
    QCOMPARE(Chart2().Elevation(), 330);
    QCOMPARE(Chart2().Rotation(), 345);
  }

  void keyboardReachesEveryControl() {
    // Tab walks down the column, each chart after its list (a reader says a chart's text
    // there); the arrow keys turn a bar that has the focus.
    form_->show();
    QVERIFY(QTest::qWaitForWindowActive(form_.get()));
    ComboBox1()->setFocus();
    const QList<QWidget*> road{&Chart1(),    CheckBox1(),
                               ScrollBar1(), ScrollBar2(),
                               ScrollBar3(), RadioGroup1()->Button(0),
                               BitBtn2(),    RadioGroup2()->Button(0),
                               BitBtn1(),    ComboBox2(),
                               &Chart2(),    CheckBox2(),
                               ScrollBar4(), ScrollBar5(),
                               ScrollBar6()};
    for (QWidget* next : road) {
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
      QWidget* focus = QApplication::focusWidget();
      // A list's text field stands for its list.
      if (focus != nullptr && focus->parentWidget() == next) focus = next;
      QCOMPARE(focus ? focus->objectName() : QString(), next->objectName());
    }
    QTest::keyClick(ScrollBar6(), Qt::Key_Left);
    QCOMPARE(ScrollBar6()->value(), 359);
    QCOMPARE(Chart2().Elevation(), 359);
    QVERIFY(!Chart2().Orthogonal());
  }

  void aFocusedChartShowsARing() {
    // A sighted keyboard user sees which chart Tab has reached: a ring in the highlight colour
    // along its edges while it has the focus, and the chart as before once the focus leaves.
    FillCharts();
    form_->show();
    QVERIFY(QTest::qWaitForWindowActive(form_.get()));
    ComboBox1()->setFocus();
    const QImage before = Chart1().grab().toImage();
    Chart1().setFocus();
    const QImage focused = Chart1().grab().toImage();
    const QRgb ring = Chart1().palette().color(QPalette::Highlight).rgb();
    const int w = focused.width(), h = focused.height();
    for (const QPoint& edge :
         {QPoint(w / 2, 1), QPoint(w / 2, h - 2), QPoint(1, h / 2), QPoint(w - 2, h / 2)}) {
      QCOMPARE(QColor(focused.pixel(edge)).name(), QColor(ring).name());
      QVERIFY(before.pixel(edge) != ring);
    }
    // The chart inside is untouched.
    QCOMPARE(focused.copy(5, 5, w - 10, h - 10), before.copy(5, 5, w - 10, h - 10));
    CheckBox1()->setFocus();
    QCOMPARE(Chart1().grab().toImage(), before);
  }

  // -------------------------------------------------------------------------------------------
  // "Сохранить" through the real save dialog, answered by a timer

  /// Fills both charts: every criterion in Chart1, the gambler's scores in Chart2.
  void FillCharts() {
    // Three alternatives and two criteria: series 0 gets 11 to 13 and series 1 gets 21 to 23. With
    // both charts filled, a saved picture of the wrong chart cannot match.
    Table(state_, table_, 3, 2, TenTimes);
    state_.MethodDone[ocenium::miGambler] = true;
    state_.GamblerScores = {40, 60, 50};
    form_->FillCriterionList(2);
    Pick(ComboBox1(), 0);
    // The gambler's index is also its entry in the list, so no separate position is needed.
    Pick(ComboBox2(), ocenium::miGambler);
  }

  /// Presses "Сохранить" and types `name` into the save dialog.
  void Save(ModalDriver& driver, const QString& name) {
    // Queued before the click, as the click does not return while the dialog is open. The name is
    // captured by value for the handler.
    driver.Then([name](QDialog* dialog) {
      QCOMPARE(dialog->objectName(), QStringLiteral("SaveDialog1"));
      QCOMPARE(dialog->windowTitle(), QStringLiteral("Сохранение графиков"));
      auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
      QVERIFY(edit != nullptr);
      edit->setText(name);
      // Accepting is put off to the next turn of the event loop, so that the dialog's own loop is
      // running when it is told to end.
      QTimer::singleShot(0, dialog, [dialog] { dialog->accept(); });
    });
    QTest::mouseClick(BitBtn2(), Qt::LeftButton);
    // Zero means that the handler was used. Without this check, a button that opens no dialog
    // would go unnoticed here.
    QCOMPARE(driver.pendingHandlers(), 0);
  }

  static QStringList Listing(const QString& folder) {
    // Hidden entries are listed as well, so a temporary file left behind by saving would be found.
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
  }

  /// How many pixels of two images of one size differ by more than `tolerance` in a channel.
  static int FarPixels(const QImage& a, const QImage& b, int tolerance) {
    // A size mismatch gives -1, which cannot equal the expected 0.
    if (a.size() != b.size()) return -1;
    int far = 0;
    for (int y = 0; y < a.height(); ++y) {
      for (int x = 0; x < a.width(); ++x) {
        const QRgb p = a.pixel(x, y);
        const QRgb q = b.pixel(x, y);
        // One channel beyond the tolerance is enough, and the pixel is counted once. Alpha is not
        // compared.
        if (std::abs(qRed(p) - qRed(q)) > tolerance ||
            std::abs(qGreen(p) - qGreen(q)) > tolerance ||
            std::abs(qBlue(p) - qBlue(q)) > tolerance)
          ++far;
      }
    }
    return far;
  }

  // Gives a null image unless Qt recognises the file as a BMP, so another format fails at the size
  // check. The conversion is needed because images of different formats do not compare equal.
  static QImage ReadBmp(const QString& path) {
    QImageReader reader(path);
    return reader.format() == "bmp" ? reader.read().convertToFormat(QImage::Format_RGB32)
                                    : QImage();
  }

  void saveEachChoice_data() {
    QTest::addColumn<int>("choice");
    QTest::addColumn<QSize>("size");
    QTest::newRow("1-й график") << 0 << QSize(545, 250);
    QTest::newRow("2-й график") << 1 << QSize(545, 250);
    // The height is 250 for the first chart, 1 white row and 249 for the second chart.
    QTest::newRow("Все графики") << 2 << QSize(545, 500);
  }
  void saveEachChoice() {
    QFETCH(int, choice);
    QFETCH(QSize, size);
    FillCharts();
    QTemporaryDir folder;
    ModalDriver driver;
    // Uses a real click on the radio button, so the save button must read the group's present
    // choice.
    RadioGroup1()->Button(choice)->click();
    Save(driver, folder.filePath(QStringLiteral("charts")));
    QVERIFY(driver.boxes.isEmpty());
    // The name was typed without an extension, so ".BMP" has to be added, and no second file may
    // appear.
    QCOMPARE(Listing(folder.path()), QStringList{QStringLiteral("charts.BMP")});
    const QImage saved = ReadBmp(folder.filePath(QStringLiteral("charts.BMP")));
    QCOMPARE(saved.size(), size);
    // Saving must leave double buffering on for both charts, whichever was saved.
    QVERIFY(Chart1().DoubleBuffered());
    QVERIFY(Chart2().DoubleBuffered());

    // The same charts drawn straight into an image of their own, for comparison.
    const auto drawn = [](BarChart& chart, QSize at) {
      QImage image(at, QImage::Format_RGB32);
      image.fill(Qt::white);
      QPainter painter(&image);
      // Goes through the chart's own Render at the same size, so the comparison tests what saving
      // does with the drawing and not how the bars look.
      chart.Render(painter, QRectF(QPointF(0, 0), QSizeF(at)));
      return image;
    };
    if (choice != 2) {
      BarChart& chart = choice == 0 ? Chart1() : Chart2();
      QCOMPARE(saved, drawn(chart, {545, 250}));
      return;
    }
    // The first chart sits at the top in full height and must match exactly.
    QCOMPARE(saved.copy(0, 0, 545, 250), drawn(Chart1(), {545, 250}));
    const QImage white = [] {
      QImage row(545, 1, QImage::Format_RGB32);
      row.fill(Qt::white);
      return row;
    }();
    // Row 250 is the gap between the two charts and belongs to neither.
    QCOMPARE(saved.copy(0, 250, 545, 1), white);
    // Drawn one row lower, its gradients round a step differently here and there.
    QCOMPARE(FarPixels(saved.copy(0, 251, 545, 249), drawn(Chart2(), {545, 249}), 1), 0);
  }

  void saveRefusedOrCancelled() {
    FillCharts();
    QTemporaryDir folder;
    ModalDriver driver;
    // A plain file where the name wants a folder: nothing can be written under it.
    QFile plain(folder.filePath(QStringLiteral("plain")));
    // Opening the file for writing creates it; it stays empty.
    QVERIFY(plain.open(QIODevice::WriteOnly));
    plain.close();
    // The path treats that file as a folder, which makes creating the picture fail whatever the
    // user's rights are.
    const QString path = folder.filePath(QStringLiteral("plain/charts.bmp"));
    Save(driver, path);
    QCOMPARE(driver.boxes.size(), 1);
    QCOMPARE(driver.boxes[0].icon, QMessageBox::Critical);
    QCOMPARE(driver.boxes[0].text,
             QStringLiteral("Cannot create file %1.").arg(QDir::toNativeSeparators(path)));
    // The folder still holds the one file from before, so the failed attempt left nothing half
    // written.
    QCOMPARE(Listing(folder.path()), QStringList{QStringLiteral("plain")});
    // The failure path has to leave double buffering as the successful one does.
    QVERIFY(Chart1().DoubleBuffered());
    QVERIFY(Chart2().DoubleBuffered());

    // Cancelled (the driver rejects the dialog): nothing is written, nothing is reported.
    QTest::mouseClick(BitBtn2(), Qt::LeftButton);
    // The second entry proves that the dialog did open again and was cancelled, rather than the
    // click doing nothing.
    QCOMPARE(driver.dialogs.size(), 2);
    QCOMPARE(driver.boxes.size(), 1);
    QCOMPARE(Listing(folder.path()), QStringList{QStringLiteral("plain")});
  }
};

// The charts command of the main window, driven through its menu entry while the charts window
// waits in exec().
class ChartsCommandTest : public QObject {
  Q_OBJECT

 private slots:
  // Three openings of the same window in one test, because what matters is what each visit leaves
  // for the next: settings are kept, selections and drawn charts are not.
  void openingBlanksKeepsAndClears() {
    ocenium::ui::TWindows windows;
    TForm1& main = *windows.Form1;
    TGraphForm& charts = *windows.GraphForm;
    QAction* command = main.findChild<QAction*>(QStringLiteral("N36"));
    QVERIFY(command != nullptr);
    ModalDriver driver;

    // Before any table: only "Все критерии", and picking it warns.
    driver.Then([&](QDialog* dialog) {
      // The charts window is itself the dialog that the command opens, so it is the same object on
      // each visit.
      QCOMPARE(dialog, &charts);
      QCOMPARE(Child<QComboBox>(&charts, "ComboBox1")->count(), 1);
      QCOMPARE(Child<QComboBox>(&charts, "ComboBox1")->itemText(0), QStringLiteral("Все критерии"));
      // Put off until the dialog's own event loop runs; reject then ends it. The references
      // captured here stay valid because trigger returns only after the dialog has closed.
      QTimer::singleShot(0, &charts, [&] {
        Pick(Child<QComboBox>(&charts, "ComboBox1"), 0);
        Child<QScrollBar>(&charts, "ScrollBar2")->setValue(200);  // leaves the orthogonal view
        Child<QCheckBox>(&charts, "CheckBox2")->click();          // chart 2 to 2D
        // Left on "Все графики" to see whether the next opening keeps it.
        Child<TRadioGroup>(&charts, "RadioGroup1")->SetItemIndex(2);
        charts.reject();
      });
    });
    command->trigger();
    QCOMPARE(driver.pendingHandlers(), 0);
    // The pick without a table is the one warning of this visit; the other changes cause none.
    QCOMPARE(driver.boxes.size(), 1);
    QCOMPARE(driver.boxes[0].text, kTableWarning);
    // A refused pick left the prompt: it stays after closing.
    QCOMPARE(Child<QComboBox>(&charts, "ComboBox1")->currentText(),
             QStringLiteral("Выберите критерий"));

    // A table with 3 criteria, accepted by hand as the table commands would.
    ocenium::AnalysisState& state = main.State();
    Table(state, main.Table(), 2, 3, TenTimes);
    // Set by hand in place of running the method; the chart needs the flag and the scores and
    // nothing else.
    state.MethodDone[ocenium::miGambler] = true;
    state.GamblerScores = {40, 60};
    driver.Then([&](QDialog*) {
      // Three criteria and the entry for all of them: the command refills the list for the present
      // table on opening.
      QCOMPARE(Child<QComboBox>(&charts, "ComboBox1")->count(), 4);
      // Kept from the last visit: 3D settings, bar positions, save choice.
      QVERIFY(!Child<BarChart>(&charts, "Chart1")->Orthogonal());
      QCOMPARE(Child<BarChart>(&charts, "Chart1")->Rotation(), 200);
      QCOMPARE(Child<QScrollBar>(&charts, "ScrollBar2")->value(), 200);
      QVERIFY(!Child<BarChart>(&charts, "Chart2")->View3D());
      // The bar was disabled when chart 2 was switched to 2D and must still agree with that switch
      // after reopening.
      QVERIFY(!Child<QScrollBar>(&charts, "ScrollBar5")->isEnabled());
      QCOMPARE(Child<TRadioGroup>(&charts, "RadioGroup1")->ItemIndex(), 2);
      QTimer::singleShot(0, &charts, [&] {
        Pick(Child<QComboBox>(&charts, "ComboBox1"), 0);
        Pick(Child<QComboBox>(&charts, "ComboBox2"), ocenium::miGambler);
        // Series 2 is criterion 3, the last of this table, and has a point for each of the two
        // alternatives.
        QCOMPARE(Child<BarChart>(&charts, "Chart1")->Series(2).Count(), 2);
        QCOMPARE(Child<BarChart>(&charts, "Chart2")->Series(0).Count(), 2);
        charts.reject();
      });
    });
    command->trigger();
    QCOMPARE(driver.pendingHandlers(), 0);
    // Both lists lose their selection and their text; the charts keep their points while hidden.
    for (QComboBox* list :
         {Child<QComboBox>(&charts, "ComboBox1"), Child<QComboBox>(&charts, "ComboBox2")}) {
      // Both lists had a selection this time. Closing leaves the fields empty, not with the prompt
      // that a refused pick puts back.
      QCOMPARE(list->currentIndex(), -1);
      QCOMPARE(list->currentText(), QString());
    }
    QCOMPARE(Child<BarChart>(&charts, "Chart2")->Series(0).Count(), 2);

    // The next opening shows both charts blank.
    driver.Then([&](QDialog*) {
      // Goes through the 20 series, although three were in use, and checks visibility and points
      // separately.
      for (int k = 0; k < 20; ++k) {
        QVERIFY(!Child<BarChart>(&charts, "Chart1")->Series(k).Active());
        QCOMPARE(Child<BarChart>(&charts, "Chart1")->Series(k).Count(), 0);
      }
      QVERIFY(!Child<BarChart>(&charts, "Chart2")->Series(0).Active());
      // The points survived closing, so it is the opening that clears them.
      QCOMPARE(Child<BarChart>(&charts, "Chart2")->Series(0).Count(), 0);
      QTimer::singleShot(0, &charts, [&] { charts.reject(); });
    });
    command->trigger();
    QCOMPARE(driver.pendingHandlers(), 0);
    // Still the box from the first visit: neither the accepted picks nor the third opening raised
    // another.
    QCOMPARE(driver.boxes.size(), 1);
  }
};

// Written out because QTEST_MAIN runs a single class. One QApplication serves both, since a
// process can have just one at a time.
int main(int argc, char** argv) {
  QApplication app(argc, argv);
  int status = 0;
  {
    GraphFormTest test;
    // qExec returns the number of failed tests, or another nonzero value on an error. Joining the
    // results with OR keeps a failure of the first class when the second one passes.
    status |= QTest::qExec(&test, argc, argv);
  }
  {
    // The first test object is gone by now, so its form does not exist beside the program's own
    // windows.
    ChartsCommandTest test;
    status |= QTest::qExec(&test, argc, argv);
  }
  return status;
}

#include "graphform_test.moc"
