/*
 * Stores string settings in one INI file per app name, with the section and key joined as
 * "section/key". Each call opens a new QSettings through open(), so nothing is cached between
 * calls. With no folder the file is QSettings' user-scope INI for the app; with a folder it is
 * folder/app.ini. SaveSetting syncs before returning, so each write goes to the file at once.
 */
#include "app/shell/qt_settings_store.h"

#include <QDir>
#include <QSettings>
#include <QStringList>
#include <QVariant>

namespace {
QString qs(const std::string& s) { return QString::fromStdString(s); }
// For example, section "Options" and key "Pause" give "Options/Pause", the key Pause in the INI
// group [Options].
QString keyPath(const std::string& section, const std::string& key) { return qs(section) + '/' + qs(key); }
}  // namespace

QtSettingsStore::QtSettingsStore() = default;

QtSettingsStore::QtSettingsStore(const QString& folder) : folder_(folder) {}

std::unique_ptr<QSettings> QtSettingsStore::open(const std::string& app) const {
    // An empty folder_ comes from the default constructor and selects QSettings' own user-scope
    // location.
    if (folder_.isEmpty())
        return std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope, qs(app));
    return std::make_unique<QSettings>(QDir(folder_).filePath(qs(app) + ".ini"), QSettings::IniFormat);
}

QString QtSettingsStore::fileName(const std::string& app) const { return open(app)->fileName(); }

std::string QtSettingsStore::GetSetting(const std::string& app, const std::string& section, const std::string& key,
                                        const std::string& def) {
    const auto s = open(app);
    const QString k = keyPath(section, key);
    // A missing key yields def, while a key stored with an empty value yields "".
    if (!s->contains(k)) return def;
    const QVariant v = s->value(k);
    // A hand-edited value with an unquoted comma reads back as a list.
    if (v.typeId() == QMetaType::QStringList) return v.toStringList().join(", ").toStdString();
    return v.toString().toStdString();
}

void QtSettingsStore::SaveSetting(const std::string& app, const std::string& section, const std::string& key,
                                  const std::string& value) {
    const auto s = open(app);
    s->setValue(keyPath(section, key), qs(value));
    // Written through at once instead of waiting for the QSettings object to be destroyed.
    s->sync();
}
