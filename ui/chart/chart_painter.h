#pragma once
// Draws a laid-out chart (chart_geometry.h) with a QPainter on any paint device.

class QPainter;

namespace ocenium::chart {

struct Scene;

/// Draws `scene` in its painting order; the painter's state is restored afterwards.
void DrawScene(QPainter& painter, const Scene& scene);

}  // namespace ocenium::chart
