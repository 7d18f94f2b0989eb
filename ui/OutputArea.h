#pragma once
// The output areas' line breaking: a result line breaks only between its items.

class QPlainTextEdit;

namespace ocenium::ui {

/// Makes `area` break its lines only at blanks, so a line breaks between items (before or after
/// " -> ", after ", ") and never inside "Альт.1(62,5)" or "->", where Qt's own rules would.
/// A word wider than the whole area still breaks where Qt breaks it.
void BreakLinesOnlyAtBlanks(QPlainTextEdit* area);

}  // namespace ocenium::ui
