#include "ui/FileDialogs.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QGuiApplication>
#include <QHeaderView>
#include <QIcon>
#include <QLineEdit>
#include <QPixmap>
#include <QScreen>
#include <QSplitter>
#include <QStyleOptionHeader>
#include <QTreeView>
#include <QVariant>
#include <algorithm>

#include "ui/Platform.h"

namespace ocenium::ui {

namespace {
// The last name chosen in a dialog, kept on the dialog itself.
constexpr char kLastChosen[] = "ocenium_lastChosen";

// The file list's column titles. Qt's file model hands the first title a new blank picture at
// every paint (it lines the title up with the files' icons), and the style keeps each one in
// the pixmap cache as a new icon, charged at its 64 bytes of pixels: the heap grew by about
// 40 KB per 1,000 actions of the soak, and the cache's 10 MB limit would take some 160,000
// such pictures to reach (#36). One blank icon of the same size, made once, takes its place.
class ColumnTitles : public QHeaderView {
 public:
  explicit ColumnTitles(QWidget* parent) : QHeaderView(Qt::Horizontal, parent) {
    QPixmap picture(16, 1);
    picture.fill(Qt::transparent);
    blank_ = QIcon(picture);
  }

 protected:
  void initStyleOptionForIndex(QStyleOptionHeader* option, int logicalIndex) const override {
    QHeaderView::initStyleOptionForIndex(option, logicalIndex);
    if (!option->icon.isNull()) option->icon = blank_;
  }

 private:
  QIcon blank_;  ///< made with the header, gone with it: one cache entry a dialog
};
}  // namespace

QFileDialog* MakeFileDialog(QWidget* parent, const FileDialogSpec& spec) {
  // Asks the overwrite question itself, with the name as plain text, and refuses quotes.
  auto* dialog = new FileDialog(parent, spec.title);
  dialog->setObjectName(QString::fromLatin1(spec.name));
  dialog->setAccessibleName(spec.title);  // spoken as a sighted user reads it
  // The same dialog on every desktop, so it looks and behaves as described.
  dialog->setOption(QFileDialog::DontUseNativeDialog, true);
  dialog->setAcceptMode(spec.mode);
  // The chosen file need not exist when opening: a missing one ends in the "Cannot open file"
  // report; saving asks before overwriting by default.
  dialog->setFileMode(QFileDialog::AnyFile);
  dialog->setNameFilter(spec.filter);
  dialog->setDefaultSuffix(spec.suffix);
  dialog->setSizeGripEnabled(true);
  // Opens large enough to read the name, size, type and date of each file and the places
  // beside them without resizing (its default size hid the columns and cut the places'
  // names), within the screen.
  dialog->setViewMode(QFileDialog::Detail);
  QSize size(kFileDialogWidth, kFileDialogHeight);
  if (const QScreen* screen = QGuiApplication::primaryScreen(); screen != nullptr)
    size = size.boundedTo(screen->availableGeometry().size() * 9 / 10);
  dialog->resize(size);
  // On a small screen (2 times on 1366 x 768) the size, type and date took the room, and every
  // name was cut to "…" (#35): the names keep their whole width there, the other columns
  // scroll beside them, and the places are narrower.
  // (Below four fifths of the design the names' share falls under the 250 pixels they need.)
  const bool narrow = size.width() < kFileDialogWidth * 4 / 5;
  if (auto* files = dialog->findChild<QTreeView*>(QStringLiteral("treeView"))) {
    // The dialog's own header, with its menu for showing and hiding columns.
    const QHeaderView* own = files->header();
    auto* columns = new ColumnTitles(files);
    columns->setContextMenuPolicy(own->contextMenuPolicy());
    columns->addActions(own->actions());
    columns->setSectionsMovable(own->sectionsMovable());
    columns->setSortIndicatorShown(own->isSortIndicatorShown());
    columns->setSortIndicator(own->sortIndicatorSection(), own->sortIndicatorOrder());
    columns->setSectionsClickable(own->sectionsClickable());
    files->setHeader(columns);
    columns->setStretchLastSection(false);
    columns->setSectionResizeMode(0, narrow ? QHeaderView::ResizeToContents : QHeaderView::Stretch);
    for (int column = 1; column < columns->count(); ++column)
      columns->setSectionResizeMode(column, QHeaderView::ResizeToContents);
  }
  const int sidebar = narrow ? std::min(kFileDialogSidebar, size.width() / 4) : kFileDialogSidebar;
  if (auto* split = dialog->findChild<QSplitter*>(QStringLiteral("splitter")))
    split->setSizes({sidebar, size.width() - sidebar});
  return dialog;
}

QString RunFileDialog(QFileDialog& dialog) {
  const bool chosen = dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty();
  // A name typed quickly and confirmed with Enter can leave the name completer's list open
  // over the window after the dialog has gone, where it swallows the next key.
  for (QCompleter* completer : dialog.findChildren<QCompleter*>()) {
    if (completer->popup() != nullptr) completer->popup()->hide();
  }
  if (!chosen) {
    // Offer the last chosen name again (none before the first choice), not the cancelled one.
    const QString last = dialog.property(kLastChosen).toString();
    if (!last.isEmpty())
      dialog.selectFile(last);
    else if (auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
      name->clear();  // selectFile ignores an empty name
    return {};
  }
  QString path = dialog.selectedFiles().constFirst();
  dialog.setProperty(kLastChosen, path);
  // Offered again next time, also when what follows with it fails.
  dialog.selectFile(path);
  return path;
}

}  // namespace ocenium::ui
