#pragma once

#include <QLineEdit>
#include <QString>

#include <string>

namespace vrn {

// A one-line box for a text from a matrix or the preferences, of any length the file holds, which
// must come back exactly as it went in: the widget's own 32,767-character limit is lifted, and
// the box tells whether the user changed what it was given.
class KeptLineEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit KeptLineEdit(QWidget* parent = nullptr);

    void setKeptText(const std::string& text);
    std::string keptText() const { return text().toStdString(); }
    // Whether the text differs from what the box was last given.
    bool isEdited() const { return text() != given_; }

private:
    QString given_;
};

}  // namespace vrn
