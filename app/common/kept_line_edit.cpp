/*
 * Keeps the text the box was last given, so that isEdited can compare the user's edits against it.
 */
#include "app/common/kept_line_edit.h"

#include "platform/user_text.h"

namespace vrn {

KeptLineEdit::KeptLineEdit(QWidget* parent) : QLineEdit(parent) {
    keepWholeText(*this);
}

void KeptLineEdit::setKeptText(const std::string& text) {
    given_ = QString::fromStdString(text);
    setText(given_);
}

}  // namespace vrn
