/*
 * Qt versions of the game's file, colour and message dialogs. Each dialog belongs to the given
 * parent, or else to the active modal widget or the active window. File dialogs are Qt's own (not
 * the platform's), shown in the detail view, sized to the screen, with the screens' pipe-separated
 * filters turned into Qt name filters. Message boxes get break points in long text and a spacer
 * that widens them to fit their title.
 */
#include "app/kit/common_dialog.h"

#include <QApplication>
#include <QColorDialog>
#include <QFileDialog>
#include <QGridLayout>
#include <QHeaderView>
#include <QMessageBox>
#include <QScreen>
#include <QStringList>
#include <QTreeView>
#include <algorithm>


namespace {
QWidget* owner(QWidget* parent) {
    if (parent) return parent;
    return QApplication::activeModalWidget() ? QApplication::activeModalWidget() : QApplication::activeWindow();
}

QString boxTitle(const QString& title) { return title.isEmpty() ? kAppTitle : title; }

// The text with a break opportunity (a zero-width space) after every path
// separator and within every long unbroken run, so that a long path or name
// wraps inside the box instead of running past its edge.
QString breakable(const QString& text) {
    // run counts the non-blank characters since the last break. A 30-letter name gets a break
    // after its 24th letter, and the count starts again.
    constexpr int kLongestRun = 24;
    constexpr QChar kBreak(0x200B);
    QString out;
    // The extra eighth leaves room for the inserted breaks.
    out.reserve(text.size() + text.size() / 8);
    int run = 0;
    for (const QChar c : text) {
        out += c;
        if (c.isSpace()) {
            run = 0;
        } else if (c == '/' || c == '\\' || ++run >= kLongestRun) {
            out += kBreak;
            run = 0;
        }
    }
    return out;
}

// A message box as wide as its title needs: the window manager cuts a title
// that does not fit beside its buttons.
void widenForTitle(QMessageBox& box) {
    // Title width plus 160 pixels, and never less than 300. A title 200 pixels wide gives 360.
    const int width = std::max(300, box.fontMetrics().horizontalAdvance(box.windowTitle()) + 160);
    // The spacer sits in a new row spanning every column, so the grid's minimum width becomes that
    // width. A layout that is not a grid is left alone.
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout()))
        grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Minimum), grid->rowCount(), 0, 1,
                      grid->columnCount());
}
}  // namespace

QString QtCommonDialog::toQtFilter(const QString& filter) {
    if (filter.isEmpty()) return QString();
    const QStringList parts = filter.split('|');
    QStringList out;
    // Pieces are taken in pairs, and a trailing odd piece is dropped. "Text (*.a)|*.a;*.b" becomes
    // "Text (*.a *.b)".
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QString desc = parts[i];
        const QString patterns = QString(parts[i + 1]).replace(';', ' ');
        // Any parenthesised part of the description is replaced by the real patterns, because Qt
        // filters by the parentheses.
        if (!desc.contains('(')) desc += " (" + patterns + ")";
        else desc = desc.left(desc.indexOf('(')).trimmed() + " (" + patterns + ")";
        out << desc;
    }
    return out.join(";;");
}

void QtCommonDialog::prepare(QFileDialog& d) {
    d.setOption(QFileDialog::DontUseNativeDialog, true);
    d.setViewMode(QFileDialog::Detail);
    // Names, sizes, types and dates side by side and whole, within the screen.
    const QScreen* screen = d.screen();
    // Without a screen, a 1024 × 768 area is assumed.
    const QRect room = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    d.resize(std::min(900, room.width() - 40), std::min(560, room.height() - 60));
    // The detail view is found by its object name; if it is not found, the columns keep Qt's
    // defaults.
    if (auto* view = d.findChild<QTreeView*>("treeView")) {
        QHeaderView* head = view->header();
        head->setStretchLastSection(false);
        head->setSectionResizeMode(0, QHeaderView::Stretch);
        for (int c = 1; c < head->count(); ++c) head->setSectionResizeMode(c, QHeaderView::ResizeToContents);
    }
}

std::optional<QString> QtCommonDialog::openFile(const FileRequest& r) {
    QFileDialog d(owner(parent_), r.title, r.folder, toQtFilter(r.filter));
    prepare(d);
    d.setFileMode(QFileDialog::ExistingFile);
    d.setAcceptMode(QFileDialog::AcceptOpen);
    if (!r.fileName.isEmpty()) d.selectFile(r.fileName);
    // Cancelling, or accepting with nothing selected, gives no file.
    if (d.exec() != QDialog::Accepted || d.selectedFiles().isEmpty()) return std::nullopt;
    return d.selectedFiles().first();
}

std::optional<QString> QtCommonDialog::saveFile(const FileRequest& r) {
    QFileDialog d(owner(parent_), r.title, r.folder, toQtFilter(r.filter));
    prepare(d);
    d.setAcceptMode(QFileDialog::AcceptSave);
    // There is no overwrite question here; the caller asks about the file it actually writes.
    d.setOption(QFileDialog::DontConfirmOverwrite, true);
    if (!r.fileName.isEmpty()) d.selectFile(r.fileName);
    if (d.exec() != QDialog::Accepted || d.selectedFiles().isEmpty()) return std::nullopt;
    return d.selectedFiles().first();
}

std::optional<QColor> QtCommonDialog::chooseColour(const QColor& initial, const QString& title) {
    // Cancelling gives an invalid colour, which is reported as no choice.
    const QColor c = QColorDialog::getColor(initial, owner(parent_), title, QColorDialog::DontUseNativeDialog);
    if (!c.isValid()) return std::nullopt;
    return c;
}

bool QtCommonDialog::confirmOkCancel(const QString& text, const QString& title) {
    QMessageBox box(QMessageBox::Question, boxTitle(title), breakable(text), QMessageBox::Ok | QMessageBox::Cancel,
                    owner(parent_));
    box.setDefaultButton(QMessageBox::Ok);
    widenForTitle(box);
    return box.exec() == QMessageBox::Ok;
}

void QtCommonDialog::message(const QString& text, const QString& title) {
    QMessageBox box(QMessageBox::NoIcon, boxTitle(title), breakable(text), QMessageBox::Ok, owner(parent_));
    widenForTitle(box);
    box.exec();
}
