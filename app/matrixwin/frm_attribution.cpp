/*
 * Shows the attribution of the current matrix in a modal dialog of text boxes and a Locked check
 * box. Each text box is bound to a string member of VRN_Matrix through a member pointer kept in
 * fields_. Load_Data fills the boxes and stamps Modified with the current time. Edits are written
 * back one box at a time when a control loses focus, guarded by the shared changed_ flag. OK
 * writes the focused box, Modified and the lock before accepting; closing any other way keeps
 * whatever focus-out already wrote.
 */
#include "app/matrixwin/frm_attribution.h"

#include "app/common/kept_line_edit.h"
#include "app/common/named_widgets.h"
#include "model/vrn_matrix.h"

#include <QCheckBox>
#include <QDateTime>
#include <QEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLocale>
#include <QVBoxLayout>

namespace vrn {

namespace {

constexpr int kDesignWidth = 420;

}  // namespace

frmAttribution::frmAttribution(VrnMain& program, QWidget* parent)
    : QDialog(parent), program_(program) {
    setObjectName(QStringLiteral("frmAttribution"));
    setWindowTitle(QStringLiteral("Matrix Attribution"));
    setModal(true);

    auto* frame = new QGroupBox(QStringLiteral("Matrix Attribution"), this);
    frame->setObjectName(QStringLiteral("Frame1"));
    auto* form = new QFormLayout(frame);
    frame->setLayout(form);
    // Each row makes its box through addField, which binds the box to `field`, and gives it a
    // label.
    const auto row = [this, form](const char* name, const char* label,
                                  std::string VRN_Matrix::*field) {
        KeptLineEdit* box = addField(name, label, field);
        form->addRow(namedLabel(QLatin1String(label), "", this), box);
        return box;
    };
    row("txtAuthors", "Authors:", &VRN_Matrix::Authors);
    row("txtAssignment", "Project:", &VRN_Matrix::Assignment);
    // Only Modified's box is kept apart, because OK reads it again directly.
    txtModified_ = row("txtModified", "Modified:", &VRN_Matrix::Modified);
    row("txtSources", "Sources:", &VRN_Matrix::Sources);
    row("txtReview", "Review Status:", &VRN_Matrix::Review);
    row("txtDistribution", "Documention:", &VRN_Matrix::Distribution);
    row("txtFooter", "Footer:", &VRN_Matrix::footer);
    chkLock_ = new QCheckBox(QStringLiteral("Locked"), frame);
    chkLock_->setObjectName(QStringLiteral("chkLock"));
    // The check box's focus-out also reaches eventFilter, which writes the lock back.
    chkLock_->installEventFilter(this);
    form->addRow(chkLock_);
    // Only a user's click marks the lock as changed; setChecked in Load_Data does not emit
    // clicked.
    connect(chkLock_, &QCheckBox::clicked, this, [this] { changed_ = true; });

    QPushButton* ok = namedButton(QStringLiteral("OK"), "btnOK", this);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &frmAttribution::btnOK_Click);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(frame);
    layout->addLayout(buttons);
    resize(kDesignWidth, sizeHint().height());
}

KeptLineEdit* frmAttribution::addField(const char* name, const char* label,
                                       std::string VRN_Matrix::*field) {
    auto* box = new KeptLineEdit(this);
    box->setObjectName(QLatin1String(name));
    box->setAccessibleName(QLatin1String(label));
    box->installEventFilter(this);
    connect(box, &QLineEdit::textChanged, this, [this] { changed_ = true; });
    // fieldCount_ counts the boxes added so far; at() checks it against the size of fields_.
    fields_.at(fieldCount_++) = TextField{box, field};
    return box;
}

void frmAttribution::Load_Data(VRN_Matrix& cur_matrix) {
    // Keeps the matrix alive while the dialog is open. shared_from_this requires the matrix to be
    // owned by a shared_ptr already.
    matrix_ = cur_matrix.shared_from_this();
    // Fills every box whose object name matches `name`; the calls below fix the order, with
    // Modified stamped partway through.
    const auto show = [this, &cur_matrix](const char* name) {
        for (const TextField& entry : fields_) {
            if (entry.box->objectName() == QLatin1String(name)) {
                entry.box->setKeptText(cur_matrix.*entry.field);
            }
        }
    };
    show("txtAuthors");
    show("txtAssignment");
    // The matrix's Modified is overwritten before it is shown, so it keeps the new stamp even when
    // the dialog closes without OK.
    cur_matrix.Modified =
        QLocale().toString(QDateTime::currentDateTime(), QLocale::ShortFormat).toStdString();
    show("txtModified");
    // During Save As, the matrix's lock is copied to Save_As_Locked and the box starts unchecked.
    if (program_.Save_As_Running) {
        program_.Save_As_Locked = cur_matrix.locked;
        chkLock_->setChecked(false);
    } else {
        chkLock_->setChecked(cur_matrix.locked);
    }
    for (const char* name : {"txtSources", "txtReview", "txtDistribution", "txtFooter"}) {
        show(name);
    }
    // Filling the boxes counts as a change.
    changed_ = true;
}

void frmAttribution::writeBack(QObject* control) {
    // Nothing is pending, or no matrix is loaded, so there is nothing to write.
    if (!changed_ || matrix_ == nullptr) {
        return;
    }
    if (control == chkLock_) {
        matrix_->locked = chkLock_->isChecked();
        // changed_ is one flag for all controls, so a write for any control clears it.
        changed_ = false;
        return;
    }
    for (const TextField& entry : fields_) {
        if (entry.box == control) {
            (*matrix_).*entry.field = entry.box->keptText();
            changed_ = false;
            return;
        }
    }
}

bool frmAttribution::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusOut) {
        // Every text box and the check box install this filter; the watched object tells writeBack
        // which member to write.
        writeBack(watched);
    }
    return QDialog::eventFilter(watched, event);
}

void frmAttribution::btnOK_Click() {
    // The focused box loses the focus before the dialog goes.
    writeBack(focusWidget());
    if (matrix_ != nullptr) {
        // Modified and the lock are written here whatever changed_ says.
        matrix_->Modified = txtModified_->keptText();
        matrix_->locked = chkLock_->isChecked();
    }
    accept();
}

void showAttribution(VrnMain& program, QWidget* parent) {
    // With no matrix open, no dialog shows.
    if (program.Current_Matrix == nullptr) {
        return;
    }
    frmAttribution dialog(program, parent);
    dialog.Load_Data(*program.Current_Matrix);
    dialog.exec();
}

}  // namespace vrn
