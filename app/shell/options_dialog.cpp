/*
 * Edits the program's preferences on four tabs: layout sizes and font size with a live preview,
 * the Visio template folder, the colour swatches and the browser path. The constructor builds
 * every tab and then loadValues fills the boxes, so each box and swatch exists before it is read.
 * When a size box finishes editing, leaveBox checks its text; text that does not convert is put
 * back from the layout_ snapshot and the preview is laid out again through setButtons. Nothing is
 * stored until OK: acceptOptions checks every size box again, writes the preferences and the
 * settings store, then accepts; Cancel only rejects.
 */
#include "app/shell/options_dialog.h"

#include "app/common/kept_line_edit.h"
#include "app/common/named_widgets.h"
#include "app/common/preference_keys.h"
#include "model/file/plain_file_buffer.h"
#include "platform/cell_button.h"
#include "platform/text_conversion.h"

#include <QDialogButtonBox>
#include <QFile>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTabWidget>
#include <QVBoxLayout>
#include <QtMath>

#include <algorithm>
#include <stdexcept>
#include <system_error>

namespace vrn {

namespace {

// The preview's group button stands here; the practice buttons follow from it.
constexpr double kPreviewMarginTwips = 120;

// Caption of each swatch by index; the last one is empty and its swatch is hidden after it is
// built.
constexpr std::array<const char*, OptionsDialog::kSwatchCount> kSwatchCaptions{
    "Highlight Color", "Warning Color", "Practice Color", "Form Background", "Blank Row Color", ""};

// Shown after "e.g." on the Internet tab.
constexpr char kBrowserExample[] = "/usr/bin/x-www-browser";

// The settings key of colour `index`: the colour prefix with the index appended, e.g. index 3
// gives the prefix followed by "3".
QString colorKey(int index) {
    return QLatin1String(prefkey::kColorPrefix) + QString::number(index);
}

// The widest values the boxes show. A single reads back from nine significant digits, so every
// size of a twip or more (the preview takes them up to ten million) shows in nine digits and a
// point; a font size in four digits (2,160 points at most).
constexpr int kSizeDigits = 9;
constexpr int kFontSizeDigits = 4;

// `box` shows a value of `digits` digits, and a point when `point`, whole: the widest digit of
// its font as many times, its margins and frame around them and the cursor after them.
void fitWidestValue(QLineEdit& box, int digits, bool point) {
    // Measured with the box's own font, so a later font change needs a new call.
    const QFontMetricsF metrics(box.font(), &box);
    qreal digit = 0;
    // Digits can differ in width in a proportional font, so the widest of the ten is used for
    // every digit.
    for (char16_t c = u'0'; c <= u'9'; ++c) {
        digit = std::max(digit, metrics.horizontalAdvance(QChar(c)));
    }
    // E.g. a widest digit of 7.2 pixels, 9 digits and a 3.0-pixel point give 67.8, rounded up to
    // 68 below.
    const qreal text = digit * digits + (point ? metrics.horizontalAdvance(QLatin1Char('.')) : 0);
    // QLineEdit keeps two pixels beside its text on either side, and the cursor needs one.
    constexpr int kLineEditTextMargins = 2 * 2 + 1;
    const QMargins textMargins = box.textMargins();
    const QMargins contentsMargins = box.contentsMargins();
    const int inner = qCeil(text) + kLineEditTextMargins + textMargins.left() +
                      textMargins.right() + contentsMargins.left() + contentsMargins.right();
    QStyleOptionFrame option;
    option.initFrom(&box);
    // A frameless box gets no frame width, so the style adds nothing for it.
    option.lineWidth =
        box.hasFrame() ? box.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, &box) : 0;
    option.state |= QStyle::State_Sunken;
    // The style wraps the text width in its frame; only the width is used, and the height is taken
    // from the size hint.
    const QSize size = box.style()->sizeFromContents(QStyle::CT_LineEdit, &option,
                                                     QSize(inner, box.sizeHint().height()), &box);
    // Only a minimum: a layout may still make the box wider, never narrower than a full value.
    box.setMinimumWidth(size.width());
}

// A path box with its Lookup button beside it.
QHBoxLayout* lookupRow(QLineEdit* box, QPushButton* lookup) {
    auto* row = new QHBoxLayout;
    // Stretch 1 gives the box all spare width, so the button keeps its natural size.
    row->addWidget(box, 1);
    row->addWidget(lookup);
    return row;
}

}  // namespace

