/*
 * Draws the toolbar's pictures with QPainter calls, so no image files are involved. DrawArt is the
 * common path: it sets the shared colours from the palette it is given, maps the 24 x 24 design
 * space onto the target rectangle, and runs the drawing function that Lookup finds for the
 * picture's number. PaintArt does the same into a new transparent image. A picture's number is its
 * position in kPictures, and PictureNamed turns a name into that number. The drawing functions
 * read the shared colours instead of taking them as arguments, so the colours must be set before
 * one runs, and two drawings must not overlap in time.
 */
#include "ui/IconArt.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>
#include <utility>
#include <vector>

namespace ocenium::ui {

namespace {

// Every picture is drawn in a 24 x 24 design space and scaled to the size asked for, so the
// toolbar stays crisp at any device pixel ratio.
constexpr qreal kDesign = 24.0;
// In design units, so the stroke grows with the picture: drawn 48 pixels wide, a default line is
// 3.2 pixels thick.
constexpr qreal kStroke = 1.6;

// The colours of all pictures. The ink and the paper follow the palette the pictures are drawn
// under: a fixed dark ink nearly vanished on a dark toolbar. The colours keep their hue; their
// pale tints become deep ones on a dark paper.
struct Colors {
  // ColorsFor fills these fields by position, in two separate lists. All have the same type, so
  // the compiler does not notice a swapped pair: a field added or moved here needs both lists
  // changed in step.
  QColor ink;
  QColor paper;
  QColor blue;
  QColor blueTint;
  QColor green;
  QColor greenTint;
  QColor red;
  QColor redTint;
  QColor amber;
  QColor amberDark;
};

// `part` of `color` over `base`.
QColor Mix(const QColor& color, const QColor& base, qreal part) {
  // A weighted mean of each channel: with `part` 0.35, a channel of 0.2 over a base of 1.0 gives
  // 0.07 + 0.65 = 0.72. The result is opaque whatever the alpha of the two inputs, and `part` has
  // to stay within 0 to 1.
  return QColor::fromRgbF(static_cast<float>(color.redF() * part + base.redF() * (1 - part)),
                          static_cast<float>(color.greenF() * part + base.greenF() * (1 - part)),
                          static_cast<float>(color.blueF() * part + base.blueF() * (1 - part)));
}

// Picks one of two colour sets by whether the palette is a light one. The light set is fixed apart
// from that test; the dark set takes its ink and paper from the palette and derives its tints from
// them.
Colors ColorsFor(const QPalette& palette) {
  const QColor blue(0x1e, 0x88, 0xe5);
  const QColor green(0x2e, 0x9d, 0x4b);
  const QColor red(0xe0, 0x3c, 0x31);
  const QColor amber(0xf5, 0xa6, 0x23);
  const QColor amberDark(0xa0, 0x63, 0x00);  // outlines: 3:1 on a light toolbar
  if (DrawnInLightColors(palette)) {
    return {QColor(0x37, 0x47, 0x4f),
            Qt::white,
            blue,
            QColor(0xd6, 0xea, 0xfb),
            green,
            QColor(0xd4, 0xf0, 0xdb),
            red,
            QColor(0xfb, 0xdb, 0xd8),
            amber,
            amberDark};
  }
  // On a dark toolbar: the palette's own text colour as ink, its base as paper, and colours
  // a step lighter so that they stand out from the dark.
  const QColor ink = palette.color(QPalette::WindowText);
  const QColor paper = palette.color(QPalette::Base);
  // lighter() multiplies the HSV value and takes what goes over the maximum from the saturation.
  // This blue has a value of 229, and 1.3 times that passes 255, so it turns paler as well as
  // brighter.
  const QColor lightBlue = blue.lighter(130);
  const QColor lightGreen = green.lighter(140);
  const QColor lightRed = red.lighter(120);
  // The tints are mixed over the actual paper, so they stay close to it on any dark palette. The
  // last entry is lighter than amber here, not darker, so that outlines still show against a dark
  // background.
  return {ink,        paper,
          lightBlue,  Mix(lightBlue, paper, 0.35),
          lightGreen, Mix(lightGreen, paper, 0.3),
          lightRed,   Mix(lightRed, paper, 0.3),
          amber,      amber.lighter(110)};
}

// The colours of the drawing under way; Render sets them from the application's palette.
Colors colors;

// Round caps reach half the width beyond both end points, which the coordinates in the drawings
// have to allow for.
QPen Pen(const QColor& color, qreal width = kStroke) {
  return QPen(color, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

void Line(QPainter& p, const QColor& color, QPointF a, QPointF b, qreal width = kStroke) {
  p.setPen(Pen(color, width));
  p.drawLine(a, b);
}

// Leaves the painter without a brush, so a caller that fills a shape afterwards has to set one
// again.
void Polyline(QPainter& p, const QColor& color, std::initializer_list<QPointF> points,
              qreal width = kStroke) {
  p.setPen(Pen(color, width));
  p.setBrush(Qt::NoBrush);
  const std::vector<QPointF> v(points);
  p.drawPolyline(v.data(), static_cast<int>(v.size()));
}

void Dot(QPainter& p, const QColor& fill, QPointF centre, qreal radius, const QColor& edge) {
  // A transparent edge means no outline at all. With an outline the circle grows by 0.6, half the
  // pen's width, beyond `radius`.
  p.setPen(edge == Qt::transparent ? QPen(Qt::NoPen) : Pen(edge, 1.2));
  p.setBrush(fill);
  p.drawEllipse(centre, radius, radius);
}

void Arrowhead(QPainter& p, const QColor& color, QPointF tip, QPointF direction, qreal size) {
  // Scaling the direction to length 1 makes `size` the true length of the head, however long the
  // vector passed in. The direction must not be zero, as its length is the divisor.
  const QPointF d = direction / std::hypot(direction.x(), direction.y());
  const QPointF n(-d.y(), d.x());
  // For the tip (20, 21), direction (0, 1) and size 4.5 the base centre is (20, 16.5), and the two
  // corners lie 2.7 to either side, at x 17.3 and 22.7.
  const QPointF base = tip - d * size;
  p.setPen(Pen(color, 1.0));
  p.setBrush(color);
  p.drawPolygon(QPolygonF({tip, base + n * size * 0.6, base - n * size * 0.6}));
}

// A round badge at the lower right with a plus or a minus.
void Badge(QPainter& p, const QColor& color, bool plus) {
  // The paper-coloured edge separates the badge from the table under it. Centre, radius and half
  // the edge add up to 18.5 + 4.8 + 0.6 = 23.9, just inside the design space.
  Dot(p, color, {18.5, 18.5}, 4.8, colors.paper);
  Line(p, colors.paper, {16.0, 18.5}, {21.0, 18.5}, 1.8);
  if (plus) Line(p, colors.paper, {18.5, 16.0}, {18.5, 21.0}, 1.8);
}

// Straight lines through `points`, back to the first when `closed`.
QPainterPath PathThrough(std::initializer_list<QPointF> points, bool closed = true) {
  QPainterPath path;
  for (const QPointF& point : points) {
    // An empty path marks the first point, which must start the subpath with a move; the later
    // ones add lines.
    if (path.elementCount() == 0)
      path.moveTo(point);
    else
      path.lineTo(point);
  }
  // Closing adds the last side and joins it at the first point. An open path is still filled as if
  // closed, but its outline lacks that side.
  if (closed) path.closeSubpath();
  return path;
}

enum class Part { None, LastColumn, LastRow };

// A 3 x 3 table with its heading row tinted; one part highlighted in `tint`.
void Table(QPainter& p, Part part, const QColor& tint) {
  // Three cells of 5 units each way. The frame ends at 18.5, which leaves the lower right corner
  // for the badge.
  const QRectF frame(2.5, 3.5, 15.0, 15.0);
  p.setPen(Qt::NoPen);
  p.setBrush(colors.paper);
  p.drawRect(frame);
  p.setBrush(colors.blueTint);
  p.drawRect(QRectF(2.5, 3.5, 15.0, 5.0));
  // Painted after the heading tint, so a highlighted last column covers its heading cell too. The
  // grid and the frame come later still, or the fills would hide half of their width.
  if (part == Part::LastColumn) {
    p.setBrush(tint);
    p.drawRect(QRectF(12.5, 3.5, 5.0, 15.0));
  } else if (part == Part::LastRow) {
    p.setBrush(tint);
    p.drawRect(QRectF(2.5, 13.5, 15.0, 5.0));
  }
  p.setPen(Pen(colors.ink, 1.0));
  p.setBrush(Qt::NoBrush);
  for (const qreal x : {7.5, 12.5}) p.drawLine(QPointF(x, 3.5), QPointF(x, 18.5));
  for (const qreal y : {8.5, 13.5}) p.drawLine(QPointF(2.5, y), QPointF(17.5, y));
  p.setPen(Pen(colors.ink, kStroke));
  p.drawRoundedRect(frame, 1.0, 1.0);
}

void DrawNewTable(QPainter& p) {
  // A sheet with a folded corner and a table on it, and a spark for "new".
  const QPainterPath sheet =
      PathThrough({{4.0, 2.5}, {13.5, 2.5}, {18.0, 7.0}, {18.0, 21.5}, {4.0, 21.5}});
  p.setPen(Pen(colors.ink));
  p.setBrush(colors.paper);
  p.drawPath(sheet);
  Polyline(p, colors.ink, {{13.5, 2.5}, {13.5, 7.0}, {18.0, 7.0}}, 1.2);
  p.setPen(Pen(colors.blue, 1.2));
  for (const qreal y : {10.5, 14.0, 17.5}) p.drawLine(QPointF(6.5, y), QPointF(15.5, y));
  p.drawLine(QPointF(10.0, 10.5), QPointF(10.0, 17.5));
  // Four-pointed spark.
  QPainterPath spark;
  // Each side of the spark is a curve with the centre as its control point, which pulls the sides
  // inwards and leaves four sharp tips, 4 units from the centre.
  const QPointF c(19.0, 4.5);
  spark.moveTo(c + QPointF(0, -4.0));
  spark.quadTo(c, c + QPointF(4.0, 0));
  spark.quadTo(c, c + QPointF(0, 4.0));
  spark.quadTo(c, c + QPointF(-4.0, 0));
  spark.quadTo(c, c + QPointF(0, -4.0));
  p.setPen(Pen(colors.amberDark, 0.8));
  p.setBrush(colors.amber);
  p.drawPath(spark);
}

void DrawAccept(QPainter& p) {
  Dot(p, colors.greenTint, {12.0, 12.0}, 9.5, colors.green);
  Polyline(p, colors.green, {{7.0, 12.5}, {10.5, 16.0}, {17.0, 8.5}}, 2.6);
}

void DrawOpenFile(QPainter& p) {
  // Left open on purpose: the fill closes itself, while the missing side gets no outline. The
  // front flap is drawn over that place.
  const QPainterPath back = PathThrough(
      {{2.5, 19.5}, {2.5, 5.0}, {8.5, 5.0}, {10.5, 7.5}, {18.5, 7.5}, {18.5, 10.0}}, false);
  p.setPen(Pen(colors.amberDark));
  p.setBrush(colors.amber.lighter(125));
  p.drawPath(back);
  const QPainterPath front = PathThrough({{2.5, 19.5}, {6.0, 10.5}, {22.0, 10.5}, {18.5, 19.5}});
  p.setBrush(colors.amber);
  p.drawPath(front);
}

void DrawSave(QPainter& p) {
  const QPainterPath disk =
      PathThrough({{3.5, 3.5}, {17.5, 3.5}, {20.5, 6.5}, {20.5, 20.5}, {3.5, 20.5}});
  p.setPen(Pen(colors.blue.darker(130)));
  p.setBrush(colors.blue);
  p.drawPath(disk);
  p.setPen(Qt::NoPen);
  p.setBrush(colors.blueTint);
  p.drawRect(QRectF(7.0, 3.5, 9.0, 5.5));
  p.setBrush(colors.blue.darker(130));
  p.drawRect(QRectF(12.5, 4.5, 2.0, 3.5));
  p.setBrush(colors.paper);
  p.drawRoundedRect(QRectF(6.5, 12.5, 11.0, 8.0), 1.0, 1.0);
  p.setPen(Pen(colors.blueTint, 1.0));
  p.drawLine(QPointF(8.5, 15.0), QPointF(15.5, 15.0));
  p.drawLine(QPointF(8.5, 17.5), QPointF(15.5, 17.5));
}

void DrawEdit(QPainter& p) {
  // A pencil from the lower left to the upper right, drawn along its own axis.
  p.save();
  // With y pointing down, a turn of -45 degrees sends the local x axis to the upper right. The
  // point of the pencil at (-10.5, 0) thus lands near (4.6, 19.4), and the red end at x 9.5 near
  // (18.7, 5.3).
  p.translate(12.0, 12.0);
  p.rotate(-45.0);
  const qreal half = 2.6;
  p.setPen(Pen(colors.amberDark, 1.2));
  p.setBrush(colors.amber);
  p.drawRect(QRectF(-5.5, -half, 12.0, 2 * half));
  p.setBrush(colors.red);
  p.drawRoundedRect(QRectF(6.5, -half, 3.0, 2 * half), 0.8, 0.8);
  p.setBrush(QColor(0xf3, 0xd9, 0xa8));
  p.drawPolygon(QPolygonF({QPointF(-5.5, -half), QPointF(-10.5, 0.0), QPointF(-5.5, half)}));
  p.setPen(Qt::NoPen);
  p.setBrush(colors.ink);
  p.drawPolygon(QPolygonF({QPointF(-8.6, -1.0), QPointF(-10.6, 0.0), QPointF(-8.6, 1.0)}));
  // Brings back the unrotated design space, which the ground line below needs for its coordinates.
  p.restore();
  Line(p, colors.ink, {3.0, 21.5}, {10.0, 21.5}, 1.2);
}

// Serves four entries of kPictures: `part` chooses the highlighted cells, `add` chooses green with
// a plus or red with a minus.
void DrawColumnOrRow(QPainter& p, Part part, bool add) {
  Table(p, part, add ? colors.green.lighter(150) : colors.red.lighter(150));
  Badge(p, add ? colors.green : colors.red, add);
}

void DrawLexicographic(QPainter& p) {
  // Bars sorted from the longest down, with the arrow of the order.
  p.setPen(Qt::NoPen);
  const std::array<std::pair<qreal, QColor>, 3> bars{
      {{14.0, colors.blue}, {10.0, colors.blue.lighter(125)}, {6.0, colors.blue.lighter(150)}}};
  // Each bar is 4 high with a gap of 2.5, hence the step of 6.5: the tops are at 3.5, 10 and 16.5.
  qreal y = 3.5;
  for (const auto& [length, color] : bars) {
    p.setBrush(color);
    p.drawRoundedRect(QRectF(2.5, y, length, 4.0), 1.0, 1.0);
    y += 6.5;
  }
  Line(p, colors.ink, {20.0, 3.5}, {20.0, 17.0});
  Arrowhead(p, colors.ink, {20.0, 21.0}, {0.0, 1.0}, 4.5);
}

void Axes(QPainter& p) { Polyline(p, colors.ink, {{3.0, 2.5}, {3.0, 21.0}, {21.5, 21.0}}); }

void DrawParetoSet(QPainter& p) {
  Axes(p);
  // The frontier through the best points; the dominated ones stay hollow below it.
  Polyline(p, colors.blue, {{6.5, 5.0}, {12.0, 7.0}, {16.5, 10.5}, {19.0, 16.5}}, 1.2);
  // Drawn after the line, so that the dots cover its corners.
  for (const QPointF& point :
       {QPointF(6.5, 5.0), QPointF(12.0, 7.0), QPointF(16.5, 10.5), QPointF(19.0, 16.5)}) {
    Dot(p, colors.blue, point, 2.0, Qt::transparent);
  }
  for (const QPointF& point : {QPointF(7.5, 12.0), QPointF(11.5, 16.0), QPointF(7.0, 17.5)}) {
    Dot(p, colors.paper, point, 1.7, colors.ink.lighter(150));
  }
}

void DrawParetoPlot(QPainter& p) {
  Axes(p);
  p.setPen(Pen(colors.ink, 1.0));
  // One value serves both axes, whose origin is (3, 21). For 7.5 the marks are at x 7.5 and at y
  // 21 - 4.5 = 16.5, the same distance from the origin.
  for (const qreal t : {7.5, 12.0, 16.5}) {
    p.drawLine(QPointF(t, 19.5), QPointF(t, 22.5));
    p.drawLine(QPointF(1.5, 21.0 - (t - 3.0)), QPointF(4.5, 21.0 - (t - 3.0)));
  }
  for (const QPointF& point : {QPointF(8.5, 13.0), QPointF(13.0, 6.5), QPointF(17.5, 11.5)}) {
    Dot(p, colors.amber, point, 2.4, colors.amberDark);
  }
}

void DrawMean(QPainter& p) {
  Line(p, colors.blue, {6.0, 4.5}, {18.0, 4.5}, 2.0);
  Line(p, colors.ink, {7.0, 9.0}, {17.0, 20.0}, 2.2);
  Line(p, colors.ink, {17.0, 9.0}, {7.0, 20.0}, 2.2);
}

void DrawSigma(QPainter& p) {
  Polyline(
      p, colors.ink,
      {{18.5, 6.5}, {18.5, 3.5}, {5.5, 3.5}, {12.5, 12.0}, {5.5, 20.5}, {18.5, 20.5}, {18.5, 17.5}},
      2.2);
}

void DrawPi(QPainter& p) {
  Line(p, colors.ink, {3.5, 4.5}, {20.5, 4.5}, 2.2);
  Line(p, colors.ink, {8.0, 4.5}, {8.0, 20.5}, 2.2);
  Line(p, colors.ink, {16.0, 4.5}, {16.0, 20.5}, 2.2);
}

void DrawGambler(QPainter& p) {
  // Reach for the ceiling: the best estimate decides.
  Line(p, colors.green, {4.0, 3.0}, {20.0, 3.0}, 2.0);
  // The shaft ends at 11 while the head's base is at 5.5 + 7 = 12.5, so they overlap and no gap
  // shows between them.
  Line(p, colors.green, {12.0, 21.0}, {12.0, 11.0}, 2.6);
  Arrowhead(p, colors.green, {12.0, 5.5}, {0.0, -1.0}, 7.0);
}

void DrawCautious(QPainter& p) {
  QPainterPath shield;
  shield.moveTo(12.0, 2.5);
  shield.cubicTo(15.0, 4.5, 17.5, 5.0, 20.0, 5.0);
  shield.cubicTo(20.0, 13.0, 17.5, 18.5, 12.0, 21.5);
  shield.cubicTo(6.5, 18.5, 4.0, 13.0, 4.0, 5.0);
  shield.cubicTo(6.5, 5.0, 9.0, 4.5, 12.0, 2.5);
  p.setPen(Pen(colors.blue));
  p.setBrush(colors.blueTint);
  p.drawPath(shield);
  // A two-tone shield: the left half in the darker shade.
  QPainterPath half;
  // Starts at 4.6 where the shield starts at 2.5: this inset keeps a rim of the pale tint visible
  // between the darker half and the outline.
  half.moveTo(12.0, 4.6);
  half.lineTo(12.0, 19.6);
  half.cubicTo(8.0, 17.0, 6.0, 12.5, 6.0, 6.8);
  half.cubicTo(8.0, 6.6, 10.0, 6.0, 12.0, 4.6);
  p.setPen(Qt::NoPen);
  p.setBrush(colors.blue);
  p.drawPath(half);
}

void DrawAlpha(QPainter& p) {
  QPainterPath alpha;
  alpha.moveTo(19.5, 6.0);
  alpha.cubicTo(17.0, 12.0, 15.0, 19.0, 9.5, 19.0);
  alpha.cubicTo(6.0, 19.0, 4.5, 16.0, 4.5, 13.5);
  alpha.cubicTo(4.5, 9.5, 7.0, 7.0, 10.0, 7.0);
  alpha.cubicTo(14.5, 7.0, 15.5, 15.5, 20.0, 19.0);
  p.setPen(Pen(colors.ink, 2.2));
  // The stroke crosses itself, and a brush left from an earlier drawing step would fill the loop.
  p.setBrush(Qt::NoBrush);
  p.drawPath(alpha);
}

void DrawCharts(QPainter& p) {
  p.setPen(Qt::NoPen);
  // Top and height of every bar add up to 20, so all stand on one level. The ink line is drawn
  // last and overlaps their lower ends.
  const std::array<std::pair<QRectF, QColor>, 3> bars{
      {{QRectF(4.0, 11.0, 4.5, 9.0), colors.blue},
       {QRectF(9.75, 4.0, 4.5, 16.0), colors.green},
       {QRectF(15.5, 8.0, 4.5, 12.0), colors.amber}}};
  for (const auto& [bar, color] : bars) {
    p.setBrush(color);
    p.drawRoundedRect(bar, 0.8, 0.8);
  }
  Line(p, colors.ink, {2.5, 20.5}, {21.5, 20.5});
}

void DrawHelp(QPainter& p) {
  Dot(p, colors.blue, {12.0, 12.0}, 10.0, Qt::transparent);
  QPainterPath hook;
  hook.moveTo(8.6, 9.2);
  hook.cubicTo(8.6, 6.8, 10.2, 5.6, 12.1, 5.6);
  hook.cubicTo(14.2, 5.6, 15.6, 7.0, 15.6, 8.9);
  hook.cubicTo(15.6, 11.6, 12.1, 11.8, 12.1, 14.6);
  p.setPen(Pen(colors.paper, 2.4));
  p.setBrush(Qt::NoBrush);
  p.drawPath(hook);
  Dot(p, colors.paper, {12.1, 18.2}, 1.5, Qt::transparent);
}

// The picture for any number outside kPictures. Its gradient is fixed; only the bars and the dot
// take their colours from the palette.
void DrawApplication(QPainter& p) {
  QLinearGradient fill(QPointF(0, 1), QPointF(0, 23));
  fill.setColorAt(0.0, QColor(0x42, 0xa5, 0xf5));
  fill.setColorAt(1.0, QColor(0x15, 0x65, 0xc0));
  p.setPen(Qt::NoPen);
  p.setBrush(fill);
  p.drawRoundedRect(QRectF(1.0, 1.0, 22.0, 22.0), 4.5, 4.5);
  p.setBrush(colors.paper);
  p.drawRoundedRect(QRectF(5.0, 13.0, 3.6, 6.5), 0.8, 0.8);
  p.drawRoundedRect(QRectF(10.2, 10.0, 3.6, 9.5), 0.8, 0.8);
  p.drawRoundedRect(QRectF(15.4, 7.0, 3.6, 12.5), 0.8, 0.8);
  Dot(p, colors.amber, {17.2, 4.2}, 1.9, Qt::transparent);
}

using DrawFunction = void (*)(QPainter&);

// The pictures, by name, in the order the toolbar stands its buttons (Help stays last). A
// command names its picture (a method's row in core/analyses/analyses.h, the window's other
// commands in CommandTable.cpp); the window stops at start-up when a name has no drawing here.
struct NamedArt {
  // Points at the string literals in the table, which live as long as the program.
  std::string_view name;
  DrawFunction draw;
};
// An entry's position is its picture number, so moving an entry changes the numbers after it. The
// lambdas capture nothing, which lets them convert to plain function pointers.
constexpr auto kPictures = std::to_array<NamedArt>({
    {"NewTable", DrawNewTable},
    {"AcceptEstimates", DrawAccept},
    {"OpenFile", DrawOpenFile},
    {"SaveFile", DrawSave},
    {"EditEstimates", DrawEdit},
    {"AddCriterion", [](QPainter& p) { DrawColumnOrRow(p, Part::LastColumn, true); }},
    {"AddAlternative", [](QPainter& p) { DrawColumnOrRow(p, Part::LastRow, true); }},
    {"DeleteCriterion", [](QPainter& p) { DrawColumnOrRow(p, Part::LastColumn, false); }},
    {"DeleteAlternative", [](QPainter& p) { DrawColumnOrRow(p, Part::LastRow, false); }},
    {"Lexicographic", DrawLexicographic},
    {"ParetoSet", DrawParetoSet},
    {"ParetoPlot", DrawParetoPlot},
    {"Generalized", DrawMean},
    {"WeightedSum", DrawSigma},
    {"WeightedProduct", DrawPi},
    {"Gambler", DrawGambler},
    {"Cautious", DrawCautious},
    {"Hurwitz", DrawAlpha},
    {"Charts", DrawCharts},
    {"Help", DrawHelp},
});

// Compares each name with those before it, so every pair is checked once. It also refuses an empty
// name or a null drawing, which lets Lookup's result be called without a test.
constexpr bool PicturesNamedOnce() {
  for (std::size_t i = 0; i < kPictures.size(); ++i) {
    if (kPictures[i].name.empty() || kPictures[i].draw == nullptr) return false;
    for (std::size_t j = 0; j < i; ++j) {
      if (kPictures[j].name == kPictures[i].name) return false;
    }
  }
  return kPictures.back().name == "Help";
}
static_assert(PicturesNamedOnce(), "each picture has its own name and drawing, and Help is last");

// Numbers 0 to 19 have their own drawing; others, such as -1 or 20, get the application picture.
// The lower bound is tested before the cast, which would turn a negative number into a huge index.
DrawFunction Lookup(int art) {
  if (art >= 0 && art < static_cast<int>(kPictures.size())) {
    return kPictures[static_cast<std::size_t>(art)].draw;
  }
  return DrawApplication;
}

}  // namespace

// Square, centred, scaled from the design space.
void DrawArt(QPainter& painter, const QRectF& rect, int art, const QPalette& palette) {
  // Has to come before the drawing function runs, and is repeated on every call because the
  // palette may differ from the last one.
  colors = ColorsFor(palette);
  const qreal side = std::min(rect.width(), rect.height());
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  // Moves to the corner of the centred square before scaling, so the offset is in the rectangle's
  // units. A 40 x 24 rectangle at the origin gives side 24 and an offset of (8, 0).
  painter.translate(rect.center() - QPointF(side / 2, side / 2));
  painter.scale(side / kDesign, side / kDesign);
  Lookup(art)(painter);
  // The drawings leave their own pen, brush and transform behind; this gives the caller's painter
  // back as it came.
  painter.restore();
}

QImage PaintArt(int art, QSize size, const QPalette& palette) {
  QImage image(size, QImage::Format_ARGB32_Premultiplied);
  // A new QImage holds undefined pixels, and the drawings do not cover their whole square, so the
  // background must be cleared first.
  image.fill(Qt::transparent);
  QPainter painter(&image);
  DrawArt(painter, QRectF(QPointF(0, 0), QSizeF(size)), art, palette);
  return image;
}

// Counts the named pictures only; the application picture has no entry and is not included.
int PictureCount() { return static_cast<int>(kPictures.size()); }

// The match is exact, including case. As the names are checked to be unique, the first hit is the
// only one; an unknown name gives an empty result instead of the application picture.
std::optional<Picture> PictureNamed(std::string_view name) {
  for (std::size_t i = 0; i < kPictures.size(); ++i) {
    if (kPictures[i].name == name) return static_cast<Picture>(i);
  }
  return std::nullopt;
}

}  // namespace ocenium::ui
