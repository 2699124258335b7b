/*
 * Picks the answer of a box closed without a button, and lends a prompt another parent window for
 * a scope, restoring the earlier parent afterwards.
 */
#include "platform/prompt.h"

namespace vrn {

MsgBoxResult escapeAnswer(MsgBoxButtons buttons) {
    switch (buttons) {
        case MsgBoxButtons::OkOnly:
            return MsgBoxResult::Ok;
        case MsgBoxButtons::AbortRetryIgnore:
            return MsgBoxResult::Abort;
        case MsgBoxButtons::YesNo:
            return MsgBoxResult::No;
        case MsgBoxButtons::OkCancel:
        case MsgBoxButtons::YesNoCancel:
        case MsgBoxButtons::RetryCancel:
            break;
    }
    // OkCancel, YesNoCancel and RetryCancel all offer Cancel.
    return MsgBoxResult::Cancel;
}

PromptOverWindow::PromptOverWindow(Prompt& prompt, QWidget& window)
    : prompt_(prompt), window_(&window), before_(prompt.parentWindow()) {
    prompt_.setParentWindow(&window);
}

PromptOverWindow::~PromptOverWindow() {
    prompt_.setParentWindow(before_);
    // A QPointer reads null once its window is destroyed.
    if (window_ != nullptr && window_->isVisible()) {
        window_->raise();
        window_->activateWindow();
    }
}

}  // namespace vrn
