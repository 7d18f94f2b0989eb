// The bar chart component: its scale, projection, painting order, colours, marks and layout,
// checked on the laid-out scene and on rendered pixels.

#include <QImage>
#include <QPainter>
#include <QRandomGenerator>
#include <QSet>
#include <QSignalSpy>
#include <QTest>
#include <cmath>
#include <limits>

#include "ui/chart/bar_chart.h"
#include "ui/chart/chart_geometry.h"
#include "ui/chart/chart_painter.h"

using namespace ocenium::chart;

namespace {

/// A chart set up as the charts window sets its charts, with `series` series of `points`
/// points each (estimates that vary from bar to bar).
ChartModel Model(int series, int points) {
  ChartModel model;
  model.title = QStringLiteral("По критериям");
  model.gradientVisible = true;
  model.gradientStart = Qt::white;
  model.gradientEnd = Qt::blue;
  model.backWallClear = true;
  model.bottomAxisVisible = false;
  model.depthAxisVisible = true;
  model.depthAxisLabels = false;
  model.legendStyle = LegendStyle::Values;
  model.series.resize(static_cast<std::size_t>(series));
  for (int s = 0; s < series; ++s) {
    for (int i = 1; i <= points; ++i) {
      const int y = (i * 37 + s * 23 + i * s * 7) % 101;
      model.series[static_cast<std::size_t>(s)].points.push_back(
          {double(i), double(y), QString::number(y)});
    }
  }
  return model;
}

void SetView(ChartModel& model, const QString& view) {
  model.view3D = view != QLatin1String("2d");
  model.view3DOptions.orthogonal = view == QLatin1String("ortho");
  if (view.startsWith(QLatin1Char('r'))) {
    const QStringList parts = view.mid(1).split(QLatin1Char('e'));
    model.view3DOptions.rotation = parts[0].toInt();
    model.view3DOptions.elevation = parts[1].toInt();
  }
}

QImage Draw(BarChart& chart, QSize size) {
  QImage image(size, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  chart.Render(painter, QRectF(QPointF(0, 0), QSizeF(size)));
  return image;
}

/// How far `at` lies from the outline of `polygon`.
double DistanceToOutline(const QPolygonF& polygon, const QPointF& at) {
  double nearest = std::numeric_limits<double>::infinity();
  for (qsizetype k = 0; k < polygon.size(); ++k) {
    const QPointF a = polygon[k], d = polygon[(k + 1) % polygon.size()] - a;
    const double length2 = QPointF::dotProduct(d, d);
    const double t =
        length2 < 1e-12 ? 0.0 : std::clamp(QPointF::dotProduct(at - a, d) / length2, 0.0, 1.0);
    const QPointF foot = a + t * d;
    nearest = std::min(nearest, std::hypot(at.x() - foot.x(), at.y() - foot.y()));
  }
  return nearest;
}

/// The pixels whose centres lie inside `polygon` and at least `margin` from its outline.
std::vector<QPoint> InnerPixels(const QPolygonF& polygon, double margin) {
  std::vector<QPoint> pixels;
  const QRect box = polygon.boundingRect().toAlignedRect();
  for (int y = box.top(); y <= box.bottom(); ++y)
    for (int x = box.left(); x <= box.right(); ++x) {
      const QPointF at(x + 0.5, y + 0.5);
      if (polygon.containsPoint(at, Qt::OddEvenFill) && DistanceToOutline(polygon, at) >= margin)
        pixels.emplace_back(x, y);
    }
  return pixels;
}

/// Whether the picture shows `mark` readable: inside its box its own fill and dark text,
/// and no bar's or panel's colour painted over them.
bool MarkShows(const QImage& image, const Mark& mark) {
  const QColor fill(0xff, 0xff, 0xe1);
  const QRect inside = mark.box.toAlignedRect().adjusted(2, 2, -2, -2);
  int filled = 0, dark = 0, other = 0;
  for (int y = inside.top(); y <= inside.bottom(); ++y)
    for (int x = inside.left(); x <= inside.right(); ++x) {
      const QColor c = image.pixelColor(x, y);
      if (c == fill)
        ++filled;
      else if (c.lightness() < 200 && std::abs(c.red() - c.blue()) < 40)
        ++dark;
      else if (std::abs(c.red() - c.green()) > 60 || std::abs(c.green() - c.blue()) > 60)
        ++other;  // a bar's or the panel's colour: something covers the mark
    }
  if (filled <= inside.width() * inside.height() / 5 || dark <= 3 || other >= 3) {
    qWarning("%s: %d filled, %d dark, %d other", qPrintable(mark.text), filled, dark, other);
    return false;
  }
  return true;
}

QPointF Centroid(const QPolygonF& polygon) {
  QPointF sum;
  for (const QPointF& p : polygon) sum += p;
  return polygon.isEmpty() ? sum : sum / static_cast<double>(polygon.size());
}

}  // namespace

class ChartTest : public QObject {
  Q_OBJECT

 private slots:
  void niceScale_data() {
    QTest::addColumn<double>("low");
    QTest::addColumn<double>("high");
    QTest::addColumn<int>("maxTicks");
    QTest::addColumn<double>("axisLow");
    QTest::addColumn<double>("axisHigh");
    QTest::addColumn<double>("step");
    QTest::newRow("estimates 0..97") << 0.0 << 97.0 << 5 << 0.0 << 100.0 << 20.0;
    QTest::newRow("estimates 3..100, more room") << 3.0 << 100.0 << 10 << 0.0 << 100.0 << 10.0;
    QTest::newRow("ranks 1..3") << 1.0 << 3.0 << 5 << 0.0 << 3.0 << 1.0;
    QTest::newRow("negative values") << -15.0 << 40.0 << 6 << -20.0 << 40.0 << 10.0;
    QTest::newRow("all negative: zero stays") << -7.0 << -2.0 << 5 << -8.0 << 0.0 << 2.0;
    QTest::newRow("all zero") << 0.0 << 0.0 << 5 << 0.0 << 1.0 << 0.2;
    QTest::newRow("fractions") << 0.0 << 0.37 << 4 << 0.0 << 0.4 << 0.1;
  }
  void niceScale() {
    QFETCH(double, low);
    QFETCH(double, high);
    QFETCH(int, maxTicks);
    QFETCH(double, axisLow);
    QFETCH(double, axisHigh);
    QFETCH(double, step);
    const AxisScale scale = NiceScale(low, high, maxTicks);
    QCOMPARE(scale.low, axisLow);
    QCOMPARE(scale.high, axisHigh);
    QCOMPARE(scale.step, step);
    // Round steps that always include zero.
    const std::vector<double> ticks = scale.Ticks();
    QVERIFY(std::find(ticks.begin(), ticks.end(), 0.0) != ticks.end());
    QVERIFY(int(ticks.size()) - 1 <= maxTicks);
  }

  void projection_data() {
    QTest::addColumn<int>("rotation");
    QTest::addColumn<int>("elevation");
    QTest::addColumn<double>("x");  // screen position of the point centre + (5, 0, 7)
    QTest::addColumn<double>("y");
    // Straight on: depth does not show.
    QTest::newRow("360/360") << 360 << 360 << 5.0 << 0.0;
    QTest::newRow("0/0 same as 360/360") << 0 << 0 << 5.0 << 0.0;
    // Turned a quarter: depth runs to the right, x runs towards the eye.
    QTest::newRow("270/360") << 270 << 360 << 7.0 << 0.0;
    QTest::newRow("90/360") << 90 << 360 << -7.0 << 0.0;
    // Half a turn: seen from behind, x runs to the left.
    QTest::newRow("180/360") << 180 << 360 << -5.0 << 0.0;
    // Seen from straight above: depth runs up the screen.
    QTest::newRow("360/270") << 360 << 270 << 5.0 << -7.0;
  }
  void projection() {
    QFETCH(int, rotation);
    QFETCH(int, elevation);
    QFETCH(double, x);
    QFETCH(double, y);
    const Vec3 box{100, 60, 20};
    const Projection p = Projection::Rotated(box, rotation, elevation, 0);
    const QPointF q = p.Project({55, 30, 17});
    QVERIFY2(std::fabs(q.x() - x) < 1e-9 && std::fabs(q.y() - y) < 1e-9,
             qPrintable(QStringLiteral("(%1, %2)").arg(q.x()).arg(q.y())));
  }

