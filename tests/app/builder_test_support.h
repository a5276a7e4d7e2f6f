#pragma once
// Helpers for the builders' tests: the data the build writes beside the test
// program, copied into a test's data folder, and choosing list entries as a
// user does.
#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QCoreApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStringList>
#include <filesystem>
#include <string>

#include "files/paths.h"
#include "support/test_support.h"

namespace buildertest {

inline std::filesystem::path shippedFolder() { return programFolder(); }

inline bool haveShippedData() {
    return std::filesystem::exists(shippedFolder() / "System" / "Blank.scn") &&
           std::filesystem::is_directory(shippedFolder() / "Ships");
}

// Copies the shipped file `sub`/`name` into the same place under `root`.
inline void copyShipped(const std::filesystem::path& root, const std::string& sub, const std::string& name) {
    std::filesystem::create_directories(root / sub);
    std::filesystem::copy_file(shippedFolder() / sub / name, root / sub / name,
                               std::filesystem::copy_options::overwrite_existing);
}

// Picks the entry `text` of a list as a user does (the list reports the choice).
inline void choose(QComboBox* list, const QString& text) {
    const int i = list->findText(text);
    if (i >= 0) list->setCurrentIndex(i);
    emit list->activated(list->currentIndex());
}

// The keyboard focus leaves `w` for another control.
inline void leave(QWidget* w) {
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QCoreApplication::sendEvent(w, &out);
}

inline QString qpath(const std::filesystem::path& p) { return QString::fromStdString(p.string()); }

// What a screen shows in its controls, one line per control: texts, list
// entries and choices, ticks, and each control's style (its colours).
inline QStringList screenState(const QWidget& screen) {
    QStringList out;
    for (const QWidget* w : screen.findChildren<QWidget*>()) {
        QString line = QString(w->metaObject()->className()) + " " + w->objectName();
        if (auto* e = qobject_cast<const QLineEdit*>(w)) line += " text=" + e->text();
        else if (auto* t = qobject_cast<const QPlainTextEdit*>(w)) line += " text=" + t->toPlainText();
        else if (auto* c = qobject_cast<const QComboBox*>(w)) {
            line += " current=" + c->currentText() + " entries=";
            for (int i = 0; i < c->count(); ++i) line += c->itemText(i) + "|";
        } else if (auto* b = qobject_cast<const QCheckBox*>(w)) line += b->isChecked() ? " ticked" : " clear";
        out << line + " style=" + w->styleSheet();
    }
    return out;
}

// The lines in which two screen states differ ("" when they are alike), for a readable failure.
inline std::string changedLines(const QStringList& before, const QStringList& after) {
    std::string out;
    if (before.size() != after.size())
        out += "controls: " + std::to_string(before.size()) + " -> " + std::to_string(after.size()) + "\n";
    for (int i = 0, shown = 0; i < std::min(before.size(), after.size()) && shown < 6; ++i)
        if (before[i] != after[i]) {
            out += before[i].left(160).toStdString() + "\n  -> " + after[i].left(160).toStdString() + "\n";
            ++shown;
        }
    return out;
}

}  // namespace buildertest
