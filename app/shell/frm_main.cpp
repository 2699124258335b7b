/*
 * Builds the MDI main window: the menu tree, toolbar, status bar and the area that holds matrix
 * windows. It also creates the command objects (view, file, editing, report, drawing), which
 * connect themselves to its menu items. Commands run through runCommand, which guards them with
 * the prompt, or through runDocumentCommand, which first commits pending edits in the active
 * matrix window. The first Show runs MDIForm_Load: it reads preferences, places the window, and
 * opens either the command-line file or a new matrix. Closing asks each matrix window in creation
 * order and stores the window rectangle in twips. The Alternatives, Exceptions and Window lists
 * are built at run time from copies of a template item at index 0.
 */
#include "app/shell/frm_main.h"

#include "app/common/command_guard.h"
#include "app/common/menu_item_text.h"
#include "app/common/preference_keys.h"
#include "app/matrixwin/frm_directions_details.h"
#include "app/matrixwin/frm_matrix.h"
#include "app/matrixwin/vrn_main.h"
#include "app/shell/command_line.h"
#include "app/shell/drawing_commands.h"
#include "app/shell/editing_commands.h"
#include "app/shell/emblem.h"
#include "app/shell/file_commands.h"
#include "app/shell/matrix_title_style.h"
#include "app/shell/program_title.h"
#include "app/shell/report_commands.h"
#include "app/shell/toolbar_icons.h"
#include "app/shell/view_commands.h"
#include "app/shell/window_arrangement.h"
#include "app/shell/window_names.h"
#include "model/vrn_matrix.h"
#include "model/vrn_matrix_interaction.h"
#include "model/vrn_practice.h"
#include "model/vrn_practice_group.h"
#include "model/vrn_state.h"
#include "platform/browser_launcher.h"
#include "platform/twips.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QScrollBar>
#include <QStatusBar>
#include <QToolBar>

#include <algorithm>
#include <array>
#include <stdexcept>
#include <utility>