  void obliqueProjection() {
    // Depth drawn up and to the right at 45 degrees.
    const Projection p = Projection::Oblique();
    const QPointF q = p.Project({10, 20, 30});
    const double k = std::sqrt(0.5);
    QVERIFY(std::fabs(q.x() - (10 + 30 * k)) < 1e-9);
    QVERIFY(std::fabs(q.y() - (-20 - 30 * k)) < 1e-9);
    // The orthogonal view shows the front, the top and the right side of a bar.
    QVERIFY(p.Faces({0, 0, 0}, {0, 0, -1}));
    QVERIFY(p.Faces({0, 1, 0}, {0, 1, 0}));
    QVERIFY(p.Faces({1, 0, 0}, {1, 0, 0}));
    QVERIFY(!p.Faces({0, 0, 1}, {0, 0, 1}));
    QVERIFY(!p.Faces({0, 0, 0}, {-1, 0, 0}));
    QVERIFY(!p.Faces({0, 0, 0}, {0, -1, 0}));
  }

  void perspectiveEnlargesNearPoints() {
    const Vec3 box{100, 60, 20};
    const Projection flat = Projection::Rotated(box, 360, 360, 0);
    const Projection deep = Projection::Rotated(box, 360, 360, 50);
    // At the centre's depth nothing changes; in front things grow, behind they shrink.
    QCOMPARE(deep.Project({60, 30, 10}).x(), flat.Project({60, 30, 10}).x());
    QVERIFY(deep.Project({60, 30, 0}).x() > flat.Project({60, 30, 0}).x());
    QVERIFY(deep.Project({60, 30, 20}).x() < flat.Project({60, 30, 20}).x());
  }

  // Two bars that overlap on screen in a turned view: the one nearer the eye must cover the
  // other where they overlap. The eye is on the right for rotations 181..359 (green bar 2
  // nearer) and on the left for 1..179 (red bar 1 nearer), whatever the elevation.
  void nearerBarCoversFartherOne_data() {
    QTest::addColumn<int>("rotation");
    QTest::addColumn<int>("elevation");
    QTest::addColumn<int>("perspective");
    QTest::addColumn<bool>("firstTaller");
    for (const int rotation : {300, 330, 345, 200, 240, 30, 60, 100, 150}) {
      for (const int elevation : {345, 15, 300}) {
        for (const int perspective : {0, 15, 80}) {
          for (const bool taller : {false, true}) {
            QTest::addRow("r%d e%d p%d, %s bar taller", rotation, elevation, perspective,
                          taller ? "first" : "second")
                << rotation << elevation << perspective << taller;
          }
        }
      }
    }
  }
  void nearerBarCoversFartherOne() {
    QFETCH(int, rotation);
    QFETCH(int, elevation);
    QFETCH(int, perspective);
    QFETCH(bool, firstTaller);
    // Two series side by side: bar 1 red, bar 2 green, touching, so they overlap when turned.
    BarChart chart(2);
    chart.resize(545, 250);
    chart.SetChart3DPercent(100);
    chart.SetOrthogonal(false);
    chart.SetRotation(rotation);
    chart.SetElevation(elevation);
    chart.SetPerspective(perspective);
    for (int s = 0; s < 2; ++s) {
      BarSeries& series = chart.Series(s);
      series.SetMarksVisible(false);
      series.SetBarStyle(BarStyle::Rectangle);
      series.SetColorEachPoint(false);
      series.SetSeriesColor(PaletteColor(s));
      series.AddXY(1, (s == 0) == firstTaller ? 90 : 60, QStringLiteral("bar"));
    }
    const QSize size(545, 250);
    const Scene scene = chart.Layout(QRectF(QPointF(0, 0), QSizeF(size)));
    QPolygonF near, far;
    const bool eyeOnRight = std::sin(-rotation * M_PI / 180.0) > 0;
    for (const Face& f : scene.faces) {
      const bool second = scene.bars[static_cast<std::size_t>(f.bar)].series == 1;
      QPolygonF& target = second == eyeOnRight ? near : far;
      target = target.united(f.polygon);
    }
    const QPolygonF overlap = near.intersected(far);
    // The side a touching neighbour covers is not drawn at all, so some views show no overlap.
    if (overlap.isEmpty()) QSKIP("the bars do not overlap in this view");
    // A point well inside the overlap, away from the edge lines.
    QPointF probe = Centroid(overlap);
    if (!overlap.containsPoint(probe, Qt::OddEvenFill)) QSKIP("overlap not convex");
    const QImage image = Draw(chart, size);
    const QColor pixel = image.pixelColor(probe.toPoint());
    const QColor nearColor = PaletteColor(eyeOnRight ? 1 : 0);
    const QColor farColor = PaletteColor(eyeOnRight ? 0 : 1);
    auto distance = [](const QColor& a, const QColor& b) {
      // Shading only darkens or lightens: compare the hue family by the dominant channel.
      return std::abs(a.hslHue() - b.hslHue());
    };
    QVERIFY2(distance(pixel, nearColor) < distance(pixel, farColor),
             qPrintable(QStringLiteral("pixel %1 at (%2, %3)")
                            .arg(pixel.name())
                            .arg(probe.x())
                            .arg(probe.y())));
  }

  void pointColoursAgreeAcrossSeriesAndLegend() {
    ChartModel model = Model(3, 6);
    model.legendStyle = LegendStyle::Values;
    const Scene scene = BuildScene(model, QRectF(0, 0, 545, 250), 1.0);
    QCOMPARE(scene.bars.size(), std::size_t(18));
    for (const BarGeometry& bar : scene.bars) QCOMPARE(bar.color, PaletteColor(bar.point));
    QCOMPARE(scene.legendItems.size(), std::size_t(6));
    for (std::size_t i = 0; i < 6; ++i) {
      QCOMPARE(scene.legendItems[i].color, PaletteColor(int(i)));
      QCOMPARE(scene.legendItems[i].text, QString::number(i + 1));
      QCOMPARE(scene.legendItems[i].colorBox.width(), 30.0);
    }
    // Drawn as computed: the legend's colour boxes show the palette.
    BarChart chart(3);
    chart.resize(545, 250);
    for (int s = 0; s < 3; ++s)
      for (int i = 1; i <= 6; ++i) chart.Series(s).AddXY(i, 10 * i, QString::number(i));
    const Scene drawn = chart.Layout(QRectF(0, 0, 545, 250));
    const QImage image = Draw(chart, {545, 250});
    for (const LegendItem& item : drawn.legendItems)
      QCOMPARE(image.pixelColor(item.colorBox.center().toPoint()), item.color);
  }

  // The second chart's legend style: its one series' points, as the first chart's "values".
  void automaticLegendListsThePoints() {
    ChartModel model = Model(1, 4);
    model.legendStyle = LegendStyle::Automatic;
    const Scene scene = BuildScene(model, QRectF(0, 0, 545, 250), 1.0);
    QCOMPARE(scene.legendItems.size(), std::size_t(4));
    for (std::size_t i = 0; i < 4; ++i) {
      QCOMPARE(scene.legendItems[i].color, PaletteColor(int(i)));
      QCOMPARE(scene.legendItems[i].text, QString::number(i + 1));
    }
  }

  void paletteColoursAreDistinct() {
    for (int a = 0; a < kPaletteSize; ++a) {
      for (int b = a + 1; b < kPaletteSize; ++b) {
        const QColor x = PaletteColor(a), y = PaletteColor(b);
        const int d = std::abs(x.red() - y.red()) + std::abs(x.green() - y.green()) +
                      std::abs(x.blue() - y.blue());
        QVERIFY2(d > 60, qPrintable(QStringLiteral("%1 and %2").arg(a).arg(b)));
      }
    }
    QCOMPARE(PaletteColor(kPaletteSize), PaletteColor(0));
  }

  void blankChartDrawsNoBar_data() {
    QTest::addColumn<bool>("active");
    QTest::addColumn<bool>("withPoints");
    QTest::newRow("active, empty") << true << false;
    QTest::newRow("inactive with points") << false << true;
    QTest::newRow("inactive, empty") << false << false;
  }
  void blankChartDrawsNoBar() {
    QFETCH(bool, active);
    QFETCH(bool, withPoints);
    ChartModel model = Model(2, withPoints ? 4 : 0);
    for (SeriesData& s : model.series) s.active = active;
    for (const QString view : {"2d", "ortho", "r300e340"}) {
      SetView(model, view);
      const Scene scene = BuildScene(model, QRectF(0, 0, 545, 250), 1.0);
      QVERIFY(scene.bars.empty());
      QVERIFY(scene.faces.empty());
      QVERIFY(scene.marks.empty());
      QVERIFY(scene.legendItems.empty());
      QVERIFY(!scene.backWall.isEmpty());  // the empty box, title and axis still show
      QVERIFY(!scene.title.text.isEmpty());
    }
  }