OptionsDialog::OptionsDialog(Preferences& preferences, SettingsStore& settings, Prompt& prompt,
                             ActiveMatrixFont* activeMatrix, QWidget* parent)
    : QDialog(parent),
      preferences_(preferences),
      settings_(settings),
      prompt_(prompt),
      activeMatrix_(activeMatrix) {
    setObjectName(QStringLiteral("frmOptions"));
    setWindowTitle(QStringLiteral("Options"));
    setModal(true);

    tabs_ = new QTabWidget(this);
    tabs_->setObjectName(QStringLiteral("SSTab1"));
    tabs_->addTab(buildFormatingTab(), QStringLiteral("Formating"));
    tabs_->addTab(buildVisioTab(), QStringLiteral("Visio"));
    tabs_->addTab(buildColorsTab(), QStringLiteral("Colors"));
    tabs_->addTab(buildInternetTab(), QStringLiteral("Internet"));

    auto* cmdOK = namedButton(QStringLiteral("OK"), "cmdOK", this);
    cmdOK->setDefault(true);
    auto* cmdCancel = namedButton(QStringLiteral("Cancel"), "cmdCancel", this);
    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(cmdOK, QDialogButtonBox::AcceptRole);
    buttons->addButton(cmdCancel, QDialogButtonBox::RejectRole);
    // OK goes through acceptOptions, which stores everything and closes the dialog only at its
    // end.
    connect(cmdOK, &QPushButton::clicked, this, &OptionsDialog::acceptOptions);
    // Esc rejects the dialog too.
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabs_);
    layout->addWidget(buttons);

    // Ctrl+Tab and Ctrl+Shift+Tab move between tabs and wrap round at either end (moveTab).
    auto* nextTab = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Tab), this);
    connect(nextTab, &QShortcut::activated, this, [this] { moveTab(1); });
    auto* previousTab = new QShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab), this);
    connect(previousTab, &QShortcut::activated, this, [this] { moveTab(-1); });

    // Runs last because it reads and writes every box and swatch that the tab builders create.
    loadValues();
}

OptionsDialog::~OptionsDialog() {
    // The boxes lose the focus while they are destroyed; this dialog is gone by then.
    for (QLineEdit* box : {txtPGHeight_, txtPHeight_, txtPWidth_, txtFontSize_}) {
        // Only the four size boxes are connected to this dialog through editingFinished
        // (addSizeBox), so only they need disconnecting.
        disconnect(box, nullptr, this, nullptr);
    }
}

// A size box checks its text through leaveBox each time editing finishes, i.e. on Return or on
// losing the focus.
QLineEdit* OptionsDialog::addSizeBox(const char* name, int digits, bool point) {
    auto* box = new KeptLineEdit(this);
    box->setObjectName(QLatin1String(name));
    fitWidestValue(*box, digits, point);
    connect(box, &QLineEdit::editingFinished, this, [this, box] { leaveBox(box); });
    return box;
}

