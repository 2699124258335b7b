/*
 * Answers Prompt's questions with Qt's standard dialogs: each call builds its dialog on the stack,
 * runs it modally with exec and reads the answer off it. The private helpers supply the parent and
 * title every dialog shares, and runFileDialog serves both file methods, its flag choosing save or
 * open mode.
 */
#pragma once

#include "platform/prompt.h"

#include <QPointer>
#include <QWidget>

namespace vrn {

// The prompt over Qt's standard dialogs. Each dialog is modal over the parent window, or over
// the active window when no parent is set.
class QtPrompt : public Prompt {
public:
    explicit QtPrompt(QString programTitle, QWidget* parent = nullptr);

    MsgBoxResult messageBox(const QString& text, MsgBoxStyle style = {},
                            const QString& title = {}) override;
    std::optional<QString> inputBox(const QString& prompt, const QString& title = {},
                                    const QString& defaultText = {}) override;
    std::optional<QString> openFile(const FileDialogRequest& request) override;
    std::optional<QString> saveFile(const FileDialogRequest& request) override;
    std::optional<QColor> chooseColor(const QString& title, const QColor& initial,
                                      int flags) override;
    std::optional<PrinterChoice> pageSetup(const PrinterChoice& current) override;
    bool choosePrinter(QPrinter& printer, const QString& proposedFile) override;
    QWidget* parentWindow() const override { return parent_; }
    void setParentWindow(QWidget* parent) override { parent_ = parent; }

private:
    QWidget* dialogParent() const;
    QString titleOrDefault(const QString& title) const;
    std::optional<QString> runFileDialog(const FileDialogRequest& request, bool save);

    QString programTitle_;
    // A QPointer, so a parent destroyed while set reads as null and dialogs fall back to the
    // active window.
    QPointer<QWidget> parent_;
};

}  // namespace vrn