  void negativeAndZeroHeights() {
    ChartModel model = Model(1, 0);
    model.series[0].points = {{1, -30, QStringLiteral("-30")},
                              {2, 0, QStringLiteral("0")},
                              {3, 50, QStringLiteral("50")}};
    for (const QString view : {"2d", "ortho", "r330e345"}) {
      SetView(model, view);
      const Scene scene = BuildScene(model, QRectF(0, 0, 545, 250), 1.0);
      QCOMPARE(scene.bars.size(), std::size_t(3));
      const BarGeometry& negative = scene.bars[0];
      const BarGeometry& zero = scene.bars[1];
      const BarGeometry& positive = scene.bars[2];
      QVERIFY(negative.negative);
      // Both bars stand on the zero line: one hangs below it, one rises above.
      QCOMPARE(negative.high.y, zero.low.y);
      QCOMPARE(positive.low.y, zero.low.y);
      QVERIFY(negative.low.y < zero.low.y);
      QCOMPARE(zero.low.y, zero.high.y);
      // A zero bar has no front face in 3D (its top shows it); in 2D its front is seen edge on,
      // as its base line. The others have one.
      int zeroFronts = 0, fronts = 0;
      for (const Face& f : scene.faces) {
        if (f.kind != FaceKind::Front) continue;
        (f.bar == 1 ? zeroFronts : fronts)++;
      }
      QCOMPARE(zeroFronts, view == QLatin1String("2d") ? 1 : 0);
      QCOMPARE(fronts, 2);
      // Every mark shows, the negative one below its bar.
      QCOMPARE(scene.marks.size(), std::size_t(3));
      for (const Mark& m : scene.marks) {
        if (m.bar == 0) {
          QVERIFY(m.box.top() > scene.bars[0].anchor.y());
          QCOMPARE(m.text, QStringLiteral("-30"));
        } else {
          QVERIFY(m.box.bottom() < scene.bars[static_cast<std::size_t>(m.bar)].anchor.y());
        }
      }
    }
  }

  // A value of 0 keeps its bar and its mark (#33: a bar whose head lay at the foot of the axis
  // was dropped, so an alternative of zeros lost all its marks): in 3D its top shows, in 2D its
  // base line, and its mark stands above the base. Also in a zoomed window whose foot is zero.
  void zeroValuesKeepTheirBarsAndMarks_data() {
    QTest::addColumn<QList<QList<int>>>("table");  // rows: alternatives, columns: criteria
    QTest::addColumn<QString>("view");
    QTest::addColumn<QRectF>("zoom");
    const QList<QList<int>> zeros{
        {95, 90, 92, 70}, {0, 0, 0, 0}, {55, 57, 56, 80}, {30, 33, 100, 31}, {75, 74, 20, 76}};
    const QList<QList<int>> cautious{{41}, {0}, {44}, {43}, {41}};
    const QList<QList<int>> allZero{{0, 0}, {0, 0}, {0, 0}};
    for (const char* view : {"2d", "ortho", "r345e345", "r45e330"}) {
      QTest::addRow("5x4, an alternative of zeros, %s", view)
          << zeros << QString::fromLatin1(view) << QRectF(0, 0, 1, 1);
      QTest::addRow("one score of 0, %s", view)
          << cautious << QString::fromLatin1(view) << QRectF(0, 0, 1, 1);
      QTest::addRow("every value 0, %s", view)
          << allZero << QString::fromLatin1(view) << QRectF(0, 0, 1, 1);
      // The window's foot is the axis's zero: its zero bars lie on the window's edge.
      QTest::addRow("zoomed to alternatives 2 and 3, whole height, %s", view)
          << zeros << QString::fromLatin1(view) << QRectF(0.2, 0, 0.4, 1);
    }
  }
  void zeroValuesKeepTheirBarsAndMarks() {
    QFETCH(QList<QList<int>>, table);
    QFETCH(QString, view);
    QFETCH(QRectF, zoom);
    ChartModel model = Model(static_cast<int>(table.front().size()), 0);
    SetView(model, view);
    model.zoom = zoom;
    for (int i = 0; i < table.size(); ++i)
      for (int k = 0; k < table[i].size(); ++k)
        model.series[static_cast<std::size_t>(k)].points.push_back(
            {double(i + 1), double(table[i][k]), QString::number(table[i][k])});
    const QSize size(545, 250);
    const Scene scene = BuildScene(model, QRectF(QPointF(0, 0), QSizeF(size)), 1.0);
    int zeroBars = 0;
    for (std::size_t bi = 0; bi < scene.bars.size(); ++bi) {
      const BarGeometry& bar = scene.bars[bi];
      const BarPoint& p = model.series[std::size_t(bar.series)].points[std::size_t(bar.point)];
      if (p.y != 0.0) continue;
      ++zeroBars;
      QCOMPARE(bar.low.y, bar.high.y);
      const bool flat = view == QLatin1String("2d");
      const auto face = std::find_if(scene.faces.begin(), scene.faces.end(), [&](const Face& f) {
        return f.bar == int(bi) && f.kind == (flat ? FaceKind::Front : FaceKind::Top);
      });
      QVERIFY2(face != scene.faces.end(), qPrintable(QString::number(p.x)));
      const auto mark = std::find_if(scene.marks.begin(), scene.marks.end(),
                                     [&](const Mark& m) { return m.bar == int(bi); });
      QVERIFY2(mark != scene.marks.end(), qPrintable(QString::number(p.x)));
      QCOMPARE(mark->text, QStringLiteral("0"));
      QCOMPARE(mark->arrow.p1(), bar.anchor);
      QVERIFY(mark->box.bottom() <= bar.anchor.y() + 1e-9);
    }
    int expected = 0;
    const double count = static_cast<double>(table.size());
    const double from = zoom.left() * count, to = zoom.right() * count;
    for (int i = 0; i < table.size(); ++i)
      for (const int v : table[i]) expected += v == 0 && i + 1 > from && i < to ? 1 : 0;
    QCOMPARE(zeroBars, expected);
    // Every point in view has its mark, the zeros included.
    QCOMPARE(scene.marks.size(), scene.bars.size());
    if (zoom == QRectF(0, 0, 1, 1)) {
      std::size_t points = 0;
      for (const SeriesData& s : model.series) points += s.points.size();
      QCOMPARE(scene.bars.size(), points);
    }
    // In 2D the base line shows in the bar's outline colour.
    if (view == QLatin1String("2d") && zeroBars > 0) {
      QImage image(size, QImage::Format_RGB32);
      image.fill(Qt::white);
      QPainter painter(&image);
      DrawScene(painter, scene);
      painter.end();
      for (const Face& f : scene.faces) {
        const BarGeometry& bar = scene.bars[std::size_t(f.bar)];
        if (bar.low.y != bar.high.y) continue;
        // A quarter along the base, clear of the mark's arrow in the middle.
        const QPointF at = f.polygon[0] + (f.polygon[1] - f.polygon[0]) / 4;
        const QColor edge = bar.color.darker(170);
        bool seen = false;
        for (int dy = -1; dy <= 1 && !seen; ++dy)
          seen = image.pixel(QPoint(int(at.x()), int(at.y()) + dy)) == edge.rgb();
        QVERIFY2(seen, qPrintable(QStringLiteral("bar %1 at %2,%3: %4 not %5")
                                      .arg(bar.point + 1)
                                      .arg(at.x())
                                      .arg(at.y())
                                      .arg(image.pixelColor(at.toPoint()).name(), edge.name())));
      }
    }
  }

