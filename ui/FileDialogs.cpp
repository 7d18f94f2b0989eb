#include "ui/FileDialogs.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QCompleter>
#include <QDialogButtonBox>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QGuiApplication>
#include <QHash>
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
#include <utility>

#include "ui/Platform.h"

namespace ocenium::ui {

namespace {
// The last name chosen in a dialog, kept on the dialog itself and handed on to the next one.
constexpr char kLastChosen[] = "ocenium_lastChosen";
// How many times the dialog has changed folders since it was made: each adds to its Back list.
constexpr char kFolderChanges[] = "ocenium_folderChanges";

// The file list's column titles. Qt's file model hands the first title a new blank picture at
// every paint (it lines the title up with the files' icons), and the style keeps each one in
// the pixmap cache as a new icon, charged at its 64 bytes of pixels: the heap grew by about
// 40 KB per 1,000 actions of the soak, and the cache's 10 MB limit would take some 160,000
// such pictures to reach (#36). One blank icon of the same size, made once, takes its place.
class ColumnTitles : public QHeaderView {
 public:
  ColumnTitles(QWidget* parent, QIcon blank)
      : QHeaderView(Qt::Horizontal, parent), blank_(std::move(blank)) {}

 protected:
  void initStyleOptionForIndex(QStyleOptionHeader* option, int logicalIndex) const override {
    QHeaderView::initStyleOptionForIndex(option, logicalIndex);
    if (!option->icon.isNull()) option->icon = blank_;
  }

 private:
  QIcon blank_;
};

// The pictures a kept dialog hands on to each fresh one. Qt's pixmap cache keeps an icon's
// scaled and greyed copies under the icon's own key, and a dialog makes new icons of its own
// (the tool buttons', the files' and places' through its icon provider): fresh dialogs drawing
// new ones grew the heap by some 15 KB an opening, towards the cache's 10 MB limit (#36).
class Pictures : public QObject {
 public:
  QFileIconProvider files;  ///< the file list's, the places' and "Look in"'s icons
  QIcon blankTitle;         ///< one cache entry a kept dialog, see ColumnTitles
  /// The buttons' icons: the tool buttons' by their names, the "Open", "Save" and "Cancel"
  /// buttons' (which have icons on some desktops) by their kind.
  QHash<QString, QIcon> buttons;

  Pictures() {
    setObjectName(QStringLiteral("ocenium_pictures"));
    QPixmap picture(16, 1);
    picture.fill(Qt::transparent);
    blankTitle = QIcon(picture);
  }
  /// Gives `dialog`'s buttons the icons kept, or keeps theirs if none are.
  void HandOn(const QFileDialog& dialog) {
    const auto* box = dialog.findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
    for (auto* button : dialog.findChildren<QAbstractButton*>()) {
      const QString key = box != nullptr && box->buttonRole(button) != QDialogButtonBox::InvalidRole
                              ? QStringLiteral("box %1").arg(int(box->standardButton(button)))
                              : button->objectName();
      ShareIcon(buttons, key, *button);
    }
  }
  static Pictures* Of(const QFileDialog& dialog) {
    return dynamic_cast<Pictures*>(
        dialog.findChild<QObject*>(QStringLiteral("ocenium_pictures"), Qt::FindDirectChildrenOnly));
  }
};

// `pictures` becomes the dialog's; a new set for a new kept dialog.
QFileDialog* MakeDialog(QWidget* parent, const FileDialogSpec& spec, Pictures* pictures) {
  // Asks the overwrite question itself, with the name as plain text, and refuses quotes.
  auto* dialog = new FileDialog(parent, spec.title);
  dialog->setObjectName(QString::fromLatin1(spec.name));
  dialog->setAccessibleName(spec.title);  // spoken as a sighted user reads it
  // The same dialog on every desktop, so it looks and behaves as described.
  dialog->setOption(QFileDialog::DontUseNativeDialog, true);
  pictures->setParent(dialog);
  dialog->setIconProvider(&pictures->files);
  dialog->setAcceptMode(spec.mode);  // makes the "Open" or "Save" button
  // The chosen file need not exist when opening: a missing one ends in the "Cannot open file"
  // report; saving asks before overwriting by default.
  dialog->setFileMode(QFileDialog::AnyFile);
  dialog->setNameFilter(spec.filter);
  dialog->setDefaultSuffix(spec.suffix);
  pictures->HandOn(*dialog);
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
    auto* columns = new ColumnTitles(files, pictures->blankTitle);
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
  // Every folder the list shows, by a click, a typed path or the window's setDirectory, is one
  // more entry under Back (directoryEntered reports the clicks only). Going Back counts too: an
  // upper bound of the list's length.
  dialog->setProperty(kFolderChanges, 0);
  if (auto* model = dialog->findChild<QFileSystemModel*>()) {
    QObject::connect(model, &QFileSystemModel::rootPathChanged, dialog, [dialog] {
      dialog->setProperty(kFolderChanges, dialog->property(kFolderChanges).toInt() + 1);
    });
  }
  return dialog;
}

// Qt's file dialog lists every folder it has shown under Back for as long as it lives, and
// nothing trims that list (setHistory is the "Look in" list only): a dialog kept for the session
// grew by some 200 bytes with each folder change (#36). Past kFileDialogFolderBound changes
// the next opening therefore gets a fresh dialog, made like the last one, with what a user sees
// kept from one opening to the next: the folder, the last chosen name, the filter, the size, the
// "Look in" list, the places, the columns and the view. The used one goes; Back leads through
// the fresh one's folders only. Not at every opening: each fresh dialog builds and frees a
// backing store of 1.5 MB, and glibc keeps such blocks in its heap once one has been freed.
QFileDialog* Renew(QFileDialog* used) {
  const QByteArray name = used->objectName().toLatin1();
  const FileDialogSpec spec{name.constData(), used->windowTitle(), used->acceptMode(),
                            used->nameFilters().join(QStringLiteral(";;")), used->defaultSuffix()};
  QWidget* parent = used->parentWidget();
  const QByteArray state = used->saveState();
  const QDir folder = used->directory();
  const QString filter = used->selectedNameFilter();
  const QSize size = used->size();
  const QString last = used->property(kLastChosen).toString();
  Pictures* pictures = Pictures::Of(*used);
  if (pictures == nullptr)
    pictures = new Pictures;
  else
    pictures->setParent(nullptr);
  // Gone before the fresh one starts: its folder reader uses the icon provider in a thread.
  delete used;
  QFileDialog* fresh = MakeDialog(parent, spec, pictures);
  // The splitter, the places, the "Look in" list, the columns and the view; it also moves to
  // the folder any dialog of the program showed last, so the folder is set after it.
  fresh->restoreState(state);
  fresh->setDirectory(folder);
  fresh->selectNameFilter(filter);
  fresh->resize(size);
  fresh->setProperty(kLastChosen, last);
  // By its name alone: the window may have moved the dialog to another folder since (a file
  // opened from the command line), and that folder stays.
  if (!last.isEmpty()) fresh->selectFile(QFileInfo(last).fileName());
  fresh->setProperty(kFolderChanges, 0);  // setting it up is not a user's going about
  return fresh;
}
}  // namespace

QFileDialog* MakeFileDialog(QWidget* parent, const FileDialogSpec& spec) {
  return MakeDialog(parent, spec, new Pictures);
}

QString RunFileDialog(QFileDialog*& kept) {
  if (kept->property(kFolderChanges).toInt() > kFileDialogFolderBound) kept = Renew(kept);
  QFileDialog& dialog = *kept;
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
