#include "ui/Graphunit.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QScrollBar>
#include <string_view>

#include "core/analyses/analyses.h"
#include "core/model/conversions.h"
#include "core/model/names.h"
#include "ui/Accessibility.h"
#include "ui/ChartControls.h"
#include "ui/ChartExport.h"
#include "ui/DialogKit.h"
#include "ui/Icons.h"
#include "ui/Platform.h"
#include "ui/chart/bar_chart.h"

using ocenium::chart::BarChart;

namespace {

using ocenium::ui::FormFont;

// The series are made once with the chart and then only filled, blanked and switched on or off.
// "Все критерии" gives each criterion its own series, so with 25 criteria only the first 20 would
// be drawn.
constexpr int kChart1Series = 20;

QString Text(std::string_view text) {
  // The length is passed along because a string_view need not end in a zero byte; the bytes are
  // read as UTF-8.
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

/// Names a control for the tests (objectName) and for a screen reader (what a sighted user
/// reads for it).
void Name(QWidget* control, const char* designName, const QString& readable) {
  control->setObjectName(QLatin1String(designName));
  control->setAccessibleName(readable);
}

// A chart spoken after a pick: its title and the first alternatives' lines, then how many
// more the chart holds (its whole text is its description, read on focus).
constexpr int kSpokenAlternatives = 5;

QString SpokenChart(const QString& textEquivalent) {
  QStringList lines = textEquivalent.split(QLatin1Char('\n'));
  const qsizetype rest = lines.size() - 1 - kSpokenAlternatives;
  if (rest <= 0) return lines.join(QLatin1Char('\n'));
  lines.resize(1 + kSpokenAlternatives);
  lines.push_back(QStringLiteral("Ещё строк: %1.").arg(rest));
  return lines.join(QLatin1Char('\n'));
}

// Criteria are counted from 1 here, as in the table's columns, while chart series are counted from
// 0: criterion k is drawn in series k - 1 when all are shown.
QString CriterionName(int k) { return QString::fromStdString(ocenium::CriterionHeading(k)); }

/// The settings every bar series of both charts has.
void DesignSeries(ocenium::chart::BarSeries& series) {
  series.SetColorEachPoint(true);
  series.SetBarStyle(ocenium::chart::BarStyle::RectGradient);
  series.SetMarksVisible(true);
  series.SetMarksStyle(ocenium::chart::MarksStyle::Label);
  series.SetArrowLength(20);
  series.SetSeriesColor(Qt::red);
  // A series stays off until a pick fills it, so a new chart shows no empty series.
  series.SetActive(false);
}

/// A printer for the print button (the save button shares the toolbar's save picture).
QIcon PrinterIcon() {
  QPixmap pixmap(48, 48);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  // The shapes below are given on a 24 x 24 grid and doubled to the 48 x 48 pixmap: the rectangle
  // at (7, 3) of size 10 x 6 starts at pixel (14, 6) and measures 20 x 12.
  p.scale(2.0, 2.0);
  const QColor ink(0x37, 0x47, 0x4f);
  p.setPen(QPen(ink, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.setBrush(Qt::white);
  p.drawRect(QRectF(7, 3, 10, 6));  // paper in
  p.setBrush(QColor(0xd6, 0xea, 0xfb));
  p.drawRoundedRect(QRectF(3, 9, 18, 8), 2, 2);  // body
  p.setBrush(Qt::white);
  // Drawn after the body on purpose: the body ends at y = 17 and this sheet runs from 14 to 21, so
  // it has to cover the body's lower edge to look as if it came out of it.
  p.drawRect(QRectF(7, 14, 10, 7));  // paper out
  p.drawLine(QPointF(9, 17), QPointF(15, 17));
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0x2e, 0x9d, 0x4b));
  p.drawEllipse(QPointF(18, 12), 1, 1);
  return QIcon(pixmap);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// TGraphForm

const QString TGraphForm::kCriterionPrompt = QStringLiteral("Выберите критерий");
// Besides being the first text of the field, each prompt is the list's accessible name and the
// text put back after a refused pick.
const QString TGraphForm::kMethodPrompt = QStringLiteral("Выберите метод");

// Every descendant loses its connections to this window, whatever the signal. Connections whose
// receiver is the control itself, such as the cursor handling of the two lists, are not touched.
// If the contents were never made, there are no chart handlers to cut.
TGraphForm::~TGraphForm() {
  // QDialog's destructor hides the window and moves the focus, which must not reach the
  // handlers of a window already half destroyed.
  for (QObject* child : findChildren<QObject*>())
    QObject::disconnect(child, nullptr, this, nullptr);
}

TGraphForm::TGraphForm(const ocenium::AnalysisState& state, const ocenium::EstimatesTable& table,
                       QWidget* parent)
    : DeferredDialog(parent), state_(state), table_(table) {
  // System menu and minimize, no maximize; the charts command shows it modally.
  ocenium::ui::SetUpDialog(this, "GraphForm", QStringLiteral("Графики"),
                           ocenium::ui::TitleButtons::MinimizeAndClose, 11);
  // Reads back the title, so it has to come after SetUpDialog.
  setAccessibleName(windowTitle());
  setWindowIcon(ocenium::ui::ApplicationIcon());
}

// Many runs never open the window.
void TGraphForm::CreateContents() {
  // The charts come first because the handlers connected in CreateControls use them without a null
  // check.
  CreateCharts();
  CreateControls();
  ocenium::ui::FixFromOuterSize(this, 729, 570);
}

void TGraphForm::CreateCharts() {
  using ocenium::chart::GradientDirection;
  using ocenium::chart::LegendStyle;
  using ocenium::chart::LegendText;

  // All the series are needed from the start: later code reaches them by index and adds none.
  chart1_ = new BarChart(kChart1Series, this);
  Name(chart1_, "Chart1", QStringLiteral("По критериям"));
  chart1_->setGeometry(8, 8, 545, 250);
  chart1_->SetTitle(QStringLiteral("По критериям"));
  chart1_->SetGradient(true, Qt::white, Qt::blue, GradientDirection::TopBottom);
  chart1_->SetBackWall(Qt::white, /*clear=*/true);
  chart1_->SetBottomAxisVisible(false);
  chart1_->SetDepthAxis(/*visible=*/true, /*labels=*/false);
  chart1_->SetLegend(LegendStyle::Values, LegendText::XValue, 30);
  chart1_->SetAnimatedZoom(true);
  for (int k = 0; k < kChart1Series; ++k) DesignSeries(chart1_->Series(k));
  chart1_->SetAlternativePrefix(Text(ocenium::kAlternativePrefix));

  // One series is enough here, since each method pick replaces the results of the one before.
  chart2_ = new BarChart(1, this);
  Name(chart2_, "Chart2", QStringLiteral("Общая оценка"));
  chart2_->setGeometry(8, 272, 545, 250);
  chart2_->SetTitle(QStringLiteral("Общая оценка"));
  chart2_->SetGradient(true, Qt::blue, Qt::white, GradientDirection::TopBottom);
  chart2_->SetBackWall(Qt::white, /*clear=*/true);
  chart2_->SetBottomAxisVisible(false);
  chart2_->SetDepthAxis(/*visible=*/false, /*labels=*/true);
  chart2_->SetLegend(LegendStyle::Automatic, LegendText::XValue, 30);
  chart2_->SetAnimatedZoom(false);
  // Stands only until a successful method pick puts the method's list text in its place.
  chart2_->Series(0).SetTitle(QStringLiteral("Series2"));
  DesignSeries(chart2_->Series(0));
  chart2_->SetAlternativePrefix(Text(ocenium::kAlternativePrefix));
  // Both charts start in 3D, 15 % deep, orthogonal, turned 345 / 345 with perspective 15: the
  // component's own initial state, which the window relies on.
}

void TGraphForm::CreateControls() {
  const QFont bold13 = FormFont(13, /*bold=*/true);
  const QFont bold11 = FormFont(11, /*bold=*/true);
  const QString chart1 = QStringLiteral("По критериям");
  const QString chart2 = QStringLiteral("Общая оценка");
  auto label = [&](const char* name, const QString& text, QRect place) {
    auto* l = new QLabel(text, this);
    Name(l, name, text);
    l->setFont(bold13);
    // As wide as the text needs in this font (the designed width suits a narrower face).
    place.setWidth(std::max(place.width(), l->sizeHint().width()));
    l->setGeometry(place);
    return l;
  };
  auto check = [&](const char* name, const QString& chart, QRect place) {
    auto* box = new QCheckBox(QStringLiteral("3D"), this);
    Name(box, name, QStringLiteral("3D, ") + chart);
    box->setFont(bold13);
    box->setChecked(true);
    box->setGeometry(place);
    return box;
  };
  auto bar = [&](const char* name, const QString& what, int minimum, int maximum, int position,
                 QRect place) {
    QScrollBar* b = ocenium::ui::AngleOrDepthBar(this, minimum, maximum, position);
    Name(b, name, what);
    b->setGeometry(place);
    return b;
  };

  ComboBox1 = ocenium::ui::ListBox(this, kCriterionPrompt);
  Name(ComboBox1, "ComboBox1", kCriterionPrompt);
  ComboBox1->setGeometry(568, 8, 145, 21);
  CheckBox1 = check("CheckBox1", chart1, QRect(612, 32, 97, 17));
  ScrollBar1 =
      bar("ScrollBar1", QStringLiteral("Глубина, ") + chart1, 1, 100, 15, QRect(576, 50, 121, 17));
  Label2 = label("Label2", QStringLiteral("Поворот"), QRect(600, 72, 65, 16));
  ScrollBar2 =
      bar("ScrollBar2", QStringLiteral("Поворот, ") + chart1, 0, 360, 360, QRect(576, 88, 121, 17));
  Label3 = label("Label3", QStringLiteral("Вращение"), QRect(600, 112, 75, 16));
  ScrollBar3 = bar("ScrollBar3", QStringLiteral("Вращение, ") + chart1, 0, 360, 360,
                   QRect(576, 128, 121, 17));

  const QStringList choices{QStringLiteral("1-й график"), QStringLiteral("2-й график"),
                            QStringLiteral("Все графики")};
  RadioGroup1 = new TRadioGroup(QStringLiteral("Сохранение:"), choices, this);
  Name(RadioGroup1, "RadioGroup1", QStringLiteral("Сохранение:"));
  RadioGroup1->setFont(bold11);
  RadioGroup1->setGeometry(568, 160, 145, 65);
  BitBtn2 = new QPushButton(ocenium::ui::ToolbarIcon(*ocenium::ui::PictureNamed("SaveFile")),
                            QStringLiteral("Сохранить"), this);
  Name(BitBtn2, "BitBtn2", QStringLiteral("Сохранить"));
  BitBtn2->setFont(bold11);
  BitBtn2->setGeometry(592, 227, 89, 30);
  RadioGroup2 = new TRadioGroup(QStringLiteral("Печать:"), choices, this);
  Name(RadioGroup2, "RadioGroup2", QStringLiteral("Печать:"));
  RadioGroup2->setFont(bold11);
  RadioGroup2->setGeometry(568, 272, 145, 65);
  BitBtn1 = new QPushButton(PrinterIcon(), QStringLiteral("   Печать"), this);
  Name(BitBtn1, "BitBtn1", QStringLiteral("Печать"));
  BitBtn1->setFont(bold11);
  BitBtn1->setGeometry(592, 339, 89, 29);
  for (QPushButton* button : {BitBtn1, BitBtn2}) button->setAutoDefault(false);
  for (TRadioGroup* group : {RadioGroup1, RadioGroup2}) {
    // Three items of 15 pixels under the title, as the 65-pixel group was designed.
    for (int i = 0; i < group->Count(); ++i) group->Button(i)->setGeometry(8, 16 + 15 * i, 130, 15);
  }

  ComboBox2 = ocenium::ui::ListBox(this, kMethodPrompt);
  Name(ComboBox2, "ComboBox2", kMethodPrompt);
  ComboBox2->setGeometry(568, 376, 145, 21);
  // Entry i is the method of MethodIndex i: the table holds them in that order.
  for (const ocenium::AnalysisMethod& method : ocenium::kAnalysisMethods) {
    if (method.index) ComboBox2->addItem(Text(method.chartEntry));
  }
  ComboBox2->setCurrentIndex(-1);
  ComboBox2->setEditText(kMethodPrompt);
  CheckBox2 = check("CheckBox2", chart2, QRect(610, 400, 97, 17));
  ScrollBar4 =
      bar("ScrollBar4", QStringLiteral("Глубина, ") + chart2, 1, 100, 15, QRect(576, 418, 121, 17));
  Label5 = label("Label5", QStringLiteral("Поворот"), QRect(608, 440, 65, 16));
  ScrollBar5 = bar("ScrollBar5", QStringLiteral("Поворот, ") + chart2, 0, 360, 360,
                   QRect(576, 456, 121, 17));
  Label6 = label("Label6", QStringLiteral("Вращение"), QRect(608, 480, 75, 16));
  ScrollBar6 = bar("ScrollBar6", QStringLiteral("Вращение, ") + chart2, 0, 360, 360,
                   QRect(576, 496, 121, 17));
  Label2->setBuddy(ScrollBar2);
  Label3->setBuddy(ScrollBar3);
  Label5->setBuddy(ScrollBar5);
  Label6->setBuddy(ScrollBar6);

  // Each chart is a stop of its own, after its list, so that a reader says its text there.
  for (BarChart* chart : {chart1_, chart2_}) chart->setFocusPolicy(Qt::StrongFocus);
  Notice = new ocenium::ui::SpokenNotice(this);

  // Keyboard order down the column, as the controls stand, each chart after its list.
  QWidget* order[] = {ComboBox1,
                      chart1_,
                      CheckBox1,
                      ScrollBar1,
                      ScrollBar2,
                      ScrollBar3,
                      RadioGroup1->Button(0),
                      RadioGroup1->Button(1),
                      RadioGroup1->Button(2),
                      BitBtn2,
                      RadioGroup2->Button(0),
                      RadioGroup2->Button(1),
                      RadioGroup2->Button(2),
                      BitBtn1,
                      ComboBox2,
                      chart2_,
                      CheckBox2,
                      ScrollBar4,
                      ScrollBar5,
                      ScrollBar6};
  for (std::size_t i = 1; i < std::size(order); ++i) setTabOrder(order[i - 1], order[i]);

  for (QComboBox* list : {ComboBox1, ComboBox2}) {
    // A long entry shows from its start, not scrolled to its end.
    connect(list, &QComboBox::currentIndexChanged, list,
            [list] { list->lineEdit()->setCursorPosition(0); });
  }
  connect(ComboBox1, &QComboBox::activated, this, &TGraphForm::ComboBox1Select);
  connect(ComboBox2, &QComboBox::activated, this, &TGraphForm::ComboBox2Select);
  connect(CheckBox1, &QCheckBox::toggled, this, &TGraphForm::CheckBox1Click);
  connect(CheckBox2, &QCheckBox::toggled, this, &TGraphForm::CheckBox2Click);
  connect(ScrollBar1, &QScrollBar::valueChanged, this, &TGraphForm::ScrollBar1Change);
  connect(ScrollBar2, &QScrollBar::valueChanged, this, &TGraphForm::ScrollBar2Change);
  connect(ScrollBar3, &QScrollBar::valueChanged, this, &TGraphForm::ScrollBar3Change);
  connect(ScrollBar4, &QScrollBar::valueChanged, this, &TGraphForm::ScrollBar4Change);
  connect(ScrollBar5, &QScrollBar::valueChanged, this, &TGraphForm::ScrollBar5Change);
  connect(ScrollBar6, &QScrollBar::valueChanged, this, &TGraphForm::ScrollBar6Change);
  connect(BitBtn2, &QPushButton::clicked, this, &TGraphForm::BitBtn2Click);
  connect(BitBtn1, &QPushButton::clicked, this, &TGraphForm::BitBtn1Click);
}

void TGraphForm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Done on every show event, so a window that was moved is back in the centre when it is next
  // opened.
  ocenium::ui::CentreOnScreen(this);
}

// ---------------------------------------------------------------------------------------------
// Opening

void TGraphForm::BlankCharts() {
  // The charts do not exist before the contents are made, and this may be called on a window not
  // shown yet.
  EnsureContents();
  for (int k = 0; k < chart1_->SeriesCount(); ++k) {
    chart1_->Series(k).Clear();
    chart1_->Series(k).SetActive(false);
  }
  chart2_->Series(0).Clear();
  chart2_->Series(0).SetActive(false);
}

// Row 0 stands for all criteria and row k for criterion k, which is how CriterionPicked reads the
// row. Three criteria give rows 0 to 3; a count of zero leaves only row 0.
void TGraphForm::FillCriterionList(int criterionCount) {
  EnsureContents();
  // The field keeps its text: the prompt until the first pick, empty after a closed pick.
  const QString text = ComboBox1->currentText();
  ComboBox1->clear();
  ComboBox1->addItem(QStringLiteral("Все критерии"));
  for (int k = 1; k <= criterionCount; ++k) ComboBox1->addItem(CriterionName(k));
  ComboBox1->setCurrentIndex(-1);
  ComboBox1->setEditText(text);
}

void TGraphForm::ClearSelections() {
  EnsureContents();
  for (QComboBox* list : {ComboBox1, ComboBox2}) {
    // A list without a selection keeps its text, so a prompt not yet used survives. Only a list
    // with a picked entry ends up with an empty field.
    if (list->currentIndex() < 0) continue;
    list->setCurrentIndex(-1);
    list->setEditText(QString());
  }
}

// ---------------------------------------------------------------------------------------------
// Picks

void TGraphForm::ComboBox1Select(int index) {
  ocenium::ui::RunGuarded([this, index] {
    CriterionPicked(index);
    // The focus stays in the list, and a reader says nothing of the chart by itself.
    if (ComboBox1->currentIndex() >= 0) Notice->Say(SpokenChart(chart1_->TextEquivalent()));
  });
}

void TGraphForm::ComboBox2Select(int index) {
  ocenium::ui::RunGuarded([this, index] {
    MethodPicked(index);
    if (ComboBox2->currentIndex() >= 0) Notice->Say(SpokenChart(chart2_->TextEquivalent()));
  });
}

void TGraphForm::CriterionPicked(int entry) {
  // Blank first: a refused pick leaves the chart blank too.
  for (int k = 0; k < chart1_->SeriesCount(); ++k) {
    // Every series is blanked, not just the first: an earlier "Все критерии" may have filled many,
    // and a single criterion refills only series 0.
    chart1_->Series(k).Clear();
    chart1_->Series(k).SetActive(false);
  }
  if (!state_.EstimatesAccepted) {
    ocenium::ui::ShowWarning(QStringLiteral("Заполните таблицу критериев и альтернатив."));
    ComboBox1->setCurrentIndex(-1);
    ComboBox1->setEditText(kCriterionPrompt);
    return;
  }
  const int n = state_.AlternativeCount;
  // The label is the cell's own text, while the bar's height comes from the number CellValue reads
  // from the same cell.
  const auto label = [this](int k, int i) { return QString::fromStdString(table_.Cell(k, i)); };
  // The row is the criterion's number and its table column: row 3 draws column 3. A single
  // criterion is always drawn in series 0, whatever its number.
  if (entry >= 1) {
    const int k = entry;
    chart1_->Series(0).SetTitle(CriterionName(k));
    // Switched on before the loop, so that points added before a bad cell stay visible here as
    // well.
    chart1_->Series(0).SetActive(true);
    for (int i = 1; i <= n; ++i)
      chart1_->Series(0).AddXY(i, ocenium::CellValue(table_, k, i), label(k, i));
    return;
  }
  // "Все критерии": a bad cell ends the pick here, keeping the points added before it.
  const int m = std::min(state_.CriterionCount, chart1_->SeriesCount());
  // Alternatives form the outer loop, which decides what a bad cell leaves behind. If criterion 2
  // of alternative 3 is bad, alternatives 1 and 2 are complete and alternative 3 has only its bar
  // for criterion 1.
  for (int i = 1; i <= n; ++i) {
    for (int k = 1; k <= m; ++k) {
      ocenium::chart::BarSeries& series = chart1_->Series(k - 1);
      series.SetTitle(CriterionName(k));
      series.SetActive(true);
      series.AddXY(i, ocenium::CellValue(table_, k, i), label(k, i));
    }
  }
}

void TGraphForm::MethodPicked(int entry) {
  ocenium::chart::BarSeries& series = chart2_->Series(0);
  series.Clear();
  series.SetActive(true);
  if (entry < 0 || entry >= ocenium::kMethodCount) return;
  const ocenium::AnalysisMethod& method =
      ocenium::MethodOf(static_cast<ocenium::MethodIndex>(entry));
  if (!state_.MethodDone[static_cast<std::size_t>(entry)]) {
    ocenium::ui::ShowWarning(Text(method.notRun));
    ComboBox2->setCurrentIndex(-1);
    ComboBox2->setEditText(kMethodPrompt);
    return;
  }
  // Tooltips name the method.
  series.SetTitle(ComboBox2->itemText(entry));
  const int n = state_.AlternativeCount;
  const std::array<double, ocenium::kMaxCount>* scores = ocenium::ScoresOf(method.analysis, state_);
  if (scores == nullptr) {
    // The lexicographic ordering: the first place gets the highest bar.
    for (int i = 1; i <= n; ++i) {
      const std::int32_t rank = state_.LexRank[ocenium::Index(i)];
      series.AddXY(i, n - rank + 1, QString::fromStdString(ocenium::IntToStr(rank)));
    }
    return;
  }
  const auto& s = *scores;
  const char separator = ocenium::ui::DecimalSeparator();
  for (int i = 1; i <= n; ++i) {
    const double y = s[ocenium::Index(i)];
    series.AddXY(i, y, QString::fromStdString(ocenium::FloatToStr(y, separator)));
  }
}

// ---------------------------------------------------------------------------------------------
// 3D controls

void TGraphForm::Switch3D(BarChart& chart, const QCheckBox& box,
                          const std::array<QScrollBar*, 3>& bars) {
  chart.SetView3D(box.isChecked());
  // The bars follow the chart's actual state, read back after the switch. Disabling them leaves
  // their values alone, so the positions are still there when 3D returns.
  for (QScrollBar* bar : bars) bar->setEnabled(chart.View3D());
}

void TGraphForm::Turn(BarChart& chart, const QScrollBar& bar, bool rotation) {
  // A bar's value can also change from code while it is disabled; such a change must not turn a
  // flat chart.
  if (!bar.isEnabled()) return;
  // Nothing sets the orthogonal view back: the free view stays for the rest of the run.
  chart.SetOrthogonal(false);
  if (rotation)
    chart.SetRotation(bar.value());
  else
    chart.SetElevation(bar.value());
}

void TGraphForm::CheckBox1Click() {
  Switch3D(*chart1_, *CheckBox1, {ScrollBar1, ScrollBar2, ScrollBar3});
}
void TGraphForm::CheckBox2Click() {
  Switch3D(*chart2_, *CheckBox2, {ScrollBar4, ScrollBar5, ScrollBar6});
}
// Depth does not go through Turn, so changing it leaves the orthogonal view in place.
void TGraphForm::ScrollBar1Change() { chart1_->SetChart3DPercent(ScrollBar1->value()); }
void TGraphForm::ScrollBar2Change() { Turn(*chart1_, *ScrollBar2, /*rotation=*/true); }
void TGraphForm::ScrollBar3Change() { Turn(*chart1_, *ScrollBar3, /*rotation=*/false); }
void TGraphForm::ScrollBar4Change() { chart2_->SetChart3DPercent(ScrollBar4->value()); }
void TGraphForm::ScrollBar5Change() { Turn(*chart2_, *ScrollBar5, /*rotation=*/true); }
void TGraphForm::ScrollBar6Change() { Turn(*chart2_, *ScrollBar6, /*rotation=*/false); }

// ---------------------------------------------------------------------------------------------
// Save and print

void TGraphForm::BitBtn2Click() {
  ocenium::ui::RunGuarded([this] {
    // Made on the first save, then kept (renewed after many folders) so it offers the last name
    // again.
    if (SaveDialog1 == nullptr) SaveDialog1 = ocenium::ui::CreateChartSaveDialog(this);
    ocenium::ui::SaveCharts(SaveDialog1, RadioGroup1->ItemIndex(), *chart1_, *chart2_);
  });
}

void TGraphForm::BitBtn1Click() {
  ocenium::ui::RunGuarded([this] {
    // Made anew for each print, unlike the save dialog, which is kept between uses.
    const auto printer = ocenium::ui::CreateDefaultChartPrinter();
    ocenium::ui::PrintCharts(*printer, RadioGroup2->ItemIndex(), *chart1_, *chart2_);
  });
}