  // A mark belongs to its own bar (#33: at 20 alternatives 3 to 6 of 20 marks stood over
  // another alternative's bar, "58,2" of Альт.4 over Альт.3's). Over random tables of every
  // size, as "Все критерии" (estimates) and as a method's chart (scores with decimals), in every
  // view: no mark's centre is nearer, across, to the middle of another alternative's bar than
  // to its own bar's, its arrow starts at its own bar, it stays in the plot, and marks that
  // found a free place cover no other mark.
  void marksStandOverTheirOwnBars_data() {
    QTest::addColumn<QString>("view");
    for (const char* view : {"2d", "ortho", "r345e345", "turned at random"})
      QTest::newRow(view) << QString::fromLatin1(view);
  }
  void marksStandOverTheirOwnBars() {
    QFETCH(QString, view);
    QRandomGenerator random(33);
    for (int trial = 0; trial < 1000; ++trial) {
      const bool scores = trial % 2 == 1;  // a method's chart: one series
      const int n = random.bounded(1, 21);
      const int m = scores ? 1 : random.bounded(1, 21);
      ChartModel model = Model(m, 0);
      if (scores) model.legendStyle = LegendStyle::Automatic;
      if (view == QLatin1String("turned at random")) {
        model.view3DOptions.orthogonal = false;
        model.view3DOptions.rotation = random.bounded(0, 361);
        model.view3DOptions.elevation = random.bounded(0, 361);
        model.chart3DPercent = random.bounded(1, 101);
      } else {
        SetView(model, view);
      }
      for (int i = 1; i <= n; ++i)
        for (int k = 0; k < m; ++k) {
          // Zeros and equal values are common in students' tables.
          const int whole = random.bounded(10) == 0 ? 0 : random.bounded(0, 101);
          double y = whole;
          if (scores && random.bounded(2) == 0) y += random.bounded(0, 100) / 100.0;
          model.series[std::size_t(k)].points.push_back({double(i), y, NumberText(y)});
        }
      const Scene scene = BuildScene(model, QRectF(0, 0, 545, 250), 1.0);
      const QString where = QStringLiteral("trial %1: %2 x %3, r%4 e%5")
                                .arg(trial)
                                .arg(n)
                                .arg(m)
                                .arg(model.view3DOptions.rotation)
                                .arg(model.view3DOptions.elevation);
      QCOMPARE(scene.marks.size(), std::size_t(n * m));
      for (const Mark& mark : scene.marks) {
        const BarGeometry& own = scene.bars[std::size_t(mark.bar)];
        const double alternative =
            model.series[std::size_t(own.series)].points[std::size_t(own.point)].x;
        const double centre = mark.box.center().x();
        const double distance = std::fabs(centre - own.anchor.x());
        // Seen from the side the bars crowd against the plot's edge (on the left, the value axis's
        // labels): a mark held inside there stands as near its bar as the edge lets it.
        const bool pinned =
            (own.anchor.x() > centre && mark.box.right() >= scene.plotArea.right() - 1e-9) ||
            (own.anchor.x() < centre &&
             mark.box.left() <= std::max(scene.plotArea.left(), scene.boxArea.left()) + 1e-9);
        for (const BarGeometry& other : scene.bars) {
          if (pinned) break;
          if (model.series[std::size_t(other.series)].points[std::size_t(other.point)].x ==
              alternative)
            continue;
          QVERIFY2(std::fabs(centre - other.anchor.x()) >= distance - 1e-6,
                   qPrintable(QStringLiteral("%1: \"%2\" of %3 is over %4's bar")
                                  .arg(where, mark.text)
                                  .arg(alternative)
                                  .arg(other.point + 1)));
        }
        QCOMPARE(mark.arrow.p1(), own.anchor);
        QVERIFY2(scene.plotArea.contains(mark.box), qPrintable(where));
        if (mark.crowded) continue;
        for (const Mark& other : scene.marks)
          QVERIFY2(&other == &mark || other.crowded || !other.box.intersects(mark.box),
                   qPrintable(
                       QStringLiteral("%1: \"%2\" and \"%3\"").arg(where, mark.text, other.text)));
      }
    }
  }

