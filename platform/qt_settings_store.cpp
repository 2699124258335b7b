#include "platform/qt_settings_store.h"

#include <QFile>
#include <QStandardPaths>

#include <sys/stat.h>

namespace vrn {

namespace {

QString settingsKey(const QString& section, const QString& key) {
    return section + QLatin1Char('/') + key;
}

// Where QSettings keeps the user's own settings of a program (an organisation without an
// application name) on this system.
QString userSettingsPath(const QString& programTitle) {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QLatin1Char('/') + programTitle + QLatin1String(".conf");
}

// Why QSettings cannot be let at `path`: something other than a plain file at its name or at
// its lock's (a link to a plain file is one). Empty when nothing is in the way.
QString inTheWay(const QString& path) {
    for (const QString& name : {path, path + QLatin1String(".lock")}) {
        struct stat named {};
        if (::stat(QFile::encodeName(name).constData(), &named) == 0 && !S_ISREG(named.st_mode)) {
            const QString where =
                name == path ? QStringLiteral("it") : QStringLiteral("\"%1\" beside it").arg(name);
            return QStringLiteral(
                       "The settings cannot be read from or kept in \"%1\": %2 is not "
                       "a plain file. Settings changed now are kept until the program "
                       "ends.")
                .arg(path, where);
        }
    }
    return {};
}

std::optional<QString> textOf(const QVariant& value) {
    if (!value.isValid()) {
        return std::nullopt;
    }
    // An INI line edited by hand as "a, b" comes back as a list; it was meant as one text.
    if (value.typeId() == QMetaType::QStringList) {
        return value.toStringList().join(QLatin1Char(','));
    }
    return value.toString();
}

}  // namespace

QtSettingsStore::QtSettingsStore(const QString& programTitle)
    : QtSettingsStore(userSettingsPath(programTitle), [&programTitle] {
          return std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope,
                                             programTitle);
      }) {}

QtSettingsStore::QtSettingsStore(const QString& path,
                                 const std::function<std::unique_ptr<QSettings>()>& open)
    : path_(path), problem_(inTheWay(path)) {
    if (problem_.isEmpty()) {
        settings_ = open();
    }
}

std::unique_ptr<QtSettingsStore> QtSettingsStore::forIniFile(const QString& path) {
    return std::unique_ptr<QtSettingsStore>(new QtSettingsStore(
        path, [&path] { return std::make_unique<QSettings>(path, QSettings::IniFormat); }));
}

std::optional<QString> QtSettingsStore::text(const QString& section, const QString& key) const {
    const QString name = settingsKey(section, key);
    if (const auto kept = kept_.constFind(name); kept != kept_.cend()) {
        return *kept;
    }
    if (!settings_) {
        return std::nullopt;
    }
    return textOf(settings_->value(name));
}

void QtSettingsStore::setText(const QString& section, const QString& key, const QString& value) {
    if (settings_) {
        if (const QString why = inTheWay(path_); !why.isEmpty()) {
            keepInMemory(why);
        }
    }
    if (!settings_) {
        kept_.insert(settingsKey(section, key), value);
        return;
    }
    settings_->setValue(settingsKey(section, key), value);
    settings_->sync();
}

QSettings::Status QtSettingsStore::status() const {
    return settings_ ? settings_->status() : QSettings::AccessError;
}

// What was read stays readable; QSettings is let go without writing, since it holds nothing
// unwritten (every change is synced at once).
void QtSettingsStore::keepInMemory(const QString& why) {
    problem_ = why;
    for (const QString& name : settings_->allKeys()) {
        if (const std::optional<QString> value = textOf(settings_->value(name))) {
            kept_.insert(name, *value);
        }
    }
    settings_.reset();
}

}  // namespace vrn