QWidget* OptionsDialog::buildFormatingTab() {
    auto* page = new QWidget(this);
    auto* frame = new QGroupBox(QStringLiteral("Layout"), page);

    // The three sizes may hold a fraction, so their boxes are sized for nine digits and a point;
    // the font size takes four digits and no point.
    txtPGHeight_ = addSizeBox("txtPGHeight", kSizeDigits, true);
    txtPHeight_ = addSizeBox("txtPHeight", kSizeDigits, true);
    txtPWidth_ = addSizeBox("txtPWidth", kSizeDigits, true);
    txtFontSize_ = addSizeBox("TxtFontSize", kFontSizeDigits, false);
    auto* boxes = new QFormLayout;
    boxes->addRow(QStringLiteral("Practice Group Height:"), txtPGHeight_);
    boxes->addRow(QStringLiteral("Practice Height:"), txtPHeight_);
    boxes->addRow(QStringLiteral("Practice Width:"), txtPWidth_);
    boxes->addRow(QStringLiteral("Font Size:"), txtFontSize_);
    auto* restore = namedButton(QStringLiteral("Restore Defaults"), "btnRestoreDefaults", frame);
    connect(restore, &QPushButton::clicked, this, &OptionsDialog::restoreDefaults);
    boxes->addRow(restore);

    // The preview places its buttons itself, in twips.
    auto* preview = new QWidget(frame);
    preview->setMinimumSize(300, 180);
    // The preview buttons have no layout: their positions and sizes are set in twips, here and in
    // layOutPreview.
    btnPG_ = new CellButton(QStringLiteral("Practice Group"), preview);
    btnP1_ = new CellButton(QStringLiteral("Practice 1"), preview);
    btnP2_ = new CellButton(QStringLiteral("Practice 2"), preview);
    for (auto [button, name] :
         {std::pair{btnPG_, "btnPG"}, std::pair{btnP1_, "btnP1"}, std::pair{btnP2_, "btnP2"}}) {
        button->setObjectName(QLatin1String(name));
        button->setFocusPolicy(Qt::NoFocus);
        // All three start on the same top margin; layOutPreview then moves the second practice
        // below the first.
        button->setTop(kPreviewMarginTwips);
    }
    btnPG_->setLeft(kPreviewMarginTwips);
    // The group button is drawn turned, standing on its side beside the practices.
    btnPG_->setCellOrientation(CellLook::kTurned);

    auto* frameLayout = new QHBoxLayout(frame);
    frameLayout->addLayout(boxes);
    frameLayout->addWidget(preview, 1);
    auto* pageLayout = new QVBoxLayout(page);
    pageLayout->addWidget(frame);
    return page;
}

QWidget* OptionsDialog::buildVisioTab() {
    auto* page = new QWidget(this);
    auto* frame = new QGroupBox(QStringLiteral("Visio Settings"), page);
    auto* caption = new QLabel(
        QStringLiteral("Location of 'Basic Diagram.VST' and 'Basic Shapes.VSS':"), frame);
    txtTemplateDir_ = new KeptLineEdit(frame);
    txtTemplateDir_->setObjectName(QStringLiteral("txtTemplateDir"));
    auto* lookup = namedButton(QStringLiteral("Lookup"), "btnLookup", frame);
    connect(lookup, &QPushButton::clicked, this, &OptionsDialog::lookupTemplateDir);
    auto* note = new QLabel(
        QStringLiteral("Note:   VRN requires the version of  'Basic Diagram.VST' and 'Basic "
                       "Shapes.VSS' provided with it's installation.  Look in the VRN "
                       "installation directory.. "),
        frame);
    note->setWordWrap(true);

    auto* frameLayout = new QVBoxLayout(frame);
    frameLayout->addWidget(caption);
    frameLayout->addLayout(lookupRow(txtTemplateDir_, lookup));
    frameLayout->addWidget(note);
    frameLayout->addStretch();
    auto* pageLayout = new QVBoxLayout(page);
    pageLayout->addWidget(frame);
    return page;
}

