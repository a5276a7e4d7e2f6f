/*
 * Puts QtCommonDialog over Qt's file, colour and message dialogs, and always uses Qt's own
 * non-native dialogs. Each dialog is owned by parent_, or failing that by the active modal widget
 * or the active window. Filters written as alternating "description|pattern" pairs are converted
 * to Qt's ";;" form. A cancel, or an accept with no selection, returns nullopt.
 */
#include "app/screens/common_dialog.h"

#include <QApplication>
#include <QColorDialog>
#include <QFileDialog>
#include <QMessageBox>
#include <QStringList>


namespace {
QWidget* owner(QWidget* parent) {
    if (parent) return parent;
    return QApplication::activeModalWidget() ? QApplication::activeModalWidget() : QApplication::activeWindow();
}
}  // namespace

// Example: "Text (*.txt)|*.txt;*.log|All|*.*" becomes "Text (*.txt *.log);;All (*.*)". Any
// parenthesised part already in a description is replaced by the patterns, and a trailing
// description with no pattern is dropped.
QString QtCommonDialog::toQtFilter(const QString& filter) {
    if (filter.isEmpty()) return QString();
    const QStringList parts = filter.split('|');
    QStringList out;
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QString desc = parts[i];
        const QString patterns = QString(parts[i + 1]).replace(';', ' ');
        if (!desc.contains('(')) desc += " (" + patterns + ")";
        else desc = desc.left(desc.indexOf('(')).trimmed() + " (" + patterns + ")";
        out << desc;
    }
    return out.join(";;");
}

std::optional<QString> QtCommonDialog::openFile(const FileRequest& r) {
    QFileDialog d(owner(parent_), r.title, r.folder, toQtFilter(r.filter));
    d.setOption(QFileDialog::DontUseNativeDialog, true);
    d.setFileMode(QFileDialog::ExistingFile);
    d.setAcceptMode(QFileDialog::AcceptOpen);
    if (!r.fileName.isEmpty()) d.selectFile(r.fileName);
    if (d.exec() != QDialog::Accepted || d.selectedFiles().isEmpty()) return std::nullopt;
    return d.selectedFiles().first();
}

std::optional<QString> QtCommonDialog::saveFile(const FileRequest& r) {
    QFileDialog d(owner(parent_), r.title, r.folder, toQtFilter(r.filter));
    d.setOption(QFileDialog::DontUseNativeDialog, true);
    d.setAcceptMode(QFileDialog::AcceptSave);
    // The dialog asks no question before overwriting, so any such check is up to the caller.
    d.setOption(QFileDialog::DontConfirmOverwrite, true);
    if (!r.fileName.isEmpty()) d.selectFile(r.fileName);
    if (d.exec() != QDialog::Accepted || d.selectedFiles().isEmpty()) return std::nullopt;
    return d.selectedFiles().first();
}

std::optional<QColor> QtCommonDialog::chooseColour(const QColor& initial, const QString& title) {
    const QColor c = QColorDialog::getColor(initial, owner(parent_), title, QColorDialog::DontUseNativeDialog);
    // QColorDialog returns an invalid colour on cancel, which is mapped to nullopt.
    if (!c.isValid()) return std::nullopt;
    return c;
}

bool QtCommonDialog::confirmOkCancel(const QString& text, const QString& title) {
    QMessageBox box(QMessageBox::Question, title, text, QMessageBox::Ok | QMessageBox::Cancel, owner(parent_));
    // OK is the default button, so Enter confirms.
    box.setDefaultButton(QMessageBox::Ok);
    return box.exec() == QMessageBox::Ok;
}

void QtCommonDialog::message(const QString& text, const QString& title) {
    QMessageBox box(QMessageBox::NoIcon, title, text, QMessageBox::Ok, owner(parent_));
    box.exec();
}