namespace vrn {

namespace {

// One toolbar button. key is the button's text, object name and "Key" property, and also the icon
// lookup. twoState makes the button checkable, which routes its clicks to fontButton.
struct ToolbarButtonDesign {
    const char* key;
    const char* toolTip;
    const char* description;
    bool twoState;
    bool groupStart;  // a gap before it
};

// Array order is toolbar order. Bold, Italic and Underline are the only two-state buttons and have
// no menu command below. New is handled directly in tbToolBar_ButtonClick.
constexpr std::array<ToolbarButtonDesign, 15> kToolbar{{
    {"New", "New", nullptr, false, false},
    {"Open", "Open", nullptr, false, false},
    {"Save", "Save", nullptr, false, false},
    {"Print", "Print", nullptr, false, true},
    {"Generate", "Generate Visio Drawing", nullptr, false, false},
    {"Cut", "Cut", nullptr, false, true},
    {"Copy", "Copy", nullptr, false, false},
    {"Paste", "Paste", nullptr, false, false},
    {"Bold", "Bold", nullptr, true, true},
    {"Italic", "Italic", nullptr, true, false},
    {"Underline", "Underline", nullptr, true, false},
    {"ScaleUp", "increases display sizes", "Scale Up", false, true},
    {"ScaleDown", "Scale Down display sizes", "Scale Down", false, false},
    {"FontUp", "Font Size Up", nullptr, false, false},
    {"FontDown", "Font Size Down", nullptr, false, false},
}};

// Toolbar keys that run a menu command.
constexpr std::array<std::pair<const char*, const char*>, 11> kToolbarMenuCommands{{
    {"Open", "mnuFileOpen"},
    {"Save", "mnuFileSave"},
    {"Print", "mnuFilePrint"},
    {"Generate", "mnuFileGenerate"},
    {"Cut", "mnuEditCut"},
    {"Copy", "mnuEditCopy"},
    {"Paste", "mnuEditPaste"},
    {"ScaleUp", "mnuViewScaleUp"},
    {"ScaleDown", "mnuViewScaledown"},
    {"FontUp", "mnuViewFontUp"},
    {"FontDown", "mnuViewFontDown"},
}};

// Maps each ViewMark to the menu item whose check mark stores it; Checked and setChecked go
// through here.
const char* viewMarkItem(ViewMark mark) {
    switch (mark) {
        case ViewMark::mnuViewTitle:
            return "mnuViewTitle";
        case ViewMark::mnuViewAttribution:
            return "mnuViewAttribution";
        case ViewMark::mnuViewPracticeGroups:
            return "mnuViewPracticeGroups";
        case ViewMark::mnuViewImportance:
            return "mnuViewImportance";
        case ViewMark::mnuViewLegend:
            return "mnuViewLegend";
        case ViewMark::mnuViewColor:
            return "mnuViewColor";
        case ViewMark::mnuViewAlternatives:
            return "mnuViewAlternatives";
        case ViewMark::mnuViewExisting:
            return "mnuViewExisting";
        case ViewMark::mnuViewSortButtons:
            return "mnuViewSortButtons";
        case ViewMark::mnuViewWeightedSort:
            return "mnuViewWeightedSort";
    }
    return "";
}

// The menus that serve only as the matrix window's popup menus.
constexpr std::array kPopupMenus{"MnuPractice", "MnuPracticeGroup", "mnuImportance",
                                 "mnuInteraction"};
// Their Action menu twins, which only a selection enables.
constexpr std::array kSelectionItems{"mnuActionAddGroup", "mnuActionDeleteGroup",
                                     "mnuActionAddPractice", "mnuActionDeletePractice"};
// Opening one of these menus first ends any typing in the active window.
constexpr std::array kFocusMenus{"mnuFile", "mnuEdit",         "mnuView",    "mnuWindow",
                                 "mnuHelp", "mnuAlternatives", "MnuPractice"};

const QString kStandaloneMessage =
    QStringLiteral("This operation is Unsupported in the standalone version of the VRN software");
const QString kNoHelpMessage = QStringLiteral(
    "Unable to display Help Contents. There is no Help associated with this project.");

// The smallest main window that still shows its menus and a matrix window.
constexpr int kMinimumWindowPixels = 200;
// The share of the screen the main window takes on the first start.
constexpr double kFirstStartShare = 0.85;

}  // namespace

frmMain::frmMain(VrnMain& program, ShellServices services, QWidget* parent)
    : QMainWindow(parent), program_(program), services_(services), messages_(services.prompt) {
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(QLatin1String(kProgramTitle));
    setWindowIcon(programIcon());

    // The menu tree must exist first: the toolbar-independent setup below and every command object
    // look up items through menuItem.
    menuTree_ = std::make_unique<MenuTree>(*menuBar());
    mdiArea_ = new QMdiArea(this);
    mdiArea_->setObjectName(QStringLiteral("MDIClient"));
    mdiArea_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    mdiArea_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setCentralWidget(mdiArea_);
    titleStyle_ = std::make_unique<MatrixTitleStyle>();
    buildToolbar();
    buildStatusBar();

    refreshTimer_.setObjectName(QStringLiteral("RefreshTimer"));
    connect(&refreshTimer_, &QTimer::timeout, this, &frmMain::mnuViewRefresh_Click);
    connect(mdiArea_, &QMdiArea::subWindowActivated, this, &frmMain::onChildActivated);

    // Each list starts with its designer template item at index 0; run-time copies are appended
    // after it.
    mnuAlt_ = {menuItem(QStringLiteral("mnuAlt"), 0)};
    exceptions_ = {menuItem(QStringLiteral("Exceptions"), 0)};
    viewCommands_ = std::make_unique<ViewCommands>(*this, program_, services_);
    // A pointer to the file commands is kept because openFile, SaveMatrixAs, windowOfFile and
    // matrixFiles are forwarded to them.
    fileCommands_ = new FileCommands(*this, program_, services_);
    editingCommands_ = new EditingCommands(*this, program_, services_);
    new ReportCommands(*this, program_, services_);
    new DrawingCommands(*this, program_, services_);
    // The window's own menu connections come after the command objects are created.
    connectCommands();
    connectFocusCommands();
}

// The subwindows are deleted here explicitly, before the QMainWindow base destroys its children.
frmMain::~frmMain() {
    // Matrix windows go first: their documents call back into this window's menus.
    for (QMdiSubWindow* child : mdiArea_->subWindowList()) {
        delete child;
    }
}

void frmMain::buildToolbar() {
    tbToolBar_ = addToolBar(QStringLiteral("Toolbar"));
    tbToolBar_->setObjectName(QStringLiteral("tbToolBar"));
    tbToolBar_->setIconSize(QSize(24, 24));
    for (const ToolbarButtonDesign& design : kToolbar) {
        // groupStart adds a separator before the button, splitting the toolbar into groups.
        if (design.groupStart) {
            tbToolBar_->addSeparator();
        }
        const QString key = QLatin1String(design.key);
        QAction* button = tbToolBar_->addAction(toolbarIcon(key), key);
        button->setObjectName(key);
        // findToolbarButton and fontButton identify buttons by this property, not by their text.
        button->setProperty("Key", key);
        button->setToolTip(QLatin1String(design.toolTip));
        if (design.description != nullptr) {
            button->setStatusTip(QLatin1String(design.description));
        }
        button->setCheckable(design.twoState);
        // key is captured by value, so each button's lambda keeps its own copy.
        connect(button, &QAction::triggered, this, [this, key] { tbToolBar_ButtonClick(key); });
    }
}

void frmMain::buildStatusBar() {
    QStatusBar* bar = statusBar();
    bar->setObjectName(QStringLiteral("sbStatusBar"));
    statusPanel_ = new QLabel(QStringLiteral("Status"), bar);
    statusPanel_->setObjectName(QStringLiteral("Panel1"));
    // The status names practices as typed, never as markup.
    statusPanel_->setTextFormat(Qt::PlainText);
    // Stretch 1 lets the panel take the width the status bar has left.
    bar->addWidget(statusPanel_, 1);
}

// The same wrapping as FileCommands::on: each bound member runs guarded, after pending edits are
// committed.
void frmMain::onCommand(const char* item, void (frmMain::*command)()) {
    connect(menuItem(QLatin1String(item)), &QAction::triggered, this,
            [this, command] { runDocumentCommand([this, command] { (this->*command)(); }); });
}

void frmMain::connectCommands() {
    onCommand("mnuFileNew", &frmMain::mnuFileNew_Click);
    // New Window and File New share one handler.
    onCommand("mnuWindowNewWindow", &frmMain::mnuFileNew_Click);
    onCommand("mnuFileClose", &frmMain::mnuFileClose_Click);
    onCommand("mnuFileExit", &frmMain::mnuFileExit_Click);
    onCommand("mnuHelpContents", &frmMain::mnuHelpContents_Click);
    // Help Search shows the same no-help message as Help Contents.
    onCommand("mnuHelpSearch", &frmMain::mnuHelpContents_Click);
    onCommand("mnuHelpDirections", &frmMain::mnuHelpDirections_Click);
    onCommand("mnuHelpAbout", &frmMain::mnuHelpAbout_Click);

    connect(menuItem(QStringLiteral("mnuWindowCascade")), &QAction::triggered, this,
            [this] { cascade(*mdiArea_); });
    connect(menuItem(QStringLiteral("mnuWindowTileHorizontal")), &QAction::triggered, this,
            [this] { tileHorizontally(*mdiArea_); });
    connect(menuItem(QStringLiteral("mnuWindowTileVertical")), &QAction::triggered, this,
            [this] { tileVertically(*mdiArea_); });
    connect(menuItem(QStringLiteral("mnuWindowArrangeIcons")), &QAction::triggered, this,
            [this] { arrangeIcons(*mdiArea_); });
    // The window list is rebuilt each time the Window menu is about to open, so it always matches
    // the open windows.
    connect(menu(QStringLiteral("mnuWindow")), &QMenu::aboutToShow, this,
            &frmMain::rebuildWindowList);

    // Only the template items are connected here; their copies are connected when they are
    // created, with their own index.
    connect(mnuAlt_.front(), &QAction::triggered, this, [this] { mnuAlt_Click(0); });
    connect(exceptions_.front(), &QAction::triggered, this, [this] { Exceptions_Click(0); });
}

void frmMain::connectFocusCommands() {
    for (const char* name : kFocusMenus) {
        // Focus moves to the active window's vertical scroll bar, away from any editor.
        connect(menu(QLatin1String(name)), &QMenu::aboutToShow, this, [this] {
            if (frmMatrix* window = activeMatrixWindow()) {
                window->VScroll()->setFocus();
            }
        });
    }
}

void frmMain::runCommand(const std::function<void()>& command) {
    runGuarded(services_.prompt, command);
}

void frmMain::runDocumentCommand(const std::function<void()>& command) {
    // The lambda captures command by reference, so it must be run before runDocumentCommand
    // returns.
    runCommand([this, &command] {
        if (frmMatrix* window = activeMatrixWindow()) {
            // Committed before the command runs, so the command works on the text as typed.
            window->commitPendingEdits();
        }
        command();
    });
}

QAction* frmMain::menuItem(const QString& name, int index) const {
    return menuTree_->item(name, index);
}

QMenu* frmMain::menu(const QString& name) const {
    return menuTree_->menu(name);
}

// Unlike findToolbarButton, a missing key throws std::out_of_range instead of returning null.
QAction* frmMain::toolbarButton(const QString& key) const {
    QAction* button = findToolbarButton(key);
    if (button == nullptr) {
        throw std::out_of_range("no toolbar button " + key.toStdString());
    }
    return button;
}

QAction* frmMain::findToolbarButton(const QString& key) const {
    for (QAction* button : tbToolBar_->actions()) {
        if (button->property("Key").toString() == key) {
            return button;
        }
    }
    return nullptr;
}

QMdiSubWindow* frmMain::activeChild() const {
    return mdiArea_->currentSubWindow();
}

frmMatrix* frmMain::activeMatrixWindow() const {
    QMdiSubWindow* child = activeChild();
    // Null when no subwindow is active or when the active one does not hold a frmMatrix.
    return child != nullptr ? qobject_cast<frmMatrix*>(child->widget()) : nullptr;
}

ComponentContext frmMain::componentContext() {
    return ComponentContext{
        .MainForm = this, .VRN_Running_Standalone = program_.Standalone, .Messages = &messages_};
}

void frmMain::Show() {
    // Loading happens only on the first Show.
    if (!loaded_) {
        MDIForm_Load();
    }
    show();
    // Windows opened while loading were sized before the area had a size.
    for (QMdiSubWindow* child : mdiArea_->subWindowList()) {
        fitInside(*mdiArea_, *child);
    }
    raise();
    activateWindow();
}

void frmMain::MDIForm_Load() {
    // loaded_ is set first, so a later Show does not load again, and MDIForm_Activate stops
    // ignoring activations.
    loaded_ = true;
    program_.prefs = Preferences::load(services_.settings);
    placeWindow();
    program_.Init_Report_Options();

    const QString name = commandLineFileName(program_.Command_Line);
    // The command-line file is used only when one was given and its name is not empty; the flag is
    // then cleared so it is used only once.
    if (program_.Command_Line_Given && !name.isEmpty()) {
        openCommandLineFile(name);
    } else {
        New_Matrix_Window(true, nullptr, nullptr);
    }
    program_.Command_Line_Given = false;

    if (program_.Standalone) {
        menuItem(QStringLiteral("mnuFileGenerateHTML"))->setEnabled(false);
        menuItem(QStringLiteral("mnuMatchingEntity"))->setVisible(false);
    }
    // Popup-only menus are hidden from the menu bar but stay available to popupMenu.
    for (const char* popup : kPopupMenus) {
        menuItem(QLatin1String(popup))->setVisible(false);
    }
    for (const char* item : kSelectionItems) {
        menuItem(QLatin1String(item))->setEnabled(false);
    }
    program_.Visio_Debug = false;
}

void frmMain::placeWindow() {
    const double dpi = logicalDpiX();
    const Preferences& prefs = program_.prefs;
    const QString section = QLatin1String(prefkey::kVrnSettings);
    // Counts as sized only when both width and height are stored; otherwise this is treated as a
    // first start.
    const bool sized = services_.settings.text(section, QLatin1String(prefkey::kMainWidth)) &&
                       services_.settings.text(section, QLatin1String(prefkey::kMainHeight));
    QRect rect(twipsToPixels(prefs.MainLeft, dpi), twipsToPixels(prefs.MainTop, dpi),
               twipsToPixels(prefs.MainWidth, dpi), twipsToPixels(prefs.MainHeight, dpi));
    const Preferences defaults;
    const QRect fallback(
        twipsToPixels(defaults.MainLeft, dpi), twipsToPixels(defaults.MainTop, dpi),
        twipsToPixels(defaults.MainWidth, dpi), twipsToPixels(defaults.MainHeight, dpi));
    const QScreen* screen = QGuiApplication::primaryScreen();
    // A width or height below 200 pixels falls back to the whole default size, while the stored
    // position is kept.
    if (rect.width() < kMinimumWindowPixels || rect.height() < kMinimumWindowPixels) {
        rect.setSize(fallback.size());
    }
    if (!sized && screen != nullptr) {
        // The first start: a generous share of the screen, in its middle.
        const QRect available = screen->availableGeometry();
        const QSize generous(static_cast<int>(available.width() * kFirstStartShare),
                             static_cast<int>(available.height() * kFirstStartShare));
        // At least the default size, at most the available area, then centered on the primary
        // screen.
        rect.setSize(generous.expandedTo(fallback.size()).boundedTo(available.size()));
        rect.moveCenter(available.center());
    }
    // A rectangle stored on a screen that is gone would leave the window out of reach.
    if (screen != nullptr && !screen->availableVirtualGeometry().intersects(rect)) {
        // Moved to the primary screen's available top-left, plus the default offset.
        rect.moveTopLeft(screen->availableGeometry().topLeft() + fallback.topLeft());
    }
    setGeometry(rect);
    // Remembered so storeWindowRectangle can tell which sides the user has not moved.
    placedPixels_ = rect;
}

void frmMain::storeWindowRectangle() {
    const double dpi = logicalDpiX();
    const QRect rect = geometry();
    const Preferences& prefs = program_.prefs;
    // A side that has not moved keeps its stored twips: a round trip through whole pixels would
    // shift it a little at every start.
    const auto twips = [dpi](int pixels, int placed, float stored) {
        // Each side is checked on its own. Moving the window rewrites left and top, but keeps the
        // stored width and height exactly.
        return pixels == placed && twipsToPixels(stored, dpi) == placed
                   ? stored
                   : static_cast<float>(pixelsToTwips(pixels, dpi));
    };
    SettingsStore& settings = services_.settings;
    const QString section = QLatin1String(prefkey::kVrnSettings);
    settings.writeSingle(section, QLatin1String(prefkey::kMainLeft),
                         twips(rect.x(), placedPixels_.x(), prefs.MainLeft));
    settings.writeSingle(section, QLatin1String(prefkey::kMainTop),
                         twips(rect.y(), placedPixels_.y(), prefs.MainTop));
    settings.writeSingle(section, QLatin1String(prefkey::kMainWidth),
                         twips(rect.width(), placedPixels_.width(), prefs.MainWidth));
    settings.writeSingle(section, QLatin1String(prefkey::kMainHeight),
                         twips(rect.height(), placedPixels_.height(), prefs.MainHeight));
}

void frmMain::openCommandLineFile(const QString& name) {
    // Runs guarded, but without runDocumentCommand's commit, since this is called while loading.
    runCommand([this, &name] { fileCommands_->openFile(name); });
}

void frmMain::openMatrixFile(const QString& path) {
    // Unlike openCommandLineFile, this call is not wrapped in runCommand.
    fileCommands_->openFile(path);
}

bool frmMain::SaveMatrixAs() {
    return fileCommands_->SaveMatrixAs();
}

bool frmMain::fileOpenInOtherWindow(const QString& path, const QWidget& asking) const {
    // The asking widget is excluded, so a window never finds itself holding its own file.
    return fileCommands_->windowOfFile(path, &asking) != nullptr;
}

QStringList frmMain::matrixFiles() const {
    return fileCommands_->matrixFiles();
}

void frmMain::MDIForm_Activate() {
    // Activations before loading, or during closing, are ignored; during closing an empty area
    // would otherwise get a new document.
    if (!loaded_ || closing_) {
        return;
    }
    if (activeChild() == nullptr) {
        // A window may be left without the focus (a failed Open closed the active one): it takes
        // it back. Only an empty area gets a new document.
        if (QMdiSubWindow* remaining = lastOpenWindow()) {
            mdiArea_->setActiveSubWindow(remaining);
        } else {
            New_Matrix_Window(true, nullptr, nullptr);
        }
    } else if (frmMatrix* window = activeMatrixWindow()) {
        // Back from a dialog or another program: the window takes what was left for it.
        runCommand([window] { window->Form_GotFocus(); });
    }
    // The refresh timer, whose timeout redraws the active matrix window, is enabled at each
    // activation.
    refreshTimer_.setEnabled(true);
}

QMdiSubWindow* frmMain::lastOpenWindow() const {
    // ActivationHistoryOrder puts the most recently activated window last, so the backward scan
    // finds the most recent visible one.
    const QList<QMdiSubWindow*> windows = mdiArea_->subWindowList(QMdiArea::ActivationHistoryOrder);
    for (auto it = windows.rbegin(); it != windows.rend(); ++it) {
        if ((*it)->isVisible()) {
            return *it;
        }
    }
    return nullptr;
}

bool frmMain::event(QEvent* event) {
    if (event->type() == QEvent::WindowActivate) {
        // Handled before the base class sees the event; the event still goes on to QMainWindow.
        MDIForm_Activate();
    }
    return QMainWindow::event(event);
}

bool frmMain::everyWindowAgreesToClose() {
    std::vector<frmMatrix*> agreed;
    // Windows are asked in creation order, and the first refusal ends the round.
    for (QMdiSubWindow* child : mdiArea_->subWindowList(QMdiArea::CreationOrder)) {
        auto* window = qobject_cast<frmMatrix*>(child->widget());
        if (window == nullptr) {
            continue;
        }
        if (!window->agreeToClose()) {
            // The user stopped the exit here: nothing more is asked, and no window closes.
            for (frmMatrix* earlier : agreed) {
                // Windows that had already agreed withdraw, so none of them acts on an agreement
                // from an exit that did not happen.
                earlier->withdrawCloseAgreement();
            }
            return false;
        }
        agreed.push_back(window);
    }
    return true;
}

void frmMain::closeEvent(QCloseEvent* event) {
    // Set before any window closes, so MDIForm_Activate does not open a new document while the
    // area empties.
    closing_ = true;
    if (everyWindowAgreesToClose()) {
        mdiArea_->closeAllSubWindows();
    }
    // A window may still refuse in its own close handling, so the area is checked rather than the
    // agreement.
    if (!mdiArea_->subWindowList().isEmpty()) {
        // A matrix window stayed open: the program goes on.
        closing_ = false;
        event->ignore();
        return;
    }
    // The rectangle is stored only after loading and never when minimized.
    if (loaded_ && !isMinimized()) {
        storeWindowRectangle();
    }
    event->accept();
}

void frmMain::New_Matrix_Window(bool create, const std::shared_ptr<CatalogueEntity>& entity,
                                const std::shared_ptr<VRN_PracticeGroup>& startGroup) {
    // Only unchecks the Directions menu item.
    hide_directions();
    // windowCount_ only grows, so captions and generated names keep counting up even after windows
    // close.
    const int n = ++windowCount_;
    auto* window = new frmMatrix(program_, services_.prompt);
    window->LoadNewDoc = create;
    window->setEnt(entity);
    QString baseName;
    // Without a start group, the caption comes from documentCaption(n); with one, the group's name
    // is the base name and the caption is not set here.
    if (startGroup == nullptr) {
        window->setCaption(documentCaption(n));
        baseName = window->Caption();
    } else {
        baseName = QString::fromStdString(startGroup->Name());
        window->startup_PG = startGroup;
    }
    // Every new window gets a generated filename; hasFilePath is not set here, so Save still
    // treats the window as unsaved.
    window->filename = generatedFileName(baseName, n);
    program_.Current_Default_Color = 0xC0C0C0;

    QMdiSubWindow* child = mdiArea_->addSubWindow(window);
    // Closing a window frees it, so subWindowList holds only open windows.
    child->setAttribute(Qt::WA_DeleteOnClose);
    child->setStyle(titleStyle_.get());
    // Form_Load runs guarded, before the window is shown and fitted.
    runCommand([window] { window->Form_Load(); });
    child->show();
    fitInside(*mdiArea_, *child);
    mdiArea_->setActiveSubWindow(child);
}

void frmMain::fitActiveWindow() {
    if (QMdiSubWindow* child = activeChild()) {
        fitInside(*mdiArea_, *child);
    }
}

void frmMain::onChildActivated(QMdiSubWindow* child) {
    // QMdiArea reports null when no subwindow is active; that case is ignored.
    if (child == nullptr) {
        return;
    }
    // The status text is cleared only on a switch to a different window, not when the same window
    // is activated again.
    if (frontWindow_ != nullptr && child != frontWindow_) {
        // What the status bar said belongs to the window that was in front.
        SetStatusText(QString());
    }
    frontWindow_ = child;
    if (auto* window = qobject_cast<frmMatrix*>(child->widget())) {
        // Activation and focus handling run in this order, guarded together.
        runCommand([window] {
            window->Form_Activate();
            window->Form_GotFocus();
        });
    }
}

void frmMain::Open_In_Browser(const QString& text) {
    BrowserLauncher(services_.starter, services_.prompt)
        .openInBrowser(text, program_.prefs.Browser_Path);
}

void frmMain::popupMenu(const QString& name) {
    // Opens the named menu at the mouse position, so the popup-only menus can be shown.
    menu(name)->popup(QCursor::pos());
}

void frmMain::SetStatusText(const QString& text) {
    statusPanel_->setText(text);
}

QString frmMain::statusText() const {
    return statusPanel_->text();
}

void frmMain::hide_directions() {
    menuItem(QStringLiteral("mnuViewDirections"))->setChecked(false);
}

void frmMain::mnuViewRefresh_Click() {
    if (frmMatrix* window = activeMatrixWindow()) {
        try {
            // This is also the refresh timer's slot, so every exception is swallowed; otherwise it
            // would be reported at each tick.
            window->Redraw();
        } catch (...) {
            // A refresh that fails leaves the window as it was; the next one tries again.
        }
    }
}

void frmMain::mnuFileNew_Click() {
    // A maximized active window is restored first, so the new window is not created maximized.
    if (QMdiSubWindow* child = activeChild(); child != nullptr && child->isMaximized()) {
        child->showNormal();
    }
    // The new window is passed this window's ent as its entity.
    New_Matrix_Window(true, ent, nullptr);
    mnuViewRefresh_Click();
}

void frmMain::mnuFileClose_Click() {
    if (QMdiSubWindow* child = activeChild()) {
        child->close();
    }
}

void frmMain::mnuFileExit_Click() {
    close();
}

void frmMain::tbToolBar_ButtonClick(const QString& key) {
    // key is captured by reference, so the lambda must run before the click handler returns.
    runCommand([this, &key] {
        if (key == QLatin1String("New")) {
            // Toolbar New creates the window directly, without File New's restore and refresh.
            New_Matrix_Window(true, ent, nullptr);
            return;
        }
        // Buttons mapped to a menu item re-emit that item's triggered signal.
        for (const auto& [buttonKey, item] : kToolbarMenuCommands) {
            if (key == QLatin1String(buttonKey)) {
                // As the command's own handler: the item's state does not stop it.
                emit menuItem(QLatin1String(item))->triggered(false);
                return;
            }
        }
        // The remaining checkable buttons (Bold, Italic, Underline) change the current item's
        // font.
        if (QAction* button = findToolbarButton(key); button != nullptr && button->isCheckable()) {
            fontButton(*button);
        }
    });
}

void frmMain::fontButton(QAction& button) {
    // With no current item the button pops back up, and nothing changes.
    if (std::holds_alternative<std::monostate>(program_.Current_Item)) {
        button.setChecked(false);
        return;
    }
    const QString key = button.property("Key").toString();
    const bool pressed = button.isChecked();
    // Each non-monostate alternative of Current_Item must offer setFontbold, setFontItalic and
    // setFontUnderlined; a null item is skipped. Bold and Italic are matched by key, and the else
    // branch sets underline.
    std::visit(
        [&key, pressed](const auto& item) {
            if constexpr (!std::is_same_v<std::decay_t<decltype(item)>, std::monostate>) {
                if (item == nullptr) {
                    return;
                }
                if (key == QLatin1String("Bold")) {
                    item->setFontbold(pressed);
                } else if (key == QLatin1String("Italic")) {
                    item->setFontItalic(pressed);
                } else {
                    item->setFontUnderlined(pressed);
                }
            }
        },
        program_.Current_Item);
}

// Copies the template at array.front(): its text, object name, checkable state, check mark and
// visibility. The "Index" property holds the copy's position in the array. A null `before` appends
// the copy at the end of the menu.
QAction* frmMain::loadCopy(std::vector<QAction*>& array, QMenu& menu, QAction* before) {
    QAction* original = array.front();
    auto* copy = new QAction(original->text(), &menu);
    copy->setObjectName(original->objectName());
    copy->setProperty("Index", static_cast<int>(array.size()));
    copy->setCheckable(original->isCheckable());
    copy->setChecked(original->isChecked());
    copy->setVisible(original->isVisible());
    menu.insertAction(before, copy);
    array.push_back(copy);
    return copy;
}

void frmMain::unloadCopies(std::vector<QAction*>& array) {
    // The template at index 0 always stays.
    while (array.size() > 1) {
        delete array.back();
        array.pop_back();
    }
}

QAction* frmMain::loadAlternativeItem() {
    // New alternative items go just before the sep21 separator, so they stay above it.
    QAction* item = loadCopy(mnuAlt_, *menu(QStringLiteral("mnuAlternatives")),
                             menuItem(QStringLiteral("sep21")));
    // The index is the item's place in mnuAlt_, fixed at creation and passed to mnuAlt_Click.
    const int index = static_cast<int>(mnuAlt_.size()) - 1;
    connect(item, &QAction::triggered, this, [this, index] { mnuAlt_Click(index); });
    return item;
}

void frmMain::listAlternatives(std::vector<MenuItemText>& names, int checked) {
    // Items already there are kept: the list is redone while one of them is being chosen.
    const std::size_t wanted = std::max<std::size_t>(names.size(), 1);
    QMenu& alternatives = *menu(QStringLiteral("mnuAlternatives"));
    while (mnuAlt_.size() > wanted) {
        alternatives.removeAction(mnuAlt_.back());
        // deleteLater rather than delete, since the action being triggered may be among those
        // removed.
        mnuAlt_.back()->deleteLater();
        mnuAlt_.pop_back();
    }
    for (std::size_t i = 0; i < names.size(); ++i) {
        // Items are reused by position and the template is reused for names[0]. For example, 3
        // names over 5 items drops the last 2 and reuses the first 3.
        QAction* item = i < mnuAlt_.size() ? mnuAlt_[i] : loadAlternativeItem();
        showInMenuItem(*item, alternatives, names[i]);
        // The data holds a 1-based alternative number as text; mnuAlt_Click reads it back.
        item->setData(QString::number(i + 1));
        item->setChecked(false);
    }
    // checked is an index into mnuAlt_; a negative or too-large value leaves nothing checked.
    if (checked >= 0 && static_cast<std::size_t>(checked) < mnuAlt_.size()) {
        mnuAlt_[static_cast<std::size_t>(checked)]->setChecked(true);
    }
}

void frmMain::setup_Alternatives_Menu() {
    // Unlike listAlternatives, every copy is dropped and the template is not reused.
    unloadCopies(mnuAlt_);
    const std::shared_ptr<VRN_Matrix> document = program_.Current_Matrix;
    if (document == nullptr) {
        return;
    }
    QMenu& alternatives = *menu(QStringLiteral("mnuAlternatives"));
    // Alternative i lands at mnuAlt_[i]. For example, Alt_count 2 gives [template, alt1, alt2],
    // and Alt_i 2 checks alt2.
    for (int i = 1; i <= document->Alt_count; ++i) {
        QAction* item = loadAlternativeItem();
        showInMenuItem(*item, alternatives, QString::fromStdString(document->alternative(i)->Name));
        item->setData(QString::number(i));
    }
    if (document->Alt_i >= 0 && static_cast<std::size_t>(document->Alt_i) < mnuAlt_.size()) {
        mnuAlt_[static_cast<std::size_t>(document->Alt_i)]->setChecked(true);
    }
}

void frmMain::mnuAlt_Click(int index) {
    for (QAction* item : mnuAlt_) {
        item->setChecked(false);
    }
    // An out-of-range index unchecks everything and does nothing more.
    if (index < 0 || static_cast<std::size_t>(index) >= mnuAlt_.size()) {
        return;
    }
    QAction* chosen = mnuAlt_[static_cast<std::size_t>(index)];
    chosen->setChecked(true);
    bool numeric = false;
    const int tag = chosen->data().toString().toInt(&numeric);
    // Data that is not a number selects alternative 1; the number is narrowed to std::int16_t.
    const auto number = static_cast<std::int16_t>(numeric ? tag : 1);
    if (frmMatrix* window = activeMatrixWindow()) {
        runCommand([window, number] {
            // The window switches to that alternative and is redrawn.
            window->use_alternative(true, number);
            window->Redraw();
        });
    }
}

void frmMain::setup_interaction_Menu() {
    menuItem(QStringLiteral("mnuInteractionDetails"))->setVisible(false);
    // The template is made visible while copying, because loadCopy copies its visibility; it is
    // hidden again afterwards.
    exceptions_.front()->setVisible(true);
    unloadCopies(exceptions_);
    // Without a current interaction no exception items are made.
    const int count = program_.Current_Interaction != nullptr
                          ? program_.Current_Interaction->except_col().Count()
                          : 0;
    QMenu& popup = *menu(QStringLiteral("mnuInteraction"));
    for (int i = 1; i <= count; ++i) {
        QAction* item = loadCopy(exceptions_, popup, nullptr);
        // Each copy passes its 1-based exception number.
        connect(item, &QAction::triggered, this, [this, i] { Exceptions_Click(i); });
        services_.prompt.messageBox(kStandaloneMessage);
    }
    exceptions_.front()->setVisible(false);
}

void frmMain::Exceptions_Click(int) {
    // The wait cursor is on only while the message box is shown.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    services_.prompt.messageBox(kStandaloneMessage);
    QApplication::restoreOverrideCursor();
}

void frmMain::rebuildWindowList() {
    // Entries from the last rebuild, the separator included, are deleted first.
    for (QAction* entry : windowList_) {
        delete entry;
    }
    windowList_.clear();
    const QList<QMdiSubWindow*> children = mdiArea_->subWindowList();
    if (children.isEmpty()) {
        return;
    }
    QMenu& windows = *menu(QStringLiteral("mnuWindow"));
    // The separator is kept in windowList_, so the next rebuild removes it too.
    windowList_.push_back(windows.addSeparator());
    int number = 0;
    for (QMdiSubWindow* child : children) {
        const auto* window = qobject_cast<const frmMatrix*>(child->widget());
        const QString caption = window != nullptr ? window->Caption() : child->windowTitle();
        QAction* entry = windows.addAction(QString());
        // Windows differ in their file names or in the folders nearest to them: those stay.
        showPathInMenuItem(*entry, windows, caption, QStringLiteral("&%1 ").arg(++number));
        entry->setCheckable(true);
        // Only the active window's entry is checked.
        entry->setChecked(child == activeChild());
        connect(entry, &QAction::triggered, this,
                [this, child] { mdiArea_->setActiveSubWindow(child); });
        windowList_.push_back(entry);
    }
}

void frmMain::mnuHelpContents_Click() {
    services_.prompt.messageBox(kNoHelpMessage, {.icon = MsgBoxIcon::Information}, windowTitle());
}

void frmMain::mnuHelpDirections_Click() {
    // The directions are the active matrix's: without one there are none to show.
    if (activeMatrixWindow() == nullptr) {
        return;
    }
    Show_Directions_Dialog(program_, services_.prompt, QStringLiteral("Directions"),
                           program_.Directions_Object, this);
}

void frmMain::mnuHelpAbout_Click() {
    // About_Mode is set before the signal, so whatever handles aboutRequested sees it.
    program_.About_Mode = true;
    emit aboutRequested();
}

bool frmMain::Checked(ViewMark mark) const {
    // Reads the check mark of the menu item that viewMarkItem names.
    return menuItem(QLatin1String(viewMarkItem(mark)))->isChecked();
}

void frmMain::setChecked(ViewMark mark, bool checked) {
    menuItem(QLatin1String(viewMarkItem(mark)))->setChecked(checked);
}

bool frmMain::mnuFileSaveEnabled() const {
    return menuItem(QStringLiteral("mnuFileSave"))->isEnabled();
}

void frmMain::setMnuFileSaveEnabled(bool enabled) {
    // Enabling or disabling this item also switches FileCommands' extra Save key off or on,
    // through enabledChanged.
    menuItem(QStringLiteral("mnuFileSave"))->setEnabled(enabled);
}

}  // namespace vrn