QWidget* OptionsDialog::buildColorsTab() {
    auto* page = new QWidget(this);
    auto* layout = new QVBoxLayout(page);
    // Each swatch carries its index twice: in its "Index" property and in the lambda that opens
    // the colour choice for it.
    for (int i = 0; i < kSwatchCount; ++i) {
        auto* swatch = new CellButton(QLatin1String(kSwatchCaptions[i]), page);
        swatch->setObjectName(QStringLiteral("lblColor"));
        swatch->setProperty("Index", i);
        swatch->setMinimumHeight(28);
        connect(swatch, &CellButton::clicked, this, [this, i] { chooseSwatchColor(i); });
        layout->addWidget(swatch);
        swatches_[i] = swatch;
    }
    swatches_[kSwatchCount - 1]->hide();
    layout->addStretch();
    return page;
}

QWidget* OptionsDialog::buildInternetTab() {
    auto* page = new QWidget(this);
    auto* caption = new QLabel(QStringLiteral("The Full path to your internet browser.  e.g. ") +
                                   QLatin1String(kBrowserExample),
                               page);
    caption->setWordWrap(true);
    txtBrowser_ = new KeptLineEdit(page);
    txtBrowser_->setObjectName(QStringLiteral("txtBrowser"));
    auto* lookup = namedButton(QStringLiteral("Lookup"), "btnLoookupBrowser", page);
    connect(lookup, &QPushButton::clicked, this, &OptionsDialog::lookupBrowser);

    auto* layout = new QVBoxLayout(page);
    layout->addWidget(caption);
    layout->addLayout(lookupRow(txtBrowser_, lookup));
    layout->addStretch();
    return page;
}

// With an active matrix window the font size is that window's own; without one it is the
// preference.
qint16 OptionsDialog::practiceFontSize() const {
    return activeMatrix_ != nullptr ? activeMatrix_->practiceFontSize()
                                    : preferences_.Practice_Font_Size;
}

// Writes to the same place practiceFontSize reads from, so the two always agree.
void OptionsDialog::setPracticeFontSize(qint16 points) {
    if (activeMatrix_ != nullptr) {
        activeMatrix_->setPracticeFontSize(points);
    } else {
        preferences_.Practice_Font_Size = points;
    }
}

void OptionsDialog::loadValues() {
    // The snapshot that every box falls back to when its text does not convert, until
    // restoreDefaults replaces it.
    layout_ = LayoutValues{.groupHeight = preferences_.PracticeGroupHeight,
                           .practiceHeight = preferences_.PracticeHeight,
                           .practiceWidth = preferences_.PracticeWidth,
                           .fontSize = practiceFontSize()};
    txtTemplateDir_->setText(preferences_.VisioTemplatePath);
    txtBrowser_->setText(preferences_.Browser_Path);
    for (QLineEdit* box : {txtPGHeight_, txtPHeight_, txtPWidth_, txtFontSize_}) {
        restoreBox(box);
    }
    // Only the preference colours are loaded; the hidden last swatch keeps its default colour.
    for (int i = 0; i < kPreferenceColorCount; ++i) {
        swatches_[i]->setBackColor(preferences_.color(i));
    }
    // Stored sizes the preview cannot take leave it as designed.
    setButtons();
}

// Any std::invalid_argument raised while laying out, including the one layOutPreview throws for
// text that is not a number, yields false and is not passed on; other exceptions are.
bool OptionsDialog::setButtons() {
    try {
        layOutPreview();
        return true;
    } catch (const std::invalid_argument&) {
        return false;
    }
}

void OptionsDialog::layOutPreview() {
    // All four boxes are parsed before any button changes, so text that does not convert leaves
    // the preview exactly as it was.
    const std::optional<qint16> fontSize = toInteger(txtFontSize_->text());
    const std::optional<float> groupHeight = toSingle(txtPGHeight_->text());
    const std::optional<float> height = toSingle(txtPHeight_->text());
    const std::optional<float> width = toSingle(txtPWidth_->text());
    if (!fontSize || !groupHeight || !height || !width) {
        throw std::invalid_argument("a layout box is not a number");
    }
    for (CellButton* button : {btnPG_, btnP1_, btnP2_}) {
        button->setFontSize(*fontSize);
    }
    // The group stands on its side, as thick as a group and as tall as its two practices.
    btnPG_->setCellWidth(*groupHeight);
    btnPG_->setCellHeight(2.0 * *height);
    btnP1_->setLeft(btnPG_->left() + btnPG_->cellWidth());
    btnP1_->setCellHeight(*height);
    btnP1_->setCellWidth(*width);
    btnP2_->setLeft(btnPG_->left() + btnPG_->cellWidth());
    btnP2_->setTop(btnP1_->top() + btnP1_->cellHeight());
    btnP2_->setCellHeight(*height);
    btnP2_->setCellWidth(*width);
}

