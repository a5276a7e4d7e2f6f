#pragma once
// Helpers for the builders' tests: the data the build writes beside the test
// program, copied into a test's data folder, and choosing list entries as a
// user does.
#include <QComboBox>
#include <QFocusEvent>
#include <QCoreApplication>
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

}  // namespace buildertest
