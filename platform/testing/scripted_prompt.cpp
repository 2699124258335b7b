/*
 * Answers a test's questions from a queued script: each method records its question and takes the
 * next answer through take, which logs an empty queue or an answer of the wrong type in problems.
 * messageBox also checks the answer against the box's buttons, and choosePrinter turns a file
 * answer into PDF output on the given printer.
 */
#include "platform/testing/scripted_prompt.h"

#include <QPrinter>

namespace vrn {

namespace {

// Whether a box with these buttons has a button giving result; e.g. YesNo offers Yes and No but
// not Cancel.
bool offers(MsgBoxButtons buttons, MsgBoxResult result) {
    using R = MsgBoxResult;
    switch (buttons) {
        case MsgBoxButtons::OkOnly:
            return result == R::Ok;
        case MsgBoxButtons::OkCancel:
            return result == R::Ok || result == R::Cancel;
        case MsgBoxButtons::AbortRetryIgnore:
            return result == R::Abort || result == R::Retry || result == R::Ignore;
        case MsgBoxButtons::YesNoCancel:
            return result == R::Yes || result == R::No || result == R::Cancel;
        case MsgBoxButtons::YesNo:
            return result == R::Yes || result == R::No;
        case MsgBoxButtons::RetryCancel:
            return result == R::Retry || result == R::Cancel;
    }
    return false;
}

}  // namespace

template <typename T>
std::optional<T> ScriptedPrompt::take(const Question& question) {
    // The question is recorded before the queue is checked, so questions() lists even the ones
    // that went unanswered.
    questions_.push_back(question);
    if (answers_.empty()) {
        problems_ << QStringLiteral("no answer left for \"%1\"").arg(question.text);
        return std::nullopt;
    }
    Answer next = std::move(answers_.front());
    answers_.pop_front();
    // A scripted Cancel is consumed and answers nothing, without counting as a problem.
    if (std::holds_alternative<Cancel>(next)) {
        return std::nullopt;
    }
    // A mismatched answer is still consumed, so later questions take the answers queued after it.
    if (!std::holds_alternative<T>(next)) {
        problems_ << QStringLiteral("answer of another kind for \"%1\"").arg(question.text);
        return std::nullopt;
    }
    return std::get<T>(std::move(next));
}

MsgBoxResult ScriptedPrompt::messageBox(const QString& text, MsgBoxStyle style,
                                        const QString& title) {
    const std::optional<MsgBoxResult> result = take<MsgBoxResult>(
        {.kind = Kind::MessageBox, .text = text, .title = title, .style = style});
    // A result the box cannot give, such as Yes scripted for OkCancel, is logged and replaced by
    // the escape answer, here Cancel.
    if (result && !offers(style.buttons, *result)) {
        problems_ << QStringLiteral("\"%1\" has no button for the scripted answer").arg(text);
        return escapeAnswer(style.buttons);
    }
    return result.value_or(escapeAnswer(style.buttons));
}

std::optional<QString> ScriptedPrompt::inputBox(const QString& prompt, const QString& title,
                                                const QString& defaultText) {
    return take<QString>(
        {.kind = Kind::InputBox, .text = prompt, .title = title, .defaultText = defaultText});
}

std::optional<QString> ScriptedPrompt::openFile(const FileDialogRequest& request) {
    return take<QString>({.kind = Kind::OpenFile, .text = request.title, .file = request});
}

std::optional<QString> ScriptedPrompt::saveFile(const FileDialogRequest& request) {
    return take<QString>({.kind = Kind::SaveFile, .text = request.title, .file = request});
}

std::optional<QColor> ScriptedPrompt::chooseColor(const QString& title, const QColor& initial,
                                                  int flags) {
    return take<QColor>(
        {.kind = Kind::Color, .text = title, .initialColor = initial, .flags = flags});
}

std::optional<PrinterChoice> ScriptedPrompt::pageSetup(const PrinterChoice& /*current*/) {
    return take<PrinterChoice>({.kind = Kind::PageSetup});
}

bool ScriptedPrompt::choosePrinter(QPrinter& printer, const QString& proposedFile) {
    // Records the file the real dialog would offer: the proposed one, else the printer's current
    // output file.
    const QString offered = proposedFile.isEmpty() ? printer.outputFileName() : proposedFile;
    const std::optional<PrintToFile> choice =
        take<PrintToFile>({.kind = Kind::Printer, .printFile = offered});
    if (!choice) {
        return false;
    }
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(choice->path);
    return true;
}

}  // namespace vrn
