#include "app/services/qt_settings_store.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryFile>
#include <QStringList>
#include <QVariant>

namespace {
QString qs(const std::string& s) { return QString::fromStdString(s); }
QString keyPath(const std::string& section, const std::string& key) { return qs(section) + '/' + qs(key); }

// Why the settings file `file` cannot be written, as far as the system tells.
QString saveProblem(const QString& file) {
    const QFileInfo info(file);
    const QString folder = info.absolutePath();
    if (info.exists()) {
        QFile f(file);
        if (!f.open(QIODevice::ReadWrite)) return QString("cannot write the file %1: %2").arg(file, f.errorString());
    } else if (!QDir().mkpath(folder)) {
        // The nearest part of the folder's path that exists tells why.
        QString existing = folder;
        while (!QFileInfo::exists(existing) && QFileInfo(existing).absolutePath() != existing)
            existing = QFileInfo(existing).absolutePath();
        if (QFileInfo(existing).isDir()) return QString("cannot make the folder %1 in %2").arg(folder, existing);
        return QString("cannot make the folder %1: %2 is not a folder").arg(folder, existing);
    } else {
        QTemporaryFile probe(QDir(folder).filePath("XXXXXX.tmp"));
        if (!probe.open()) return QString("cannot write in the folder %1: %2").arg(folder, probe.errorString());
    }
    return QString("cannot write the file %1").arg(file);
}
}  // namespace

QtSettingsStore::QtSettingsStore() = default;

QtSettingsStore::QtSettingsStore(const QString& folder) : folder_(folder) {}

std::unique_ptr<QSettings> QtSettingsStore::open(const std::string& app) const {
    if (folder_.isEmpty())
        return std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope, qs(app));
    return std::make_unique<QSettings>(QDir(folder_).filePath(qs(app) + ".ini"), QSettings::IniFormat);
}

QString QtSettingsStore::fileName(const std::string& app) const { return open(app)->fileName(); }

std::string QtSettingsStore::GetSetting(const std::string& app, const std::string& section, const std::string& key,
                                        const std::string& def) {
    const QString k = keyPath(section, key);
    if (const auto kept = unstored_.find(qs(app) + '/' + k); kept != unstored_.end()) return kept->second.toStdString();
    const auto s = open(app);
    if (!s->contains(k)) return def;
    const QVariant v = s->value(k);
    // A hand-edited value with an unquoted comma reads back as a list.
    if (v.typeId() == QMetaType::QStringList) return v.toStringList().join(", ").toStdString();
    return v.toString().toStdString();
}

bool QtSettingsStore::SaveSetting(const std::string& app, const std::string& section, const std::string& key,
                                  const std::string& value, std::string* why) {
    const QString k = keyPath(section, key);
    const bool stored = [&] {
        auto s = open(app);
        s->setValue(k, qs(value));
        s->sync();
        if (s->status() == QSettings::NoError) return true;
        if (s->status() != QSettings::FormatError) return false;
        // The file read before the write was no settings file; the write puts a
        // valid one in its place. Only a value that did not reach it is a failure.
        s = open(app);
        return s->status() == QSettings::NoError && s->value(k).toString() == qs(value);
    }();
    if (stored) {
        unstored_.erase(qs(app) + '/' + k);
        return true;
    }
    unstored_[qs(app) + '/' + k] = qs(value);
    if (why) *why = saveProblem(fileName(app)).toStdString();
    return false;
}