// The font box must read as an integer, the other boxes as a single.
void OptionsDialog::leaveBox(QLineEdit* box) {
    const bool converts = box == txtFontSize_ ? toInteger(box->text()).has_value()
                                              : toSingle(box->text()).has_value();
    // Returns only when the text converts and the whole preview also takes it.
    if (converts && setButtons()) {
        return;
    }
    // The box goes back to the snapshot value, not to the last good edit, because layout_ is not
    // updated on a successful edit.
    restoreBox(box);
    setButtons();  // undo what a failed layout got to
}

// Writes the snapshot value of `box` as text; a box other than the four size boxes is left alone.
void OptionsDialog::restoreBox(QLineEdit* box) {
    if (box == txtPGHeight_) {
        box->setText(formatSingle(layout_.groupHeight));
    } else if (box == txtPHeight_) {
        box->setText(formatSingle(layout_.practiceHeight));
    } else if (box == txtPWidth_) {
        box->setText(formatSingle(layout_.practiceWidth));
    } else if (box == txtFontSize_) {
        box->setText(QString::number(layout_.fontSize));
    }
}

void OptionsDialog::restoreDefaults() {
    // Shown at once; like every other change here they take effect at OK only.
    layout_ = LayoutValues{.groupHeight = preferences_.Def_PracticeGroupHeight,
                           .practiceHeight = preferences_.Def_PracticeHeight,
                           .practiceWidth = preferences_.Def_PracticeWidth,
                           .fontSize = preferences_.Def_PracticeFontSize};
    for (QLineEdit* box : {txtPGHeight_, txtPHeight_, txtPWidth_, txtFontSize_}) {
        restoreBox(box);
    }
    setButtons();
}

std::optional<QString> OptionsDialog::lookupExistingFile(const QString& title) {
    const std::optional<QString> chosen =
        prompt_.openFile({.title = title,
                          .filter = QStringLiteral("All Files (*.*)|*.*"),
                          .flags = FileDialogFlags::HideReadOnly});
    // Both a cancelled dialog and an empty name yield nothing.
    if (!chosen || chosen->isEmpty()) {
        return std::nullopt;
    }
    // Only a plain file that can be read is taken; a named pipe is not waited on.
    try {
        // Opening the file is the test: a std::system_error from PlainFileBuffer means the choice
        // is refused.
        const PlainFileBuffer file(QFile::encodeName(*chosen).toStdString());
    } catch (const std::system_error&) {
        return std::nullopt;
    }
    return chosen;
}

void OptionsDialog::lookupTemplateDir() {
    const std::optional<QString> chosen =
        lookupExistingFile(QStringLiteral("Template Directory (select 'Basic Diagram.VST' !!)"));
    if (chosen) {
        // The folder of the chosen file is stored, not the file itself.
        txtTemplateDir_->setText(QFileInfo(*chosen).absolutePath());
    }
}

void OptionsDialog::lookupBrowser() {
    const std::optional<QString> chosen =
        lookupExistingFile(QStringLiteral("Internet Browser Path (e.g. select 'netscape.exe' !!)"));
    if (chosen) {
        txtBrowser_->setText(*chosen);
    }
}

