#pragma once

#include "platform/settings_store.h"

#include <QHash>
#include <QSettings>

#include <functional>
#include <memory>

namespace vrn {

// The settings store over QSettings: one group per section. QSettings opens its file, and the
// file beside it that it locks with, by name, and blocks for good on a named pipe there: while
// anything but a plain file holds either name, the settings are kept in memory for the run and
// problem() says why.
class QtSettingsStore : public SettingsStore {
public:
    // The user's own store of the program with this title.
    explicit QtSettingsStore(const QString& programTitle);
    // A store in one INI file, for tests and portable set-ups.
    static std::unique_ptr<QtSettingsStore> forIniFile(const QString& path);

    std::optional<QString> text(const QString& section, const QString& key) const override;
    // Written through at once, so a crash later in the run keeps the value.
    void setText(const QString& section, const QString& key, const QString& value) override;

    QSettings::Status status() const;
    // The file the settings are kept in.
    const QString& path() const { return path_; }
    // Why the settings are kept for the run only; empty while they are kept in their file.
    const QString& problem() const { return problem_; }

private:
    // `open` makes the QSettings over `path`, which reads the file.
    QtSettingsStore(const QString& path, const std::function<std::unique_ptr<QSettings>()>& open);
    void keepInMemory(const QString& why);

    std::unique_ptr<QSettings> settings_;
    QString path_;
    QHash<QString, QString> kept_;  // what was set since the file could not be used
    QString problem_;
};

}  // namespace vrn
