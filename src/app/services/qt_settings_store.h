#pragma once
// The per-user settings store on QSettings: one INI file per application name,
// one INI section per settings section, values as text.
#include <QString>
#include <map>
#include <memory>

#include "game/services.h"

class QSettings;

class QtSettingsStore : public ISettingsStore {
public:
    // The user's own store: <user config folder>/<app>.ini.
    QtSettingsStore();
    // A store kept in `folder`: <folder>/<app>.ini.
    explicit QtSettingsStore(const QString& folder);

    std::string GetSetting(const std::string& app, const std::string& section, const std::string& key,
                           const std::string& def) override;
    // Writes through to the file at once; false, with the file and the reason,
    // when the file or its folder cannot be written. A value that could not be
    // written is kept in memory and read back until the program ends.
    bool SaveSetting(const std::string& app, const std::string& section, const std::string& key,
                     const std::string& value, std::string* why = nullptr) override;

    // The file that holds `app`'s settings.
    QString fileName(const std::string& app) const;

private:
    std::unique_ptr<QSettings> open(const std::string& app) const;
    QString folder_;  // empty: the user's config folder
    std::map<QString, QString> unstored_;  // "app/section/key" -> the value that did not reach the file
};