void OptionsDialog::chooseSwatchColor(int index) {
    CellButton* swatch = swatches_[index];
    // The current colour is kept in its stored form, so giving it back unchanged on cancel loses
    // nothing.
    const qint32 current = swatch->backColor();
    const std::optional<QColor> chosen =
        prompt_.chooseColor(QStringLiteral("Choose new color"), colorFromOle(current, palette()),
                            ColorDialogFlags::RgbInit);
    // A cancelled choice keeps the colour exactly, system colours included. Like everything
    // else here the colour is stored at OK only: Cancel leaves the settings as they were.
    swatch->setBackColor(chosen && chosen->isValid() ? oleFromColor(*chosen) : current);
}

void OptionsDialog::acceptOptions() {
    // A box still holding text that does not convert is put back as on leaving it.
    for (QLineEdit* box : {txtPGHeight_, txtPHeight_, txtPWidth_, txtFontSize_}) {
        // After this every box converts, so the value_or fallbacks below only take effect in case
        // a box still does not.
        leaveBox(box);
    }
    const QString vrn = QLatin1String(prefkey::kVrnSettings);
    preferences_.VisioTemplatePath = txtTemplateDir_->text();
    settings_.setText(vrn, QLatin1String(prefkey::kVisioTemplatePath),
                      preferences_.VisioTemplatePath);
    preferences_.Browser_Path = txtBrowser_->text();
    settings_.setText(QLatin1String(prefkey::kDirectories), QLatin1String(prefkey::kBrowserPath),
                      preferences_.Browser_Path);
    const qint16 fontSize = toInteger(txtFontSize_->text()).value_or(layout_.fontSize);
    // Goes to the active matrix window when there is one, otherwise to the preference, which is
    // set again just below either way.
    setPracticeFontSize(fontSize);
    // Windows opened from now on start with this font, as with the sizes below.
    preferences_.Practice_Font_Size = fontSize;
    preferences_.PracticeHeight = toSingle(txtPHeight_->text()).value_or(layout_.practiceHeight);
    preferences_.PracticeWidth = toSingle(txtPWidth_->text()).value_or(layout_.practiceWidth);
    preferences_.PracticeGroupHeight = toSingle(txtPGHeight_->text()).value_or(layout_.groupHeight);
    settings_.writeSingle(vrn, QLatin1String(prefkey::kPracticeGroupHeight),
                          preferences_.PracticeGroupHeight);
    settings_.writeSingle(vrn, QLatin1String(prefkey::kPracticeHeight),
                          preferences_.PracticeHeight);
    settings_.writeSingle(vrn, QLatin1String(prefkey::kPracticeWidth), preferences_.PracticeWidth);
    // practiceFontSize() reads the active matrix window when there is one, so the stored font size
    // is that window's.
    settings_.writeInteger(vrn, QLatin1String(prefkey::kDefPracticeFontSize), practiceFontSize());
    for (int i = 0; i < kPreferenceColorCount; ++i) {
        preferences_.color(i) = swatches_[i]->backColor();
        settings_.writeLong(QLatin1String(prefkey::kColors), colorKey(i), preferences_.color(i));
    }
    // The practice colour is always taken from Color_2 and stored under its own key as well.
    preferences_.PracticeColor = preferences_.Color_2;
    settings_.writeLong(vrn, QLatin1String(prefkey::kPracticeColor), preferences_.PracticeColor);
    // The run keeps its blank colour; the next start takes this one.
    settings_.writeLong(vrn, QLatin1String(prefkey::kBlankColor), preferences_.Color_4);
    // Written as false on every OK.
    settings_.writeBoolean(vrn, QLatin1String(prefkey::kShowNoSponsor), false);
    accept();
}

void OptionsDialog::moveTab(int step) {
    const int count = tabs_->count();
    // Adding `count` keeps the index from going negative: e.g. four tabs, index 0 and step -1 give
    // (0 - 1 + 4) % 4 = 3, the last tab.
    tabs_->setCurrentIndex((tabs_->currentIndex() + step + count) % count);
}

}  // namespace vrn