  // Zoom reads a dense chart (#33): "Все критерии" at 20 x 20 cannot be read whole, so the
  // student zooms into a few alternatives. Then every mark of the bars in view is readable (the
  // usual size or the next), separate from every other mark and from the value axis's labels,
  // and over its own bar, in every view; the value axis shows the zoomed window.
  void zoomedDenseChartReadsEveryMark_data() {
    QTest::addColumn<QString>("view");
    QTest::addColumn<int>("from");  // the alternatives after `from` up to `to`
    QTest::addColumn<int>("to");
    for (const char* view : {"2d", "ortho", "r345e345", "r320e340"})
      for (const auto& [from, to] : {std::pair{0, 3}, {3, 6}, {17, 20}, {9, 11}, {4, 5}})
        QTest::addRow("%s, alternatives %d to %d", view, from + 1, to)
            << QString::fromLatin1(view) << from << to;
  }
  void zoomedDenseChartReadsEveryMark() {
    QFETCH(QString, view);
    QFETCH(int, from);
    QFETCH(int, to);
    ChartModel model = Model(20, 20);
    SetView(model, view);
    model.zoom = QRectF(from / 20.0, 0, (to - from) / 20.0, 1);
    const Scene scene = BuildScene(model, QRectF(0, 0, 545, 250), 1.0);
    QCOMPARE(scene.bars.size(), std::size_t(20 * (to - from)));
    QCOMPARE(scene.marks.size(), scene.bars.size());
    int crowded = 0, small = 0;
    for (const Mark& m : scene.marks) {
      crowded += m.crowded ? 1 : 0;
      small += m.font.pixelSize() < 9 ? 1 : 0;
    }
    QVERIFY2(crowded == 0 && small == 0, qPrintable(QStringLiteral("%1 crowded, %2 small of %3")
                                                        .arg(crowded)
                                                        .arg(small)
                                                        .arg(scene.marks.size())));
    // The picture: every mark shows whole, as the window draws the chart.
    QImage image(545, 250, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    DrawScene(painter, scene);
    painter.end();
    for (const Mark& m : scene.marks) {
      QVERIFY2(MarkShows(image, m), qPrintable(m.text));
      QVERIFY(scene.plotArea.contains(m.box));
      for (const Mark& other : scene.marks)
        QVERIFY2(&other == &m || !other.box.intersects(m.box),
                 qPrintable(m.text + QLatin1Char(' ') + other.text));
      for (const TextItem& label : scene.axisLabels)
        QVERIFY2(!label.rect.intersects(m.box),
                 qPrintable(m.text + QStringLiteral(" over ") + label.text));
    }
  }

  // Every text of the chart stays inside its rectangle, marks never cover one another, and the
  // legend never covers a bar, at every view and amount of data.
  void textsStayInsideTheRectangle_data() {
    QTest::addColumn<int>("series");
    QTest::addColumn<int>("points");
    QTest::addColumn<QString>("view");
    QTest::addColumn<QSizeF>("size");
    for (const auto& [series, points] : {std::pair{1, 2}, {2, 2}, {1, 20}, {20, 2}, {20, 20}}) {
      for (const char* view :
           {"2d", "ortho", "r345e345", "r300e330", "r200e340", "r90e350", "r10e280", "r180e60"}) {
        for (const QSizeF size : {QSizeF(545, 250), QSizeF(300, 200), QSizeF(3000, 2000)}) {
          QTest::addRow("%d series, %d points, %s, %gx%g", series, points, view, size.width(),
                        size.height())
              << series << points << QString::fromLatin1(view) << size;
        }
      }
    }
  }
  void textsStayInsideTheRectangle() {
    QFETCH(int, series);
    QFETCH(int, points);
    QFETCH(QString, view);
    QFETCH(QSizeF, size);
    ChartModel model = Model(series, points);
    SetView(model, view);
    const QRectF rect(QPointF(10, 20), size);
    const double scale = std::min(size.width() / 545, size.height() / 250);
    const Scene scene = BuildScene(model, rect, scale);
    QVERIFY(!scene.marks.empty());
    for (const Mark& m : scene.marks) {
      QVERIFY2(scene.plotArea.contains(m.box), qPrintable(m.text));
      QVERIFY(rect.contains(m.arrow.p1()) && rect.contains(m.arrow.p2()));
      for (const Mark& other : scene.marks)
        QVERIFY(&other == &m || m.crowded || other.crowded || !other.box.intersects(m.box));
    }
    for (const TextItem& label : scene.axisLabels)
      QVERIFY2(rect.contains(label.rect), qPrintable(label.text));
    QVERIFY(rect.contains(scene.title.rect));
    QVERIFY(rect.contains(scene.legendBox));
    for (const LegendItem& item : scene.legendItems)
      QVERIFY(scene.legendBox.contains(item.colorBox) && scene.legendBox.contains(item.textRect));
    for (const Face& f : scene.faces) {
      QVERIFY(!f.polygon.boundingRect().intersects(scene.legendBox));
      QVERIFY(!f.polygon.boundingRect().intersects(scene.title.rect));
      // Corner by corner: the base line of a bar of height 0 has an empty bounding box.
      for (const QPointF& corner : f.polygon) QVERIFY(rect.contains(corner));
    }
  }

  // Every bar keeps its mark, readable where it belongs: in the picture each mark's box shows
  // its own fill and text (nothing covers it), its arrow starts at its bar, and marks that found
  // a free place neither cover one another nor the top of another bar. The cases where marks
  // used to be left out (#22): close estimates of "Все критерии", long neighbouring scores,
  // and twenty bars seen at several depths.
  void everyMarkIsShown_data() {
    QTest::addColumn<QList<QList<int>>>("table");  // rows: alternatives, columns: criteria
    QTest::addColumn<QStringList>("labels");       // one series: its marks, in place of numbers
    QTest::addColumn<int>("depth");
    QTest::addColumn<QString>("view");
    QTest::addColumn<bool>("roomy");  // every mark should find a free place
    const QList<QList<int>> close{
        {95, 90, 92, 70}, {60, 58, 61, 40}, {55, 57, 56, 80}, {30, 33, 100, 31}, {75, 74, 20, 76}};
    const QList<QList<int>> scores{{46}, {41}, {44}, {43}, {41}};
    const QStringList longMarks{
        QStringLiteral("46,2170940882733"), QStringLiteral("41,0970387241122"),
        QStringLiteral("44,9128382371001"), QStringLiteral("43,5004418720938"),
        QStringLiteral("41,0970391288245")};
    QList<QList<int>> twenty;
    for (int i = 1; i <= 20; ++i) twenty.push_back({30 + (i * 7) % 9});
    QList<QList<int>> full;
    for (int i = 1; i <= 20; ++i) {
      QList<int> row;
      for (int k = 1; k <= 20; ++k) row.push_back((i * 37 + k * 23 + i * k * 7) % 101);
      full.push_back(row);
    }
    for (const char* view : {"2d", "ortho", "r45e345", "r300e345"}) {
      QTest::addRow("5x4 all criteria, %s", view) << close << QStringList() << 15 << view << true;
      for (const int depth : {1, 15})
        QTest::addRow("long scores, depth %d, %s", depth, view)
            << scores << longMarks << depth << view << true;
      for (const int depth : {1, 5, 10, 15})
        QTest::addRow("20 alternatives, depth %d, %s", depth, view)
            << twenty << QStringList() << depth << view << true;
      QTest::addRow("20x20 all criteria, %s", view) << full << QStringList() << 15 << view << false;
    }
  }
  void everyMarkIsShown() {
    QFETCH(QList<QList<int>>, table);
    QFETCH(QStringList, labels);
    QFETCH(int, depth);
    QFETCH(QString, view);
    QFETCH(bool, roomy);
    const auto criteria = static_cast<int>(table.front().size());
    BarChart chart(criteria);
    chart.resize(545, 250);
    chart.SetTitle(QStringLiteral("По критериям"));
    chart.SetGradient(true, Qt::white, Qt::blue);
    chart.SetBackWall(Qt::white, true);
    chart.SetBottomAxisVisible(false);
    chart.SetDepthAxis(true, false);
    chart.SetLegend(LegendStyle::Values, LegendText::XValue, 30);
    chart.SetChart3DPercent(depth);
    ChartModel settings;
    SetView(settings, view);
    chart.SetView3D(settings.view3D);
    chart.SetOrthogonal(settings.view3DOptions.orthogonal);
    chart.SetRotation(settings.view3DOptions.rotation);
    chart.SetElevation(settings.view3DOptions.elevation);
    for (int i = 0; i < table.size(); ++i)
      for (int k = 0; k < criteria; ++k)
        chart.Series(k).AddXY(i + 1, table[i][k],
                              labels.isEmpty() ? QString::number(table[i][k]) : labels[i]);
    const QSize size(545, 250);
    const Scene scene = chart.Layout(QRectF(QPointF(0, 0), QSizeF(size)));
    const QImage image = Draw(chart, size);
    QCOMPARE(scene.marks.size(), scene.bars.size());
    for (const Mark& m : scene.marks) {
      const BarGeometry& bar = scene.bars[static_cast<std::size_t>(m.bar)];
      QCOMPARE(m.arrow.p1(), bar.anchor);
      QVERIFY(scene.plotArea.contains(m.box));
      if (roomy) QVERIFY2(!m.crowded, qPrintable(m.text));
      if (m.crowded) continue;
      for (const Mark& other : scene.marks)
        QVERIFY2(&other == &m || other.crowded || !other.box.intersects(m.box), qPrintable(m.text));
      for (const BarGeometry& b : scene.bars)
        QVERIFY2(&b == &bar || !m.box.contains(b.anchor), qPrintable(m.text));
      // Pixels: the mark's own fill and dark text, nothing painted over them.
      QVERIFY2(MarkShows(image, m), qPrintable(m.text));
    }
  }

  // The free view smooths its bars' oblique edges; the orthogonal and flat views keep them
  // crisp (#22). Along the outline of a flat-coloured bar, smoothing blends the colours.
  void smoothEdgesOnlyInTheFreeView_data() {
    QTest::addColumn<QString>("view");
    QTest::addColumn<bool>("smooth");
    QTest::newRow("2d") << "2d" << false;
    QTest::newRow("orthogonal") << "ortho" << false;
    QTest::newRow("turned 320, 340") << "r320e340" << true;
    QTest::newRow("turned 45, 345") << "r45e345" << true;
  }
  void smoothEdgesOnlyInTheFreeView() {
    QFETCH(QString, view);
    QFETCH(bool, smooth);
    ChartModel model;
    model.legendVisible = false;
    model.series.resize(1);
    model.series[0].marksVisible = false;
    model.series[0].barStyle = BarStyle::Rectangle;
    model.series[0].points = {{1, 80, {}}, {2, 50, {}}};
    SetView(model, view);
    const QSize size(545, 250);
    const Scene scene = BuildScene(model, QRectF(QPointF(0, 0), QSizeF(size)), 1.0);
    QCOMPARE(scene.smoothEdges, smooth);
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    DrawScene(painter, scene);
    painter.end();
    // Colours just inside the bars' outlines.
    QSet<QRgb> colours;
    for (const Face& f : scene.faces) {
      const QRect box = f.polygon.boundingRect().toAlignedRect();
      for (int y = box.top(); y <= box.bottom(); ++y)
        for (int x = box.left(); x <= box.right(); ++x) {
          const QPointF at(x + 0.5, y + 0.5);
          if (!f.polygon.containsPoint(at, Qt::OddEvenFill)) continue;
          bool edge = false;
          for (qsizetype k = 0; k < f.polygon.size() && !edge; ++k) {
            const QLineF side(f.polygon[k], f.polygon[(k + 1) % f.polygon.size()]);
            const QPointF d = side.p2() - side.p1();
            const double length = std::hypot(d.x(), d.y());
            if (length < 1e-9) continue;
            const double t =
                std::clamp(QPointF::dotProduct(at - side.p1(), d) / (length * length), 0.0, 1.0);
            const QPointF near = side.p1() + t * d;
            edge = std::hypot(at.x() - near.x(), at.y() - near.y()) < 1.5;
          }
          if (edge) colours.insert(image.pixel(x, y));
        }
    }
    // Crisp: the faces' and outlines' few colours; smooth: many blends of them.
    if (smooth)
      QVERIFY2(colours.size() > 24, qPrintable(QString::number(colours.size())));
    else
      QVERIFY2(colours.size() <= 12, qPrintable(QString::number(colours.size())));
  }

  // On an image the upright views' outlines are filled as the pixels Qt's line drawing sets
  // (#33). Moved by a hair that changes no coordinate, the painter no longer stands on whole
  // pixels and the same scene goes through Qt's lines: both must give the same pixels, at sizes
  // whose bars' edges fall on fractions of a pixel, on whole pixels and a hair below them, with
  // the base lines of bars of height 0 among them.
  void plainOutlinesAreQtsLines_data() {
    QTest::addColumn<QString>("view");
    QTest::addColumn<int>("series");
    QTest::addColumn<int>("points");
    QTest::addColumn<QSize>("size");
    QTest::newRow("2d, 20 x 20") << "2d" << 20 << 20 << QSize(545, 250);
    QTest::newRow("orthogonal, 20 x 20") << "ortho" << 20 << 20 << QSize(545, 250);
    QTest::newRow("orthogonal, 5 x 4") << "ortho" << 4 << 5 << QSize(301, 173);
    QTest::newRow("2d, 2 x 3, wide") << "2d" << 3 << 2 << QSize(1000, 333);
    QTest::newRow("orthogonal, 20 x 1") << "ortho" << 1 << 20 << QSize(640, 480);
  }
  void plainOutlinesAreQtsLines() {
    QFETCH(QString, view);
    QFETCH(int, series);
    QFETCH(int, points);
    QFETCH(QSize, size);
    ChartModel model = Model(series, points);
    // Marks are drawn on whole pixels only where the painter stands on them.
    for (SeriesData& s : model.series) s.marksVisible = false;
    SetView(model, view);
    const Scene scene = BuildScene(model, QRectF(QPointF(0, 0), QSizeF(size)), 1.0);
    QVERIFY(!scene.smoothEdges);
    auto draw = [&](double hair) {
      QImage image(size, QImage::Format_RGB32);
      image.fill(Qt::white);
      QPainter painter(&image);
      painter.translate(hair, 0.0);
      DrawScene(painter, scene);
      return image;
    };
    const QImage plain = draw(0.0);
    // Far below the least step of any coordinate here: every sum with it is the coordinate.
    const QImage lines = draw(1e-300);
    int differing = 0;
    QPoint first(-1, -1);
    for (int y = 0; y < size.height(); ++y)
      for (int x = 0; x < size.width(); ++x)
        if (plain.pixel(x, y) != lines.pixel(x, y) && differing++ == 0) first = {x, y};
    QVERIFY2(differing == 0, qPrintable(QStringLiteral("%1 pixels differ, the first at (%2, %3)")
                                            .arg(differing)
                                            .arg(first.x())
                                            .arg(first.y())));
  }

  // On a 32-bit image drawn one to one and unclipped, the bars' faces are written into its
  // pixels directly (#33). Moved by a hair, the painter leaves them to Qt's aliased fill: both
  // must set the same pixels in the same colours, the gradients' included, in every
  // view, on both kinds of image and moved by whole pixels. The outlines (which would hide a
  // wrong edge) and the marks are left out.
  void directFillsAreQtsFills_data() {
    QTest::addColumn<QString>("view");
    QTest::addColumn<int>("series");
    QTest::addColumn<int>("points");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("premultiplied");
    QTest::addColumn<QPoint>("offset");
    QTest::newRow("free, 20 x 20")
        << "r345e345" << 20 << 20 << QSize(545, 250) << false << QPoint(0, 0);
    QTest::newRow("free, 20 x 20, moved")
        << "r345e345" << 20 << 20 << QSize(545, 250) << true << QPoint(3, 0);
    QTest::newRow("turned 200, 5 x 4")
        << "r200e330" << 4 << 5 << QSize(301, 173) << false << QPoint(0, 0);
    QTest::newRow("turned 90, 2 x 2")
        << "r90e350" << 2 << 2 << QSize(640, 480) << true << QPoint(0, -2);
    QTest::newRow("from below, 3 x 2")
        << "r300e20" << 2 << 3 << QSize(400, 300) << false << QPoint(0, 5);
    QTest::newRow("orthogonal, 20 x 20")
        << "ortho" << 20 << 20 << QSize(545, 250) << false << QPoint(0, 0);
    QTest::newRow("2d, 5 x 4") << "2d" << 4 << 5 << QSize(301, 173) << true << QPoint(-4, 0);
  }
  void directFillsAreQtsFills() {
    QFETCH(QString, view);
    QFETCH(int, series);
    QFETCH(int, points);
    QFETCH(QSize, size);
    QFETCH(bool, premultiplied);
    QFETCH(QPoint, offset);
    ChartModel model = Model(series, points);
    // Marks are drawn on whole pixels only where the painter stands on them.
    for (SeriesData& s : model.series) s.marksVisible = false;
    SetView(model, view);
    Scene scene = BuildScene(model, QRectF(QPointF(0, 0), QSizeF(size)), 1.0);
    QVERIFY(!scene.runs.empty());
    for (FaceRun& run : scene.runs) {
      run.edges.clear();
      // Off the pixel grid a wide face of the free view would be filled smooth.
      run.smoothFill = false;
    }
    // The hair goes across the offset's zero, where a sum with it keeps every coordinate.
    QVERIFY(offset.x() == 0 || offset.y() == 0);
    auto draw = [&](double hair) {
      QImage image(size,
                   premultiplied ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
      image.fill(Qt::white);
      QPainter painter(&image);
      if (offset.x() == 0)
        painter.translate(hair, offset.y());
      else
        painter.translate(offset.x(), hair);
      DrawScene(painter, scene);
      return image;
    };
    const QImage direct = draw(0.0);
    const QImage qt = draw(1e-300);
    int differing = 0;
    QPoint first(-1, -1);
    for (int y = 0; y < size.height(); ++y)
      for (int x = 0; x < size.width(); ++x)
        if (direct.pixel(x, y) != qt.pixel(x, y) && differing++ == 0) first = {x, y};
    QVERIFY2(differing == 0, qPrintable(QStringLiteral("%1 pixels differ, the first at (%2, %3)")
                                            .arg(differing)
                                            .arg(first.x())
                                            .arg(first.y())));
  }

  // Hidden surfaces at every angle, depth and perspective (#22): a face that no face painted
  // after it overlaps shows its own colour inside, without an outline of a farther bar across
  // it. The cases: the default view of a 2 x 2 table, where the "30" bar's top edge ran across
  // the taller "40" bar's top, and depth 100 turned by 20, where hidden bars' outlines showed
  // on a nearer bar's side.
  void unobstructedFacesShowNothingBehind_data() {
    QTest::addColumn<QString>("view");
    QTest::addColumn<int>("depth");
    QTest::addColumn<int>("perspective");
    QTest::addColumn<bool>("swapped");  // the criteria's heights the other way round
    QTest::newRow("default view, 2 x 2") << "ortho" << 15 << 15 << false;
    QTest::newRow("default view, 2 x 2, swapped") << "ortho" << 15 << 15 << true;
    QTest::newRow("orthogonal, depth 100") << "ortho" << 100 << 15 << false;
    QTest::newRow("turned 20, depth 100") << "r20e345" << 100 << 15 << false;
    QTest::newRow("turned 20, depth 100, swapped") << "r20e345" << 100 << 15 << true;
    QTest::newRow("turned 20, depth 100, no perspective") << "r20e345" << 100 << 0 << false;
    QTest::newRow("turned 200, depth 60, perspective 80") << "r200e330" << 60 << 80 << false;
    QTest::newRow("turned 90, depth 100") << "r90e350" << 100 << 15 << false;
    QTest::newRow("turned 300, from below") << "r300e20" << 50 << 30 << false;
    QTest::newRow("turned 135, depth 30") << "r135e340" << 30 << 50 << false;
  }
  void unobstructedFacesShowNothingBehind() {
    QFETCH(QString, view);
    QFETCH(int, depth);
    QFETCH(int, perspective);
    QFETCH(bool, swapped);
    ChartModel model;
    model.legendVisible = false;
    model.chart3DPercent = depth;
    model.view3DOptions.perspective = perspective;
    SetView(model, view);
    model.series.resize(2);
    const int heights[2][2] = {{30, 50}, {40, 20}};
    for (int s = 0; s < 2; ++s) {
      model.series[std::size_t(s)].marksVisible = false;
      model.series[std::size_t(s)].barStyle = BarStyle::Rectangle;
      for (int i = 0; i < 2; ++i)
        model.series[std::size_t(s)].points.push_back(
            {double(i + 1), double(swapped ? heights[1 - s][i] : heights[s][i]), {}});
    }
    const QSize size(545, 250);
    const Scene scene = BuildScene(model, QRectF(QPointF(0, 0), QSizeF(size)), 1.0);
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    DrawScene(painter, scene);
    painter.end();
    int checked = 0;
    for (std::size_t f = 0; f < scene.faces.size(); ++f) {
      const Face& face = scene.faces[f];
      // Its inner pixels that no face painted after it reaches (outline included).
      std::vector<QPoint> inside;
      for (const QPoint& p : InnerPixels(face.polygon, 2.0)) {
        const QPointF at(p.x() + 0.5, p.y() + 0.5);
        bool reached = false;
        for (std::size_t later = f + 1; later < scene.faces.size() && !reached; ++later) {
          const QPolygonF& other = scene.faces[later].polygon;
          reached = other.boundingRect().adjusted(-2, -2, 2, 2).contains(at) &&
                    (other.containsPoint(at, Qt::OddEvenFill) || DistanceToOutline(other, at) < 2);
        }
        // The value axis is drawn over the bars' feet (where it stands is another matter).
        for (const std::vector<QLineF>* lines : {&scene.axisLines, &scene.tickLines})
          for (const QLineF& line : *lines)
            reached = reached || DistanceToOutline(QPolygonF({line.p1(), line.p2()}), at) < 2;
        for (const TextItem& label : scene.axisLabels)
          reached = reached || label.rect.adjusted(-1, -1, 1, 1).contains(at);
        if (!reached) inside.push_back(p);
      }
      int wrong = 0;
      for (const QPoint& p : inside) {
        const QColor c = image.pixelColor(p);
        if (std::abs(c.red() - face.color.red()) + std::abs(c.green() - face.color.green()) +
                std::abs(c.blue() - face.color.blue()) >
            24)
          ++wrong;
      }
      checked += inside.size() > 20 ? 1 : 0;
      QVERIFY2(wrong == 0, qPrintable(QStringLiteral("face %1 of bar %2: %3 of %4 pixels")
                                          .arg(int(face.kind))
                                          .arg(face.bar)
                                          .arg(wrong)
                                          .arg(inside.size())));
    }
    QVERIFY(checked >= 3);
  }

  // A turned view fills the chart as the upright views do (#22: turned views shrank to about
  // 60 % of the width).
  void turnedViewsFillThePlot_data() {
    QTest::addColumn<QString>("view");
    for (const char* view : {"ortho", "r45e345", "r135e345", "r300e345", "r20e300"})
      QTest::newRow(view) << QString::fromLatin1(view);
  }
  void turnedViewsFillThePlot() {
    QFETCH(QString, view);
    ChartModel model = Model(4, 5);
    SetView(model, view);
    const Scene scene = BuildScene(model, QRectF(0, 0, 545, 250), 1.0);
    QRectF drawn = scene.backWall.boundingRect();
    for (const QPolygonF& wall : scene.sideWalls) drawn |= wall.boundingRect();
    for (const Face& f : scene.faces) drawn |= f.polygon.boundingRect();
    QVERIFY2(drawn.width() >= 0.8 * scene.plotArea.width(),
             qPrintable(QStringLiteral("%1 of %2").arg(drawn.width()).arg(scene.plotArea.width())));
    QVERIFY(drawn.height() >= 0.6 * scene.plotArea.height());
    // The value axis runs along the outline, across no bar, and its labels meet no mark.
    const QLineF axis = scene.axisLines.front();  // the value axis; the depth axis follows
    // On the left of every bar, so its labels stand clear of the bars and their marks.
    for (const Face& f : scene.faces)
      QVERIFY(f.polygon.boundingRect().left() >= std::min(axis.x1(), axis.x2()) - 1);
    for (int i = 1; i < 50; ++i) {
      const QPointF at = axis.pointAt(i / 50.0);
      for (const Face& f : scene.faces)
        QVERIFY2(
            !f.polygon.containsPoint(at, Qt::OddEvenFill) || DistanceToOutline(f.polygon, at) < 1.0,
            qPrintable(QStringLiteral("axis at %1, %2").arg(at.x()).arg(at.y())));
    }
    for (const TextItem& label : scene.axisLabels) {
      for (const Mark& m : scene.marks) QVERIFY2(!label.rect.intersects(m.box), qPrintable(m.text));
      const QPolygonF area(label.rect.adjusted(1, 1, -1, -1));
      for (const Face& f : scene.faces)
        QVERIFY2(!f.polygon.intersects(area), qPrintable(label.text));
    }
  }

  void tooltipAndTextEquivalent() {
    BarChart chart(2);
    chart.resize(545, 250);
    chart.SetTitle(QStringLiteral("По критериям"));
    chart.SetAlternativePrefix(QStringLiteral("Альт."));
    chart.Series(0).SetTitle(QStringLiteral("Критерий 1"));
    chart.Series(1).SetTitle(QStringLiteral("Критерий 2"));
    chart.Series(0).AddXY(1, 79.3989417347667, QStringLiteral("79,3989417347667"));
    chart.Series(1).AddXY(1, 20, QStringLiteral("20"));
    chart.Series(0).AddXY(2, 55, QStringLiteral("55"));
    chart.Series(1).AddXY(2, 60, QStringLiteral("60"));
    QCOMPARE(chart.TextEquivalent(), QStringLiteral("По критериям\nАльт.1: 79,3989417347667; 20\n"
                                                    "Альт.2: 55; 60"));
    // The tooltip of a bar found by its place on the screen, for every bar and its mark.
    const Scene scene = chart.Layout(QRectF(chart.rect()));
    for (const BarGeometry& bar : scene.bars) {
      const QPointF inside(bar.anchor.x(), bar.anchor.y() + 3);
      QCOMPARE(chart.BarAt(inside), std::pair(bar.series, bar.point));
    }
    for (const Mark& m : scene.marks) {
      const BarGeometry& bar = scene.bars[static_cast<std::size_t>(m.bar)];
      QCOMPARE(chart.BarAt(m.box.center()), std::pair(bar.series, bar.point));
    }
    QCOMPARE(chart.BarText(0, 0), QStringLiteral("Альт.1, Критерий 1: 79,3989417347667"));
    QCOMPARE(chart.BarAt(QPointF(1, 1)), std::pair(-1, -1));
  }

  // A tooltip, a zoom's reading of the plot and a repaint of an unchanged chart reuse its
  // layout (#33: each tooltip laid out 400 bars afresh, about 9 ms); every change lays it out
  // again, so what shows is never stale.
  void anUnchangedChartKeepsItsLayout() {
    BarChart chart(2);
    chart.resize(545, 250);
    for (int s = 0; s < 2; ++s)
      for (int i = 1; i <= 5; ++i) chart.Series(s).AddXY(i, 20 * i - 7 * s, QString::number(i));
    const QImage first = chart.grab().toImage();
    const int count = chart.LayoutCount();
    const Scene scene = chart.Layout(QRectF(chart.rect()), &chart);
    for (const BarGeometry& bar : scene.bars) chart.BarAt(bar.anchor + QPointF(0, 3));
    QCOMPARE(chart.grab().toImage(), first);
    QCOMPARE(chart.LayoutCount(), count);
    // A change: laid out once more, and the tooltip finds the bar where it now stands.
    chart.Series(0).AddXY(6, 200, QStringLiteral("200"));
    const Scene changed = chart.Layout(QRectF(chart.rect()), &chart);
    QCOMPARE(chart.LayoutCount(), count + 1);
    const BarGeometry& tallest = changed.bars[5];
    QCOMPARE(chart.BarAt(tallest.anchor + QPointF(0, 3)), std::pair(0, 5));
    QVERIFY(chart.grab().toImage() != first);
    // Another rectangle is laid out for itself.
    const Scene large = chart.Layout(QRectF(0, 0, 1090, 500));
    QCOMPARE(large.rect, QRectF(0, 0, 1090, 500));
  }

  void layoutKeepsItsProportions() {
    BarChart chart(2);
    chart.resize(545, 250);
    for (int s = 0; s < 2; ++s)
      for (int i = 1; i <= 5; ++i) chart.Series(s).AddXY(i, 20 * i - 7 * s, QString::number(i));
    // The orthogonal and the flat views keep their proportions in any rectangle; a turned
    // view is fitted whole, so it keeps them in a rectangle of the same shape.
    struct Case {
      bool view3D;
      bool ortho;
      QSizeF large;
    };
    for (const Case& c : {Case{false, true, {3000, 2000}}, Case{true, true, {3000, 2000}},
                          Case{true, false, {2180, 1000}}}) {
      chart.SetView3D(c.view3D);
      chart.SetOrthogonal(c.ortho);
      const Scene small = chart.Layout(QRectF(0, 0, 545, 250));
      const Scene large = chart.Layout(QRectF(QPointF(0, 0), c.large));
      const double width = c.large.width();
      QCOMPARE(small.bars.size(), large.bars.size());
      // Across: bars, legend and title centre at the same fractions of the width.
      for (std::size_t i = 0; i < small.bars.size(); ++i) {
        const double a = small.bars[i].anchor.x() / 545;
        const double b = large.bars[i].anchor.x() / width;
        QVERIFY2(std::fabs(a - b) < 0.02, qPrintable(QStringLiteral("%1 vs %2").arg(a).arg(b)));
      }
      QVERIFY(std::fabs(small.legendBox.left() / 545 - large.legendBox.left() / width) < 0.02);
      QVERIFY(std::fabs(small.title.rect.center().x() / 545 -
                        large.title.rect.center().x() / width) < 0.01);
      // Down: the same order of title, bar tops and the zero line; the taller bars stay taller.
      for (std::size_t i = 1; i < small.bars.size(); ++i) {
        QCOMPARE(small.bars[i].anchor.y() < small.bars[i - 1].anchor.y(),
                 large.bars[i].anchor.y() < large.bars[i - 1].anchor.y());
      }
      QCOMPARE(small.marks.size(), large.marks.size());
      // Texts grow with the rectangle instead of staying screen-sized.
      QVERIFY(large.textFont.pixelSize() >= 3 * small.textFont.pixelSize());
    }
  }

  void renderFillsAnyRectangle() {
    BarChart chart(1);
    chart.resize(545, 250);
    chart.Series(0).AddXY(1, 10, QStringLiteral("10"));
    // The panel gradient reaches the rectangle's corners and nothing outside is touched.
    chart.SetGradient(true, Qt::white, Qt::blue);
    QImage image(600, 300, QImage::Format_RGB32);
    image.fill(Qt::black);
    QPainter painter(&image);
    chart.Render(painter, QRectF(20, 30, 400, 200));
    painter.end();
    QCOMPARE(image.pixelColor(19, 100), QColor(Qt::black));
    QCOMPARE(image.pixelColor(420, 100), QColor(Qt::black));
    QVERIFY(image.pixelColor(20, 30).red() > 250 && image.pixelColor(20, 30).blue() > 250);
    QVERIFY(image.pixelColor(20, 229).blue() > 200 && image.pixelColor(20, 229).red() < 60);
    // A laid-out print resolution stretches the window-size layout instead.
    chart.SetPrintResolution(100);
    const Scene stretched = chart.Layout(QRectF(0, 0, 1090, 500));
    QCOMPARE(stretched.rect, QRectF(0, 0, 545, 250));
    chart.SetPrintResolution(0);
    QCOMPARE(chart.Layout(QRectF(0, 0, 1090, 500)).rect, QRectF(0, 0, 1090, 500));
  }

  void bufferingDoesNotChangeThePicture() {
    BarChart chart(1);
    chart.resize(545, 250);
    chart.Series(0).AddXY(1, 10, QStringLiteral("10"));
    chart.Series(0).AddXY(2, 30, QStringLiteral("30"));
    QVERIFY(chart.DoubleBuffered());
    const QImage buffered = chart.grab().toImage();
    chart.SetDoubleBuffered(false);
    QVERIFY(!chart.DoubleBuffered());
    QCOMPARE(chart.grab().toImage(), buffered);
    // A change after buffering shows at once.
    chart.SetDoubleBuffered(true);
    chart.grab();
    chart.Series(0).AddXY(3, 50, QStringLiteral("50"));
    QVERIFY(chart.grab().toImage() != buffered);
    // The bitmap that saving writes is the picture on the screen, smoothed edges and all, in
    // every view (#22).
    for (const auto& [view3D, orthogonal] : {std::pair{false, true}, {true, true}, {true, false}}) {
      chart.SetView3D(view3D);
      chart.SetOrthogonal(orthogonal);
      chart.SetRotation(320);
      const QImage screen = chart.grab().toImage().convertToFormat(QImage::Format_RGB32);
      QCOMPARE(Draw(chart, chart.size()), screen);
    }
  }

  void pointsKeepAscendingX() {
    BarChart chart(1);
    chart.Series(0).AddXY(3, 30, QStringLiteral("c"));
    chart.Series(0).AddXY(1, 10, QStringLiteral("a"));
    chart.Series(0).AddXY(2, 20, QStringLiteral("b"));
    chart.Series(0).AddXY(2, 21, QStringLiteral("b2"));
    QCOMPARE(chart.Series(0).Count(), 4);
    const QStringList labels{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("b2"),
                             QStringLiteral("c")};
    for (int i = 0; i < 4; ++i) QCOMPARE(chart.Series(0).Point(i).label, labels[i]);
    chart.Series(0).Clear();
    QCOMPARE(chart.Series(0).Count(), 0);
  }

  void settingsKeepToTheirRanges() {
    BarChart chart(1);
    QVERIFY(chart.View3D());
    QCOMPARE(chart.Chart3DPercent(), 15);
    QVERIFY(chart.Orthogonal());
    QCOMPARE(chart.Rotation(), 345);
    QCOMPARE(chart.Elevation(), 345);
    QCOMPARE(chart.Perspective(), 15);
    QCOMPARE(chart.Series(0).SeriesColor(), QColor(Qt::red));
    chart.SetChart3DPercent(0);
    QCOMPARE(chart.Chart3DPercent(), 1);
    chart.SetChart3DPercent(101);
    QCOMPARE(chart.Chart3DPercent(), 100);
    chart.SetRotation(400);
    QCOMPARE(chart.Rotation(), 360);
    chart.SetElevation(-5);
    QCOMPARE(chart.Elevation(), 0);
  }

  void zoomByMouse_data() {
    QTest::addColumn<bool>("animated");
    QTest::newRow("immediate") << false;
    QTest::newRow("animated") << true;
  }
  void zoomByMouse() {
    QFETCH(bool, animated);
    BarChart chart(1);
    chart.resize(545, 250);
    chart.SetAnimatedZoom(animated);
    for (int i = 1; i <= 4; ++i) chart.Series(0).AddXY(i, 25 * i, QString::number(i));
    const Scene whole = chart.Layout(QRectF(chart.rect()));
    const QRectF plot = whole.boxArea;
    const QPoint from =
        plot.topLeft().toPoint() + QPoint(int(plot.width() / 4), int(plot.height() * 0.3));
    const QPoint to = from + QPoint(int(plot.width() / 2), int(plot.height() / 2));
    // Down and to the right: zoom into the rectangle.
    QTest::mousePress(&chart, Qt::LeftButton, {}, from);
    QTest::mouseMove(&chart, to);
    QTest::mouseRelease(&chart, Qt::LeftButton, {}, to);
    QCOMPARE(chart.Zooming(), animated);
    QTRY_VERIFY(!chart.Zooming());
    const QRectF window = chart.ZoomWindow();
    QVERIFY(std::fabs(window.left() - 0.25) < 0.02 && std::fabs(window.width() - 0.5) < 0.02);
    QVERIFY(std::fabs(window.top() - 0.3) < 0.02 && std::fabs(window.height() - 0.5) < 0.02);
    // The axes show the dragged window (#22): the alternatives 2 and 3 and the values 20 to 70
    // fill the box, the value axis stays with labels of that half, and the bars are cut
    // to the box; a bar whose end lies outside shows no mark.
    const Scene zoomed = chart.Layout(QRectF(chart.rect()));
    QCOMPARE(zoomed.axisLines.size(), whole.axisLines.size());
    QStringList labels;
    for (const TextItem& label : zoomed.axisLabels) {
      labels << label.text;
      QVERIFY(chart.rect().contains(label.rect.toRect()));
    }
    QVERIFY2(labels.contains(QStringLiteral("30")) && labels.contains(QStringLiteral("60")) &&
                 !labels.contains(QStringLiteral("0")) && !labels.contains(QStringLiteral("80")),
             qPrintable(labels.join(QLatin1Char(' '))));
    QCOMPARE(zoomed.bars.size(), std::size_t(2));
    for (const BarGeometry& bar : zoomed.bars) QVERIFY(bar.point == 1 || bar.point == 2);
    const QRectF box = zoomed.boxArea.adjusted(-1, -1, 1, 1);
    for (const Face& f : zoomed.faces) QVERIFY(box.contains(f.polygon.boundingRect()));
    QCOMPARE(zoomed.marks.size(), std::size_t(1));  // 50 in view; 75 above the window, cut
    QCOMPARE(zoomed.marks.front().text, QStringLiteral("2"));
    // Up and to the left: back to the whole chart.
    QTest::mousePress(&chart, Qt::LeftButton, {}, to);
    QTest::mouseMove(&chart, from);
    QTest::mouseRelease(&chart, Qt::LeftButton, {}, from);
    QTRY_COMPARE(chart.ZoomWindow(), QRectF(0, 0, 1, 1));
    // A click is no zoom.
    QTest::mouseClick(&chart, Qt::LeftButton, {}, to);
    QCOMPARE(chart.ZoomWindow(), QRectF(0, 0, 1, 1));
  }
};

QTEST_MAIN(ChartTest)
#include "chart_test.moc"
