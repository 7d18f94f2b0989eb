#pragma once
// What saving and printing need of a chart, so that both can be tested with a stand-in chart:
// its size in the window, its buffering switch, its print resolution, and drawing itself laid
// out to fill a rectangle of any paint device (a widget, an image, a printer page).

#include <QRectF>
#include <QSize>

class QPainter;

class ChartSurface {
 public:
  ChartSurface() = default;
  ChartSurface(const ChartSurface&) = delete;
  ChartSurface& operator=(const ChartSurface&) = delete;
  virtual ~ChartSurface() = default;

  /// The chart's size in its window, in pixels.
  virtual QSize SurfaceSize() const = 0;
  /// When on, the chart paints the screen through an off-screen image of its own.
  virtual bool DoubleBuffered() const = 0;
  virtual void SetDoubleBuffered(bool on) = 0;
  /// 0: laid out directly in the device pixels of the target rectangle, without rescaling.
  virtual int PrintResolution() const = 0;
  virtual void SetPrintResolution(int resolution) = 0;
  /// Draws the whole chart laid out to fill `rect` of the painter's device.
  virtual void Render(QPainter& painter, const QRectF& rect) = 0;
};
