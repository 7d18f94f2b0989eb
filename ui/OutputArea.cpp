#include "ui/OutputArea.h"

#include <QPlainTextDocumentLayout>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <cmath>

namespace ocenium::ui {

namespace {

// The plain-text layout with its line breaks moved to blanks. Qt lays a block out in places of
// its own (on an edit, after a change of width or font); the breaks are checked whenever the
// editor asks for a block's extent, and laid out again where they are not at blanks.
class BlankBreakingLayout : public QPlainTextDocumentLayout {
 public:
  using QPlainTextDocumentLayout::QPlainTextDocumentLayout;

  QRectF blockBoundingRect(const QTextBlock& block) const override {
    if (block.isValid()) {
      ensureBlockLayout(block);
      if (!BreaksAtBlanks(block)) const_cast<BlankBreakingLayout*>(this)->LayOut(block);
    }
    return QPlainTextDocumentLayout::blockBoundingRect(block);
  }

 protected:
  void documentChanged(int from, int charsRemoved, int charsAdded) override {
    QPlainTextDocumentLayout::documentChanged(from, charsRemoved, charsAdded);
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next()) {
      if (block.layout()->lineCount() > 0 && !BreaksAtBlanks(block)) LayOut(block);
    }
  }

 private:
  static bool IsBlank(QChar c) { return c.isSpace(); }

  // Every line but the last ends after a blank, unless it holds no blank a line could end at.
  static bool BreaksAtBlanks(const QTextBlock& block) {
    const QTextLayout* layout = block.layout();
    if (layout->lineCount() == 0) return false;
    const QString text = block.text();
    for (int i = 0; i + 1 < layout->lineCount(); ++i) {
      const QTextLine line = layout->lineAt(i);
      const int end = line.textStart() + line.textLength();
      if (end > 0 && IsBlank(text.at(end - 1))) continue;
      for (int k = line.textStart(); k < end - 1; ++k) {
        if (IsBlank(text.at(k))) return false;
      }
    }
    return true;
  }

  // Lays the block out again as QPlainTextDocumentLayout did, in the width it used, each line
  // ending at the last blank that lets it fit.
  void LayOut(const QTextBlock& block) {
    QTextLayout* layout = block.layout();
    if (layout->lineCount() == 0) return;
    const qreal available = layout->lineAt(0).width();
    const QString text = block.text();
    const qreal margin = document()->documentMargin();
    const int previousLines = document()->lineCount();
    layout->setTextOption(document()->defaultTextOption());
    layout->beginLayout();
    qreal height = 0;
    int start = 0;
    while (true) {
      QTextLine line = layout->createLine();
      if (!line.isValid()) break;
      line.setLeadingIncluded(true);
      // The longest run up to a blank that fits, or Qt's own break when none does.
      int best = -1;
      for (int end = start + 1; end <= text.size(); ++end) {
        if (end < text.size() && !IsBlank(text.at(end - 1))) continue;
        line.setNumColumns(end - start);  // measured unbounded: a width would break it early
        if (line.naturalTextWidth() > available) break;
        best = end;
      }
      if (best > 0) {
        line.setNumColumns(best - start, available);
      } else {
        line.setLineWidth(available);
      }
      line.setPosition(QPointF(margin, height));
      height += line.height();
      if (line.leading() < 0) height += std::ceil(line.leading());
      start = line.textStart() + line.textLength();
    }
    layout->endLayout();
    QTextBlock(block).setLineCount(block.isVisible() ? layout->lineCount() : 0);
    if (document()->lineCount() != previousLines) emit documentSizeChanged(documentSize());
  }
};

}  // namespace

void BreakLinesOnlyAtBlanks(QPlainTextEdit* area) {
  auto* document = new QTextDocument(area);
  document->setDocumentLayout(new BlankBreakingLayout(document));
  document->setDefaultFont(area->font());
  area->setDocument(document);
}

}  // namespace ocenium::ui
