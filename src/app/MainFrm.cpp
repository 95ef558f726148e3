/*
 * Runs the main window of a program that gathers photos into a list, shows a preview of the one
 * selected, and collects the inputs for a renaming run: target and backup directories, a name
 * template, which time to use, and a start number. Each command is a QAction registered in
 * m_commands with an enable rule and a handler; the rules are evaluated whenever the event loop is
 * about to wait, and RunAction checks the rule again before running the handler through
 * RunGuarded. The list's rows live in m_fileList and reach the view through m_model, whose signals
 * drive the preview, the sort marks and the status bar summary. Settings are read once
 * construction ends and written on each close. A run is handed to RunController, which asks
 * TakeRunInputs for the current inputs and sends back a new start number text when it finishes.
 */
#include "app/MainFrm.h"

#include <algorithm>

#include <QAbstractEventDispatcher>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLocale>
#include <QMenuBar>
#include <QShortcut>
#include <QUrl>
#include <QVBoxLayout>

#include "app/AboutFrm.h"
#include "app/AddFilesDlg.h"
#include "app/AddProgress.h"
#include "app/AddSummaryBox.h"
#include "app/ChildObjects.h"
#include "app/ErrorBox.h"
#include "app/Icons.h"
#include "app/MetadataFrm.h"
#include "app/NamesPreviewFrm.h"
#include "app/OptionsFrm.h"
#include "app/RunController.h"
#include "app/SettingsStore.h"
#include "app/TemplateHelpFrm.h"
#include "app/TimeShiftFrm.h"
#include "app/WindowPlacement.h"
#include "base/Exception.h"
#include "datetime/TemplateFormatter.h"
#include "photolist/PathText.h"
#include "qtlocale/QtLocaleDateSettings.h"
#include "qtlocale/Translations.h"
#include "renamer/Defaults.h"
#include "renamer/TargetNames.h"
#include "shell/FilesDropTarget.h"

namespace kadrum {

namespace {

// QString::toStdString encodes as UTF-8 and fromStdString decodes UTF-8, so a path survives the
// round trip between the widgets and the std::string values the list, the masks and the run inputs
// use.
std::string Utf8(const QString& text) {
    return text.toStdString();
}

QString FromUtf8(const std::string& text) {
    return QString::fromStdString(text);
}

}  // namespace

// The order of the build steps matters: the actions come first because the layout puts UpAct,
// DownAct and HelpAct on tool strips, the menus need the list view made by the layout, and
// FormCreate needs the list's viewport and the edit boxes before it loads settings over their
// design values.
TMainFrm::TMainFrm(QWidget* parent) : QMainWindow(parent) {
    setObjectName(QStringLiteral("MainFrm"));
    setWindowTitle(tr("Кадрум"));
    setWindowIcon(ProgramIcon());
    BuildActions();
    BuildLayout();
    BuildMenus();
    FormCreate();

    // Enable rules follow the list and the edit boxes whenever the program becomes idle.
    connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, this,
            &TMainFrm::UpdateActions);
    // One pass now, because the first aboutToBlock arrives only once the event loop is running.
    UpdateActions();
}

TMainFrm::~TMainFrm() {
    // A run still going ends first. The widgets show the list through its model and call this
    // window's handlers, so they go next, before the list, the model and the handlers' state.
    m_runs.reset();
    // takeCentralWidget hands the splitter back to the caller, so the temporary unique_ptr deletes
    // it and all its children here, inside this destructor's body, rather than in the QMainWindow
    // base destructor, which runs only after this class's members are gone.
    std::unique_ptr<QWidget>(takeCentralWidget()).reset();
}

void TMainFrm::FormCreate() {
    // The pickers and the opener are held as callable members, so the add and browse handlers call
    // whatever is assigned to them here rather than the dialogs directly.
    m_fileMaskList = FileMaskList();
    PickFolder = [this](const QString& caption, const QString& directory) {
        // A start path that is not an existing directory, a file or a folder that has gone, gives
        // an empty start, and the dialog then picks its own.
        const QString start = QFileInfo(directory).isDir() ? directory : QString();
        return QFileDialog::getExistingDirectory(this, caption, start);
    };
    PickFiles = [this](const QString& directory) {
        TAddFilesDlg dialog(this, directory);
        // A cancelled dialog gives an empty list, which AddFilesActExecute takes as nothing
        // chosen.
        return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles() : QStringList();
    };
    OpenFile = [](const QString& path) { QDesktopServices::openUrl(QUrl::fromLocalFile(path)); };

    // A child of the list's viewport, whose events it watches.
    auto* const dropTarget = MakeChild<TFilesDropTarget>(m_filesLvw->viewport(), "C");
    dropTarget->SetOnDrop([this](IFilesDropTarget& target) { FilesDropped(target); });
    // The controller is given a callback rather than the inputs, so it reads the boxes as they are
    // when a run starts.
    m_runs = std::make_unique<RunController>(*this, [this] { return TakeRunInputs(); });
    // The text the controller sends when it finishes replaces the start number box, so the next
    // run continues from it.
    connect(m_runs.get(), &RunController::finished, m_startNumberEdt, &QLineEdit::setText);
    // Connected before LoadSettings, so that a stored time choice that checks the shot time button
    // reaches the model through the toggled signal.
    FollowShotTimeUse();
    LoadSettings();
    // A size stored on a larger screen, or the design size at a large scale, must still fit.
    KeepWithinScreen(*this);
}

void TMainFrm::FollowShotTimeUse() {
    // The list marks the rows without a shot time while shot times name the files.
    connect(m_shotTimeRbt, &QRadioButton::toggled, &m_model, &PhotoListModel::SetNamedByShotTime);
    // The connection reports only changes, so the model is told the current state once; with the
    // design state, file time checked, this passes false.
    m_model.SetNamedByShotTime(m_shotTimeRbt->isChecked());
}

void TMainFrm::FormClose() {
    SaveSettings();
}

namespace {

QString ColumnValueName(int column) {
    return QStringLiteral("FilesLvwColumn") + QString::number(column);
}

}  // namespace

void TMainFrm::LoadSettings() {
    SettingsStore store(SettingsStore::DefaultFilePath());
    // A settings file that cannot be opened is not an error: every value keeps its design value.
    if (!store.Open()) {
        return;
    }
    // Each value is applied as soon as it is read, so a failure keeps what came before it.
    bool positioned = false;
    try {
        if (const auto state = store.IntegerIfExists(QStringLiteral("WindowState"))) {
            // Minimised (1) is not applied, and neither is a value that names no state.
            setWindowState(*state == 2 ? Qt::WindowMaximized : Qt::WindowNoState);
        }
        if (const auto left = store.IntegerIfExists(QStringLiteral("Left"))) {
            // Each coordinate is moved on its own, keeping the other; a file with Left but no Top
            // moves the window sideways only.
            move(*left, y());
            positioned = true;
        }
        if (const auto top = store.IntegerIfExists(QStringLiteral("Top"))) {
            move(x(), *top);
            positioned = true;
        }
        if (const auto width = store.IntegerIfExists(QStringLiteral("Width"))) {
            // Likewise width and height are applied one at a time, so a missing value keeps the
            // design size in that direction.
            resize(*width, height());
        }
        if (const auto height = store.IntegerIfExists(QStringLiteral("Height"))) {
            resize(width(), *height);
        }
        if (positioned) {
            // A stored place on a monitor that has gone would leave the window out of reach.
            KeepTitleBarInView(*this);
        }
        if (const auto listWidth = store.IntegerIfExists(QStringLiteral("ListPnlWidth"))) {
            // The right side takes the rest: with a width of 621, a stored list width of 300 and a
            // handle of 5, the right side gets 316, never less than 0. The width is also kept for
            // RestoreListWidth, since the window's final width is not known until it is shown.
            m_splitter->setSizes(
                {*listWidth, std::max(0, width() - *listWidth - m_splitter->handleWidth())});
            m_listWidthToRestore = *listWidth;
        }
        for (int column = 0; column < m_model.columnCount(); ++column) {
            // A column without a stored width keeps the width BuildListPanel gave it.
            if (const auto columnWidth = store.IntegerIfExists(ColumnValueName(column))) {
                m_filesLvw->setColumnWidth(column, *columnWidth);
            }
        }
        if (const auto directory = store.StringIfExists(QStringLiteral("LastDirectory"))) {
            LastDirectory = Utf8(*directory);
        }
        const auto masks = store.StringIfExists(QStringLiteral("FileMasks"));
        // Unlike the other values, the masks are always set: a file without FileMasks gives the
        // default mask text, not the masks already in m_fileMaskList.
        m_fileMaskList.SetMaskText(masks ? Utf8(*masks) : std::string(defaultMasks));
        if (const auto target = store.StringIfExists(QStringLiteral("TargetDirectory"))) {
            m_targetDirectoryEdt->setText(*target);
        }
        if (const auto templateText = store.StringIfExists(QStringLiteral("Template"))) {
            m_templateEdt->setText(*templateText);
        }
        if (const auto useFileTime = store.BoolIfExists(QStringLiteral("UseFileTime"))) {
            (*useFileTime ? m_fileTimeRbt : m_shotTimeRbt)->setChecked(true);
        }
        // Missing in files written before the option existed: off, one number per file.
        if (const auto onePerShot = store.BoolIfExists(QStringLiteral("OneNumberPerShot"))) {
            m_oneNumberPerShotChk->setChecked(*onePerShot);
        }
        if (const auto backup = store.StringIfExists(QStringLiteral("BackupDirectory"))) {
            m_backupDirectoryEdt->setText(*backup);
        }
        // Missing in files written before the option existed: on.
        if (const auto verify = store.BoolIfExists(QStringLiteral("VerifyCopies"))) {
            m_verifyCopiesChk->setChecked(*verify);
        }
    } catch (const std::exception& error) {
        if (positioned) {
            // A failure can come after Left or Top were applied but before the check above, so the
            // title bar is brought back into view here as well.
            KeepTitleBarInView(*this);
        }
        // The first close writes every value, the ones not loaded with their design values.
        QString message = TranslateFailure(error);
        // An empty result means no copy of the file was kept, and the message then has no second
        // line.
        if (const QString copy = store.KeepCopy(); !copy.isEmpty()) {
            message += u'\n' + tr("Копия файла настроек сохранена в '%1'").arg(copy);
        }
        // The window is still being built when this runs from FormCreate, so the box is given no
        // parent.
        ShowErrorBox(nullptr, message);
    }
}

void TMainFrm::SaveSettings() {
    SettingsStore store(SettingsStore::DefaultFilePath());
    // When the file cannot be opened nothing is written and the close goes on.
    if (!store.Open()) {
        return;
    }
    const Qt::WindowStates state = windowState();
    // Minimised is written as 1 and maximised as 2, anything else as 0; LoadSettings turns only 2
    // into a maximised window and every other value into the normal state.
    store.WriteInteger(QStringLiteral("WindowState"), state.testFlag(Qt::WindowMinimized)   ? 1
                                                      : state.testFlag(Qt::WindowMaximized) ? 2
                                                                                            : 0);
    store.WriteInteger(QStringLiteral("Left"), x());
    store.WriteInteger(QStringLiteral("Top"), y());
    store.WriteInteger(QStringLiteral("Width"), width());
    store.WriteInteger(QStringLiteral("Height"), height());
    store.WriteInteger(QStringLiteral("ListPnlWidth"), m_listPnl->width());
    for (int column = 0; column < m_model.columnCount(); ++column) {
        store.WriteInteger(ColumnValueName(column), m_filesLvw->ChosenColumnWidth(column));
    }
    store.WriteString(QStringLiteral("LastDirectory"), FromUtf8(LastDirectory));
    // Every key is written on each save, so a file that lacked keys or failed to load is complete
    // again after the first close.
    store.WriteString(QStringLiteral("FileMasks"), FromUtf8(m_fileMaskList.GetMaskText()));
    store.WriteString(QStringLiteral("TargetDirectory"), m_targetDirectoryEdt->text());
    store.WriteString(QStringLiteral("Template"), m_templateEdt->text());
    store.WriteBool(QStringLiteral("UseFileTime"), m_fileTimeRbt->isChecked());
    store.WriteBool(QStringLiteral("OneNumberPerShot"), m_oneNumberPerShotChk->isChecked());
    store.WriteString(QStringLiteral("BackupDirectory"), m_backupDirectoryEdt->text());
    store.WriteBool(QStringLiteral("VerifyCopies"), m_verifyCopiesChk->isChecked());
    // Writes are collected by the store and only reach the disk here; an exception from any write
    // reaches closeEvent, which keeps the window open.
    store.Flush();
}

void TMainFrm::closeEvent(QCloseEvent* event) {
    // A save that fails keeps the window, its list and its inputs; closing again retries.
    try {
        FormClose();
    } catch (const std::exception& error) {
        event->ignore();
        ShowErrorBox(this, error);
        return;
    }
    // Tested directly rather than through TemplateHelpFrm(), which would build a help window just
    // to hide it.
    if (m_templateHelpFrm) {
        m_templateHelpFrm->hide();
    }
    QMainWindow::closeEvent(event);
}

TAboutFrm& TMainFrm::AboutFrm() {
    // Each dialog lives in its own member and is built by MadeOnFirstUse with this window, so a
    // dialog never opened costs nothing.
    return MadeOnFirstUse(m_aboutFrm, this);
}

TOptionsFrm& TMainFrm::OptionsFrm() {
    return MadeOnFirstUse(m_optionsFrm, this);
}

TTemplateHelpFrm& TMainFrm::TemplateHelpFrm() {
    return MadeOnFirstUse(m_templateHelpFrm, this);
}

TTimeShiftFrm& TMainFrm::TimeShiftFrm() {
    return MadeOnFirstUse(m_timeShiftFrm, this);
}

void TMainFrm::OptionsActExecute() {
    TOptionsFrm& options = OptionsFrm();
    // The box is filled from the current masks each time, so edits made in a cancelled dialog do
    // not show up the next time it opens.
    options.FileMasksEdt().setText(FromUtf8(m_fileMaskList.GetMaskText()));
    if (options.ShowModal()) {
        // Only an accepted dialog changes the masks; the new text is written to the settings on
        // the next close.
        m_fileMaskList.SetMaskText(Utf8(options.FileMasksEdt().text()));
    }
}

void TMainFrm::BuildLayout() {
    // The design size; KeepWithinScreen in FormCreate shrinks it where the screen is smaller.
    resize(621, 508);
    // The list on the left of a splitter, the preview above the run's inputs on the right, the
    // status bar below. The regions are made left to right and top to bottom, the order of the
    // focus chain that BuildTabOrder then adjusts.
    m_splitter = MakeChild<QSplitter>(this);
    BuildListPanel();
    m_rightSidePnl = MakeChild<QWidget>(m_splitter);
    BuildPreviewPanel();
    BuildInputsPanel();
    BuildSplitter();
    BuildStatusBar();
    BuildTabOrder();
    BuildAccessKeys();
    ConnectWidgets();
    BuildListKeys();
}

void TMainFrm::BuildListPanel() {
    m_listPnl = MakeChild<QWidget>(m_splitter);
    m_listToolBar = MakeChild<ToolStrip>(m_listPnl);
    m_filesLvw = MakeChild<FilesListView>(m_listPnl);

    m_listToolBar->setObjectName(QStringLiteral("ToolBar2"));
    m_listToolBar->SetIconSize(QSize(16, 16));
    m_listToolBar->AddButton(UpAct);
    m_listToolBar->AddButton(DownAct);
    m_filesLvw->setModel(&m_model);
    // The design widths, widened where the font would cut a usual name or time.
    const int columnWidths[] = {90, 115, 150, 115};
    const QString time = QStringLiteral("00.00.0000 00:00:00") + PhotoListModel::ShiftMarker();
    const QStringList widestTexts[] = {
        {QStringLiteral("IMG_0000.JPG"), QStringLiteral("DSC_0000.JPG")}, {time}, {}, {time}};
    for (int column = 0; column < PhotoListModel::ColumnCount; ++column) {
        int width = std::max(columnWidths[column], m_filesLvw->ColumnWidthFor(column, QString()));
        for (const QString& text : widestTexts[column]) {
            width = std::max(width, m_filesLvw->ColumnWidthFor(column, text));
        }
        m_filesLvw->setColumnWidth(column, width);
    }
    auto* const listLayout = MakeChild<QVBoxLayout>(m_listPnl);
    listLayout->setContentsMargins(0, 0, 0, 0);
    listLayout->setSpacing(0);
    listLayout->addWidget(m_listToolBar);
    listLayout->addWidget(m_filesLvw);
    m_listPnl->setObjectName(QStringLiteral("ListPnl"));
}

void TMainFrm::BuildPreviewPanel() {
    m_previewPnl = MakeChild<QWidget>(m_rightSidePnl);
    m_previewImg = MakeChild<PreviewBox>(m_previewPnl);

    m_previewPnl->setObjectName(QStringLiteral("Panel4"));
    auto* const previewLayout = MakeChild<QVBoxLayout>(m_previewPnl);
    previewLayout->setContentsMargins(2, 2, 2, 2);
    previewLayout->addWidget(m_previewImg);
}

void TMainFrm::BuildInputsPanel() {
    m_inputsPnl = MakeChild<QWidget>(m_rightSidePnl);
    m_targetDirectoryLbl = MakeChild<QLabel>(m_inputsPnl);
    m_targetDirectoryEdt = MakeChild<QLineEdit>(m_inputsPnl);
    m_browseButton = MakeChild<QPushButton>(m_inputsPnl);
    BuildBackupInputs();
    m_templateGbx = MakeChild<QGroupBox>(m_inputsPnl);
    BuildTemplateBox();
    m_startNumberLbl = MakeChild<QLabel>(m_inputsPnl);
    m_startNumberEdt = MakeChild<QLineEdit>(m_inputsPnl);
    m_resetStartButton = MakeChild<QPushButton>(m_inputsPnl);
    m_oneNumberPerShotChk = MakeChild<QCheckBox>(m_inputsPnl);
    m_goButton = MakeChild<QPushButton>(m_inputsPnl);

    m_targetDirectoryLbl->setText(tr("&Целевая директория"));
    m_targetDirectoryLbl->setObjectName(QStringLiteral("Label1"));
    m_targetDirectoryEdt->setObjectName(QStringLiteral("TargetDirectoryEdt"));
    m_browseButton->setObjectName(QStringLiteral("Button1"));
    m_browseButton->setText(QStringLiteral("..."));
    m_browseButton->setFixedWidth(
        m_browseButton->fontMetrics().horizontalAdvance(QStringLiteral("...")) + 18);

    m_startNumberLbl->setText(tr("&Нумерация с"));
    m_startNumberLbl->setObjectName(QStringLiteral("Label3"));
    m_startNumberEdt->setObjectName(QStringLiteral("StartNumberEdt"));
    m_startNumberEdt->setText(QStringLiteral("1"));
    m_startNumberEdt->setMaximumWidth(
        m_startNumberEdt->fontMetrics().horizontalAdvance(QStringLiteral("0000000")) + 12);
    m_resetStartButton->setObjectName(QStringLiteral("Button3"));
    m_oneNumberPerShotChk->setObjectName(QStringLiteral("OneNumberPerShotChk"));
    m_oneNumberPerShotChk->setText(tr("&Один номер для файлов одного снимка"));
    m_oneNumberPerShotChk->setToolTip(
        tr("IMG_0001.CR3, IMG_0001.JPG и IMG_0001.xmp из одной директории получат "
           "один номер"));
    m_goButton->setObjectName(QStringLiteral("Button2"));

    m_inputsPnl->setObjectName(QStringLiteral("Panel3"));
    auto* const inputs = MakeChild<QVBoxLayout>(m_inputsPnl);
    inputs->setContentsMargins(8, 8, 8, 8);
    inputs->addWidget(m_targetDirectoryLbl);
    auto* const directoryRow = AddChildLayout<QHBoxLayout>(*inputs);
    directoryRow->addWidget(m_targetDirectoryEdt);
    directoryRow->addWidget(m_browseButton);
    inputs->addWidget(m_backupDirectoryLbl);
    auto* const backupRow = AddChildLayout<QHBoxLayout>(*inputs);
    backupRow->addWidget(m_backupDirectoryEdt);
    backupRow->addWidget(m_backupBrowseButton);
    inputs->addWidget(m_verifyCopiesChk);
    inputs->addWidget(m_templateGbx);
    auto* const numberRow = AddChildLayout<QHBoxLayout>(*inputs);
    numberRow->addWidget(m_startNumberLbl);
    numberRow->addSpacing(4);
    numberRow->addWidget(m_startNumberEdt);
    numberRow->addSpacing(8);
    numberRow->addWidget(m_resetStartButton);
    numberRow->addStretch(1);
    inputs->addWidget(m_oneNumberPerShotChk);
    // The stretch pushes the row with the go button to the bottom of the panel whatever the
    // panel's height.
    inputs->addStretch(1);
    auto* const goRow = AddChildLayout<QHBoxLayout>(*inputs);
    goRow->addStretch(1);
    goRow->addWidget(m_goButton);
}

void TMainFrm::BuildBackupInputs() {
    m_backupDirectoryLbl = MakeChild<QLabel>(m_inputsPnl);
    m_backupDirectoryEdt = MakeChild<QLineEdit>(m_inputsPnl);
    m_backupBrowseButton = MakeChild<QPushButton>(m_inputsPnl);
    m_verifyCopiesChk = MakeChild<QCheckBox>(m_inputsPnl);

    m_backupDirectoryLbl->setText(tr("Резервная копия в"));
    m_backupDirectoryLbl->setObjectName(QStringLiteral("BackupDirectoryLbl"));
    m_backupDirectoryLbl->setBuddy(m_backupDirectoryEdt);
    m_backupDirectoryEdt->setObjectName(QStringLiteral("BackupDirectoryEdt"));
    m_backupDirectoryEdt->setToolTip(
        tr("Необязательно: вторая директория, куда каждый файл копируется под тем же именем"));
    m_backupBrowseButton->setObjectName(QStringLiteral("BackupBrowseButton"));
    m_backupBrowseButton->setText(QStringLiteral("..."));
    m_backupBrowseButton->setFixedWidth(
        m_backupBrowseButton->fontMetrics().horizontalAdvance(QStringLiteral("...")) + 18);
    m_verifyCopiesChk->setObjectName(QStringLiteral("VerifyCopiesChk"));
    m_verifyCopiesChk->setText(tr("Проверять копии"));
    m_verifyCopiesChk->setToolTip(
        tr("Каждая копия читается с диска и сравнивается с исходным файлом, прежде чем получит "
           "своё имя"));
    // Checked by design; a stored VerifyCopies value overrides it in LoadSettings.
    m_verifyCopiesChk->setChecked(true);
}

void TMainFrm::BuildTemplateBox() {
    m_templateEdt = MakeChild<QLineEdit>(m_templateGbx);
    m_templateToolBar = MakeChild<ToolStrip>(m_templateGbx);
    m_useTimeLbl = MakeChild<QLabel>(m_templateGbx);
    m_fileTimeRbt = MakeChild<QRadioButton>(m_templateGbx);
    m_shotTimeRbt = MakeChild<QRadioButton>(m_templateGbx);
    m_timeGroup = MakeChild<QButtonGroup>(m_templateGbx);

    m_templateGbx->setObjectName(QStringLiteral("GroupBox1"));
    m_templateGbx->setTitle(tr("&Шаблон"));
    m_templateEdt->setObjectName(QStringLiteral("TemplateEdt"));
    // The design template; a stored Template value replaces it in LoadSettings.
    m_templateEdt->setText(FromUtf8(std::string(defaultTemplate)));
    m_templateToolBar->setObjectName(QStringLiteral("ToolBar1"));
    m_templateToolBar->SetIconSize(QSize(16, 16));
    // The button is kept so that BuildTabOrder can put it in the focus chain.
    m_helpButton = m_templateToolBar->AddButton(HelpAct);
    m_useTimeLbl->setText(tr("Использовать время"));
    m_fileTimeRbt->setObjectName(QStringLiteral("FileTimeRbt"));
    m_fileTimeRbt->setText(tr("Фай&ла"));
    m_fileTimeRbt->setChecked(true);
    m_shotTimeRbt->setObjectName(QStringLiteral("ShotTimeRbt"));
    m_shotTimeRbt->setText(tr("Съе&мки"));
    // The group makes the two time buttons exclusive, so checking one unchecks the other and
    // SaveSettings needs to store only one flag.
    m_timeGroup->addButton(m_fileTimeRbt);
    m_timeGroup->addButton(m_shotTimeRbt);
    auto* const templateLayout = MakeChild<QGridLayout>(m_templateGbx);
    // The template row spans all four grid columns; column 3 takes the spare width, so the time
    // buttons stay on the left.
    auto* const templateRow = AddChildLayout<QHBoxLayout>(*templateLayout, 0, 0, 1, 4);
    // The tool strip's own stretch would otherwise take half the row from the template.
    templateRow->addWidget(m_templateEdt, 1);
    templateRow->addWidget(m_templateToolBar);
    templateLayout->addWidget(m_useTimeLbl, 1, 0);
    templateLayout->addWidget(m_fileTimeRbt, 1, 1);
    templateLayout->addWidget(m_shotTimeRbt, 1, 2);
    templateLayout->setColumnStretch(3, 1);
}

void TMainFrm::BuildSplitter() {
    m_rightSidePnl->setObjectName(QStringLiteral("Panel2"));
    auto* const rightSide = MakeChild<QVBoxLayout>(m_rightSidePnl);
    rightSide->setContentsMargins(0, 0, 0, 0);
    rightSide->addWidget(m_previewPnl, 1);
    rightSide->addWidget(m_inputsPnl, 0);

    m_splitter->setObjectName(QStringLiteral("Splitter1"));
    m_splitter->setChildrenCollapsible(false);
    m_splitter->setOpaqueResize(true);
    m_splitter->addWidget(m_listPnl);
    m_splitter->addWidget(m_rightSidePnl);
    // A wider window shows longer names; the inputs need no more than their own width.
    m_splitter->setStretchFactor(0, 1);
    m_splitter->setStretchFactor(1, 0);
    // At least the designed 297 pixels, more when the font needs it.
    m_rightSidePnl->setMinimumWidth(std::max(297, m_rightSidePnl->minimumSizeHint().width()));
    // A first guess of 313 pixels for the list; LoadSettings and RestoreListWidth replace it when
    // a width was stored.
    m_splitter->setSizes({313, m_rightSidePnl->minimumWidth()});
    setCentralWidget(m_splitter);
}

void TMainFrm::BuildStatusBar() {
    m_mainSbr = MakeChild<QStatusBar>(this);
    m_mainSbr->setObjectName(QStringLiteral("MainSbr"));
    setStatusBar(m_mainSbr);
    BuildListSummary();
}

void TMainFrm::BuildTabOrder() {
    // The template's help button is a stop of its own: without a mouse it is the way to the
    // help beside the template.
    m_helpButton->setFocusPolicy(Qt::TabFocus);
    QWidget* const chain[] = {m_filesLvw,           m_targetDirectoryEdt, m_browseButton,
                              m_backupDirectoryEdt, m_backupBrowseButton, m_verifyCopiesChk,
                              m_templateEdt,        m_fileTimeRbt,        m_shotTimeRbt,
                              m_helpButton,         m_goButton,           m_startNumberEdt,
                              m_resetStartButton,   m_oneNumberPerShotChk};
    // Each call links one widget to the next, so Tab walks the fourteen widgets in the order of
    // the array, with the go button before the start number and its reset button.
    for (std::size_t i = 0; i + 1 < std::size(chain); ++i) {
        setTabOrder(chain[i], chain[i + 1]);
    }
}

void TMainFrm::BuildAccessKeys() {
    // Alt with the marked letter of a label takes the keyboard to the label's field; the group
    // box's title to the first field inside it.
    m_targetDirectoryLbl->setBuddy(m_targetDirectoryEdt);
    m_startNumberLbl->setBuddy(m_startNumberEdt);
    // A group box would give the keyboard to its checked radio button; the template comes first.
    m_templateGbx->installEventFilter(this);
}

bool TMainFrm::eventFilter(QObject* watched, QEvent* event) {
    // The group box title's marked letter arrives as a Shortcut event on the group box; returning
    // true consumes it, so the group box's own handling never runs.
    if (watched == m_templateGbx && event->type() == QEvent::Shortcut) {
        m_templateEdt->setFocus(Qt::ShortcutFocusReason);
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

void TMainFrm::ConnectWidgets() {
    connect(m_browseButton, &QPushButton::clicked, this,
            [this] { RunGuarded(this, [this] { BrowseButtonClick(); }); });
    connect(m_backupBrowseButton, &QPushButton::clicked, this,
            [this] { RunGuarded(this, [this] { BackupBrowseButtonClick(); }); });
    // The buttons are not actions, so they go through RunAction, which checks GoAct's or
    // ResetStartAct's rule again at the moment of the click.
    connect(m_goButton, &QPushButton::clicked, this, [this] { RunAction(GoAct); });
    connect(m_resetStartButton, &QPushButton::clicked, this, [this] { RunAction(ResetStartAct); });
    // Any edit of the target directory resets the start number to 1; when the box already says 1
    // the reset's rule is false and RunAction does nothing.
    connect(m_targetDirectoryEdt, &QLineEdit::textChanged, this,
            [this] { TargetDirectoryEdtChange(); });
    connect(m_filesLvw->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        // MoveSelected sets the flag while it rearranges rows and reselects them, so the preview
        // is not reloaded for each step of the move.
        if (!m_selectItemDetached) {
            RunGuarded(this, [this] { FilesLvwSelectItem(); });
        }
    });
    // Rows taken out of the list leave its selection without a selection change.
    const auto afterRemoval = [this] {
        if (!m_selectItemDetached) {
            RunGuarded(this, [this] { FilesLvwSelectItem(); });
        }
    };
    connect(&m_model, &QAbstractItemModel::modelReset, this, afterRemoval);
    connect(&m_model, &QAbstractItemModel::rowsRemoved, this, afterRemoval);
    connect(m_filesLvw, &QAbstractItemView::doubleClicked, this, [this] { RunAction(OpenAct); });
    connect(m_filesLvw, &FilesListView::keyReleased, this, &TMainFrm::FilesLvwKeyUp);
    connect(m_filesLvw, &FilesListView::rowsDropped, this,
            [this](int position) { RunGuarded(this, [&] { MoveSelected(position); }); });
}

void TMainFrm::AddCommand(QAction& action, const QString& caption, std::function<bool()> isEnabled,
                          std::function<void()> execute) {
    action.setText(caption);
    addAction(&action);
    // The action is stored by address, which stays valid because the actions are members of this
    // window and live as long as m_commands. Added to the window, its shortcut works wherever the
    // keyboard is in the window.
    m_commands.push_back({&action, std::move(isEnabled), std::move(execute)});
    connect(&action, &QAction::triggered, this, [this, &action] { RunAction(action); });
}

void TMainFrm::BuildActions() {
    // An empty function is the rule for commands that are always on: UpdateActions skips it and
    // RunAction treats it as enabled.
    const auto always = std::function<bool()>();
    const auto anySelected = [this] { return m_filesLvw->selectionModel()->hasSelection(); };
    AddCommand(AddFilesAct, tr("&Добавить файлы..."), always, [this] { AddFilesActExecute(); });
    AddFilesAct.setShortcut(Qt::Key_Insert);
    AddCommand(AddDirectoryAct, tr("Добавить д&иректорию..."), always,
               [this] { AddDirectoryActExecute(); });
    AddCommand(DeleteAct, tr("&Удалить файл"), anySelected,
               [this] { m_model.DeleteRows(SelectedRows()); });
    AddCommand(
        ClearAct, tr("&Очистить список"), [this] { return m_fileList.Count() > 0; },
        [this] { m_model.Clear(); });
    AddCommand(OptionsAct, tr("&Настройки..."), always, [this] { OptionsActExecute(); });
    AddCommand(ExitAct, tr("&Выход"), always, [this] { close(); });
    ExitAct.setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    AddCommand(NameSortAct, tr("по &Названию"), always,
               [this] { m_model.SortList(SortKind::ByName); });
    AddCommand(FileTimeSortAct, tr("по времени &Файла"), always,
               [this] { m_model.SortList(SortKind::ByFileTime); });
    AddCommand(ShotTimeSortAct, tr("по времени &Съемки"), always,
               [this] { m_model.SortList(SortKind::ByShotTime); });
    AddCommand(HelpAct, tr("&Формат Шаблона..."), always,
               [this] { TemplateHelpFrm().ShowInFront(); });
    HelpAct.setToolTip(tr("Справка по формату шаблона"));
    HelpAct.setIcon(HelpIcon());
    AddCommand(AboutAct, tr("&О программе..."), always, [this] { AboutFrm().ShowModal(); });
    AddCommand(
        UpAct, tr("Вверх"),
        [this] {
            // Up is on only when something is selected and row 0 is not; with rows 0 and 3
            // selected it is off, since the block cannot rise.
            return m_filesLvw->selectionModel()->hasSelection() &&
                   !m_filesLvw->selectionModel()->isRowSelected(0, {});
        },
        [this] { UpActExecute(); });
    UpAct.setToolTip(tr("Передвинуть вверх"));
    UpAct.setIcon(UpIcon());
    AddCommand(
        DownAct, tr("Вниз"),
        [this] {
            return m_filesLvw->selectionModel()->hasSelection() &&
                   !m_filesLvw->selectionModel()->isRowSelected(m_fileList.Count() - 1, {});
        },
        [this] { DownActExecute(); });
    DownAct.setToolTip(tr("Передвинуть вниз"));
    DownAct.setIcon(DownIcon());
    AddCommand(
        OpenAct, tr("Открыть"),
        [this] { return m_filesLvw->selectionModel()->selectedRows().size() == 1; },
        [this] { OpenActExecute(); });
    AddCommand(
        GoAct, tr("&Выполнить"), [this] { return m_fileList.Count() > 0 && TargetGiven(); },
        [this] { GoActExecute(); });
    AddCommand(
        ResetStartAct, tr("С&брос"),
        [this] { return m_startNumberEdt->text() != QLatin1String("1"); },
        [this] { m_startNumberEdt->setText(QStringLiteral("1")); });
    AddCommand(
        NamesPreviewAct, tr("&Предпросмотр имён..."),
        [this] { return m_fileList.Count() > 0 && TargetGiven(); },
        [this] { NamesPreviewActExecute(); });
    AddCommand(
        MetadataAct, tr("&Метаданные..."),
        [this] { return m_filesLvw->selectionModel()->selectedRows().size() == 1; },
        [this] { MetadataActExecute(); });
    MetadataAct.setShortcut(QKeySequence(Qt::CTRL | Qt::Key_I));
    AddCommand(TimeShiftAct, tr("&Сдвиг времени..."), anySelected,
               [this] { TimeShiftActExecute(); });
    AddCommand(SelectCameraAct, tr("Выделить снимки этой &камеры"), anySelected,
               [this] { SelectCameraActExecute(); });
    const QList<std::pair<QAction*, const char*>> names = {
        {&AddFilesAct, "AddFilesAct"},
        {&AddDirectoryAct, "AddDirectoryAct"},
        {&DeleteAct, "DeleteAct"},
        {&ClearAct, "ClearAct"},
        {&OptionsAct, "OptionsAct"},
        {&ExitAct, "ExitAct"},
        {&NameSortAct, "NameSortAct"},
        {&FileTimeSortAct, "FileTimeSortAct"},
        {&ShotTimeSortAct, "ShotTimeSortAct"},
        {&HelpAct, "HelpAct"},
        {&AboutAct, "AboutAct"},
        {&UpAct, "UpAct"},
        {&DownAct, "DownAct"},
        {&OpenAct, "OpenAct"},
        {&GoAct, "GoAct"},
        {&ResetStartAct, "ResetStartAct"},
        {&NamesPreviewAct, "NamesPreviewAct"},
        {&MetadataAct, "MetadataAct"},
        {&TimeShiftAct, "TimeShiftAct"},
        {&SelectCameraAct, "SelectCameraAct"},
    };
    for (const auto& [action, name] : names) {
        action->setObjectName(QLatin1String(name));
    }
    // Needs the three sort actions, so it comes after they are registered.
    BuildSortMarks();
}

void TMainFrm::BuildMenus() {
    m_fileMenu = MakeChild<QMenu>(tr("&Файл"), this);
    // The same action objects appear in the menu and in the list's right-click menu, so one enable
    // rule greys both.
    m_fileMenu->addActions({&AddFilesAct, &AddDirectoryAct, &DeleteAct, &ClearAct});
    m_fileMenu->addActions({&NamesPreviewAct, &MetadataAct});
    // With this policy the list's right-click menu shows the actions added to the list: the
    // metadata, time shift and camera commands.
    m_filesLvw->setContextMenuPolicy(Qt::ActionsContextMenu);
    m_filesLvw->addAction(&MetadataAct);
    m_fileMenu->addActions({&TimeShiftAct, &SelectCameraAct});
    m_filesLvw->addActions({&TimeShiftAct, &SelectCameraAct});
    m_fileMenu->addSeparator();
    m_fileMenu->addAction(&OptionsAct);
    m_fileMenu->addSeparator();
    m_fileMenu->addAction(&ExitAct);
    // The file menu tells why a greyed command is greyed.
    m_fileMenu->setToolTipsVisible(true);
    m_sortMenu = MakeChild<QMenu>(tr("&Сортировка"), this);
    m_sortMenu->addActions({&NameSortAct, &FileTimeSortAct, &ShotTimeSortAct});
    m_helpMenu = MakeChild<QMenu>(tr("С&правка"), this);
    m_helpMenu->addActions({&HelpAct, &AboutAct});
    menuBar()->addMenu(m_fileMenu);
    menuBar()->addMenu(m_sortMenu);
    menuBar()->addMenu(m_helpMenu);
    // F10 takes the keyboard to the menu bar, as on other desktops.
    auto* const menuKey = MakeChild<QShortcut>(QKeySequence(Qt::Key_F10), this);
    // The first menu, the file menu, is made the active action, which opens the menu bar to
    // keyboard use.
    connect(menuKey, &QShortcut::activated, this,
            [this] { menuBar()->setActiveAction(menuBar()->actions().front()); });
    // The buttons copy the actions' captions, marked letters included, so both name a command the
    // same way.
    m_goButton->setText(GoAct.text());
    m_resetStartButton->setText(ResetStartAct.text());
}

void TMainFrm::UpdateActions() {
    for (const Command& command : m_commands) {
        if (command.isEnabled) {
            // Runs each time the event loop is about to wait, so every rule is evaluated that
            // often and must stay cheap.
            command.action->setEnabled(command.isEnabled());
        }
    }
    // The buttons follow their actions, so this comes after the loop has updated GoAct and
    // ResetStartAct.
    m_goButton->setEnabled(GoAct.isEnabled());
    m_resetStartButton->setEnabled(ResetStartAct.isEnabled());
    UpdateDisabledReasons();
}

void TMainFrm::RunAction(QAction& action) {
    const auto command = std::find_if(m_commands.begin(), m_commands.end(),
                                      [&](const Command& c) { return c.action == &action; });
    if (command == m_commands.end()) {
        return;
    }
    // The rule is checked again at run time, since the list or the boxes may have changed since
    // the last idle update, for example a Delete key handled before UpdateActions ran. The
    // action's state is brought up to date as well.
    const bool enabled = !command->isEnabled || command->isEnabled();
    action.setEnabled(enabled);
    if (enabled) {
        RunGuarded(this, command->execute);
    }
}

std::vector<int> TMainFrm::SelectedRows() const {
    std::vector<int> rows;
    // selectedRows gives one index per fully selected row, in the order the rows were selected;
    // the sort makes the result ascending, which MoveSelected, SelectRows and the Up and Down
    // rules rely on.
    const QModelIndexList selected = m_filesLvw->selectionModel()->selectedRows();
    rows.reserve(size_t(selected.size()));
    for (const QModelIndex& index : selected) {
        rows.push_back(index.row());
    }
    std::sort(rows.begin(), rows.end());
    return rows;
}

void TMainFrm::SelectRows(const std::vector<int>& rows) {
    QItemSelection selection;
    // Consecutive rows are joined into one range across all columns: rows 2, 3, 4 and 7 give the
    // ranges 2 to 4 and 7 to 7. The rows are expected in ascending order.
    for (size_t i = 0; i < rows.size();) {
        size_t end = i + 1;
        while (end < rows.size() && rows[end] == rows[end - 1] + 1) {
            ++end;
        }
        selection.select(m_model.index(rows[i], 0),
                         m_model.index(rows[end - 1], PhotoListModel::ColumnCount - 1));
        i = end;
    }
    // ClearAndSelect replaces the old selection rather than adding to it.
    m_filesLvw->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
}

void TMainFrm::AddPhotos(const AddRequest& request) {
    CollectedBatch batch = CollectWithProgress(this, request);
    // A cancelled collection adds nothing and shows no summary.
    if (batch.Cancelled()) {
        return;
    }
    AddSummary summary{
        .added = 0, .skipped = std::move(batch.skipped), .unreadable = std::move(batch.unreadable)};
    const int rowsBefore = m_fileList.Count();
    HandOverBatch(m_fileList, std::move(batch), [this] { m_model.EndBatch(); });
    // The number added is the difference in row count, so a batch that added fewer files than it
    // collected is reported as it ended up.
    summary.added = m_fileList.Count() - rowsBefore;
    // Told once the rows are in, so that the list behind the box shows what was added.
    if (ShowAddSummaryBox(this, summary)) {
        // The skipped files go through AddPhotos again as files of their own, which may show a
        // second summary box for them.
        AddSkippedFiles(std::move(summary.skipped));
    }
}

void TMainFrm::AddSkippedFiles(std::vector<std::string> skipped) {
    // The files themselves, as if the masks had taken them: the masks stay as they are.
    AddPhotos(AddRequest::Files(std::move(skipped)));
}

void TMainFrm::AddFilesActExecute() {
    const QStringList chosen = PickFiles(FromUtf8(LastDirectory));
    if (chosen.isEmpty()) {
        return;
    }
    std::vector<std::string> files;
    for (const QString& file : chosen) {
        files.push_back(Utf8(file));
    }
    // Taken before the list is moved into the request; LastDirectory changes only once the add has
    // returned, so an add that throws leaves it as it was.
    const std::string firstDirectory = DirectoryPrefix(files.front());
    AddPhotos(AddRequest::Files(std::move(files)));
    LastDirectory = firstDirectory;
}

void TMainFrm::AddDirectoryActExecute() {
    const QString chosen = PickFolder(tr("Выберите директорию"), FromUtf8(LastDirectory));
    if (chosen.isEmpty()) {
        return;
    }
    // Here LastDirectory changes before the add, so the chosen folder is kept even when the add is
    // cancelled or fails.
    LastDirectory = Utf8(chosen);
    AddPhotos(AddRequest::Directory(LastDirectory, m_fileMaskList));
}

void TMainFrm::FilesDropped(IFilesDropTarget& dropTarget) {
    // Drops are ignored while a run is going and when they carry no files.
    if (m_runs->Running() || dropTarget.Files().empty()) {
        return;
    }
    // Added once the drop has returned, so that the file manager does not wait on the add.
    AddRequest request = AddRequest::Dropped(dropTarget.Files(), m_fileMaskList);
    QMetaObject::invokeMethod(
        this,
        [this, request = std::move(request)] { RunGuarded(this, [&] { AddPhotos(request); }); },
        Qt::QueuedConnection);
}

void TMainFrm::MoveSelected(int position) {
    const std::vector<int> selected = SelectedRows();
    if (selected.empty()) {
        return;
    }
    m_selectItemDetached = true;
    try {
        // The model returns the rows where the moved block now lies; these are selected again and
        // the first is scrolled into view.
        const std::vector<int> block = m_model.MoveSelected(position, selected);
        SelectRows(block);
        m_filesLvw->scrollTo(m_model.index(block.front(), 0));
    } catch (...) {
        // The flag is cleared on both paths, so a failed move does not leave the preview detached
        // from the selection.
        m_selectItemDetached = false;
        throw;
    }
    m_selectItemDetached = false;
}

void TMainFrm::UpActExecute() {
    const std::vector<int> selected = SelectedRows();
    if (selected.empty() || selected.front() == 0) {
        // Throws rather than returning, so that a call with the rule false is reported as an
        // error.
        throw Exception(MessageCode::RowIndexInvalid);
    }
    // The position is an insertion point in the current numbering: with rows 3 and 5 selected, the
    // block goes in before row 2.
    MoveSelected(selected.front() - 1);
}

void TMainFrm::DownActExecute() {
    const std::vector<int> selected = SelectedRows();
    if (selected.empty() || selected.back() == m_fileList.Count() - 1) {
        throw Exception(MessageCode::RowIndexInvalid);
    }
    // With rows 3 and 5 selected, the position is 7, before row 7, so the block lands just after
    // row 6, one step below the last selected row.
    MoveSelected(selected.back() + 2);
}

void TMainFrm::OpenActExecute() {
    const std::vector<int> selected = SelectedRows();
    if (!selected.empty()) {
        // The rule allows only one selected row, so the first is the one.
        OpenFile(FromUtf8(m_fileList.RecordOf(selected.front()).FileName));
    }
}

void TMainFrm::GoActExecute() {
    m_runs->GoActExecute();
}

RunInputs TMainFrm::TakeRunInputs() const {
    // Every text box is read as it stands when the controller asks and converted to UTF-8.
    return MakeRunInputs(m_fileList, {.templateText = Utf8(m_templateEdt->text()),
                                      .useShotTime = m_shotTimeRbt->isChecked(),
                                      .startNumberText = Utf8(m_startNumberEdt->text()),
                                      .targetDirectoryText = Utf8(m_targetDirectoryEdt->text()),
                                      // A window has no working directory a user would know of.
                                      .baseDirectory = Utf8(QDir::homePath()),
                                      .homeDirectory = Utf8(QDir::homePath()),
                                      .onePerShot = m_oneNumberPerShotChk->isChecked(),
                                      .backupDirectoryText = Utf8(m_backupDirectoryEdt->text()),
                                      .verifyCopies = m_verifyCopiesChk->isChecked()});
}

void TMainFrm::BrowseButtonClick() {
    const QString chosen = PickFolder(tr("Выберите директорию"), m_targetDirectoryEdt->text());
    if (!chosen.isEmpty()) {
        m_targetDirectoryEdt->setText(chosen);
    }
}

void TMainFrm::BackupBrowseButtonClick() {
    const QString chosen =
        PickFolder(tr("Выберите директорию резервной копии"), m_backupDirectoryEdt->text());
    if (!chosen.isEmpty()) {
        m_backupDirectoryEdt->setText(chosen);
    }
}

void TMainFrm::TargetDirectoryEdtChange() {
    RunAction(ResetStartAct);
}

void TMainFrm::FilesLvwKeyUp(int key, Qt::KeyboardModifiers modifiers) {
    // Handled when the key is released; Return and Enter open the selected file, Delete removes
    // the selected rows, Ctrl+A selects every row.
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        RunAction(OpenAct);
    } else if (key == Qt::Key_Delete) {
        RunAction(DeleteAct);
    } else if (key == Qt::Key_A && modifiers.testFlag(Qt::ControlModifier)) {
        m_filesLvw->selectAll();
    }
}

void TMainFrm::FilesLvwSelectItem() {
    // Only a single selected row has a preview; none or several clear it.
    if (m_filesLvw->selectionModel()->selectedRows().size() != 1) {
        ClearPreview();
        return;
    }
    ShowPreview();
}

void TMainFrm::ShowPreview() {
    const QString fileName = FromUtf8(m_fileList.RecordOf(SelectedRows().front()).FileName);
    // A selection change that keeps the same single file, such as moving it up or down, does not
    // load the picture again.
    if (fileName == m_previewFileName) {
        return;
    }
    // A file without a picture, or gone since it was added, is told in the preview area itself:
    // a box at every selection would stop the walk through the list.
    const QSize box = m_previewImg->size() * m_previewImg->devicePixelRatioF();
    m_previewImg->SetContent(LoadPreviewContent(fileName, box));
    m_previewFileName = fileName;
}

void TMainFrm::ClearPreview() {
    m_previewImg->ClearImage();
    // The name is cleared too, so selecting the same file again loads its picture once more.
    m_previewFileName.clear();
}

void TMainFrm::NamesPreviewActExecute() {
    TNamesPreviewFrm& preview = MadeOnFirstUse(m_namesPreviewFrm, *this);
    // Refreshed on each call, so the window shows names for the list and inputs as they are now.
    preview.Refresh();
    preview.show();
    preview.raise();
    preview.activateWindow();
}

void TMainFrm::MetadataActExecute() {
    if (!m_metadataFrm) {
        m_metadataFrm = std::make_unique<TMetadataFrm>(this);
        // While it is open the window shows the one selected photo.
        connect(m_filesLvw->selectionModel(), &QItemSelectionModel::selectionChanged,
                m_metadataFrm.get(), [this] {
                    const std::vector<int> selected = SelectedRows();
                    if (m_metadataFrm->isVisible() && selected.size() == 1) {
                        m_metadataFrm->ShowFile(
                            FromUtf8(m_fileList.RecordOf(selected.front()).FileName));
                    }
                });
    }
    const std::vector<int> selected = SelectedRows();
    if (selected.size() != 1) {
        return;
    }
    m_metadataFrm->ShowFile(FromUtf8(m_fileList.RecordOf(selected.front()).FileName));
    m_metadataFrm->show();
    m_metadataFrm->raise();
    m_metadataFrm->activateWindow();
}

void TMainFrm::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LocaleChange) {
        // Reloaded before the base handling, so the date settings follow the new locale.
        ReloadSystemLocaleDateSettings();
    }
    QMainWindow::changeEvent(event);
}

void TMainFrm::TimeShiftActExecute() {
    const std::vector<int> rows = SelectedRows();
    std::vector<const TFileInfo*> photos;
    photos.reserve(rows.size());
    for (const int row : rows) {
        photos.push_back(&m_fileList.RecordOf(row));
    }
    if (photos.empty()) {
        return;
    }
    // The suggestion is the offset last applied to the first selected photo's camera, or, for a
    // camera not shifted yet, that photo's own offset.
    const auto remembered = m_cameraOffsets.find(photos.front()->Camera);
    const TDateTime suggested =
        remembered != m_cameraOffsets.end() ? remembered->second : photos.front()->TimeOffset;
    TTimeShiftFrm& timeShift = TimeShiftFrm();
    timeShift.Prepare(photos, suggested);
    if (timeShift.exec() != QDialog::Accepted) {
        return;
    }
    const TDateTime offset = timeShift.Offset();
    // The chosen offset is remembered for every camera among the selected photos, so the next
    // shift for any of them suggests it.
    for (const TFileInfo* photo : photos) {
        m_cameraOffsets[photo->Camera] = offset;
    }
    m_model.SetTimeOffset(rows, offset);
}

void TMainFrm::SelectCameraActExecute() {
    const std::vector<int> selected = SelectedRows();
    if (!selected.empty()) {
        // The rows of the first selected photo's camera replace the whole selection.
        SelectRows(m_fileList.RowsOfCamera(m_fileList.RecordOf(selected.front()).Camera));
    }
}

// The list's stored width ---------------------------------------------------------------------

void TMainFrm::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // Runs after the base handling, when the window has been laid out and the splitter's width is
    // final.
    RestoreListWidth();
}

void TMainFrm::RestoreListWidth() {
    // The splitter knows its own width only once the window is laid out; until then the list,
    // which takes the spare width, would take the difference from the guess as well.
    if (m_listWidthToRestore > 0) {
        m_splitter->setSizes(
            {m_listWidthToRestore,
             std::max(0, m_splitter->width() - m_listWidthToRestore - m_splitter->handleWidth())});
        // Reset to 0 so that later shows, after a minimise for example, keep the width the user
        // set; a stored width of 0 or less is never restored.
        m_listWidthToRestore = 0;
    }
}

// The keyboard in the list --------------------------------------------------------------------

void TMainFrm::BuildListKeys() {
    // Ctrl+Up and Ctrl+Down move the selected rows while the list has the keyboard; elsewhere
    // they are left to the field that has it.
    UpAct.setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Up));
    DownAct.setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Down));
    for (QAction* const move : {&UpAct, &DownAct}) {
        // Taken off the window, where AddCommand put them, and put on the list panel: with this
        // context the shortcuts fire only when the keyboard is in the panel, the list or its tool
        // strip.
        removeAction(move);
        m_listPnl->addAction(move);
        move->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    }
}

// The sort commands' marks --------------------------------------------------------------------

void TMainFrm::BuildSortMarks() {
    for (QAction* const sort : {&NameSortAct, &FileTimeSortAct, &ShotTimeSortAct}) {
        // Checkable, so the menu shows which sort is applied.
        sort->setCheckable(true);
    }
    connect(&m_model, &PhotoListModel::appliedSortChanged, this, &TMainFrm::SyncSortMarks);
    SyncSortMarks();
}

void TMainFrm::SyncSortMarks() {
    // With no applied sort all three marks are cleared.
    const std::optional<SortKind> applied = m_model.AppliedSort();
    NameSortAct.setChecked(applied == SortKind::ByName);
    FileTimeSortAct.setChecked(applied == SortKind::ByFileTime);
    ShotTimeSortAct.setChecked(applied == SortKind::ByShotTime);
}

// Why a command is greyed ---------------------------------------------------------------------

bool TMainFrm::TargetGiven() const {
    return TargetDirectoryGiven(Utf8(m_targetDirectoryEdt->text()));
}

void TMainFrm::UpdateDisabledReasons() {
    QString reason;
    if (!NamesPreviewAct.isEnabled()) {
        // The rule is false only for an empty list or a missing target; the list is checked first,
        // so an empty list with no target is told as an empty list.
        reason = m_fileList.Count() == 0 ? tr("Список файлов пуст")
                                         : tr("Не указана целевая директория");
    }
    // An empty tool tip lets the menu show none.
    NamesPreviewAct.setToolTip(reason);
}

// The list's summary in the status bar -------------------------------------------------------

void TMainFrm::BuildListSummary() {
    m_countLbl = MakeChild<QLabel>(m_mainSbr);
    m_countLbl->setObjectName(QStringLiteral("CountLbl"));
    m_selectionLbl = MakeChild<QLabel>(m_mainSbr);
    m_selectionLbl->setObjectName(QStringLiteral("SelectionLbl"));
    m_shootSpanLbl = MakeChild<QLabel>(m_mainSbr);
    m_shootSpanLbl->setObjectName(QStringLiteral("ShootSpanLbl"));
    for (QLabel* const label : {m_countLbl, m_selectionLbl, m_shootSpanLbl}) {
        m_mainSbr->addWidget(label);
    }
    // Many changes in one turn of the event loop (a drag over the rows) give one update.
    m_summaryTimer.setSingleShot(true);
    m_summaryTimer.setInterval(0);
    connect(&m_summaryTimer, &QTimer::timeout, this, &TMainFrm::UpdateListSummary);
    // Starting a timer that is already running restarts it, so all the signals of one turn give a
    // single timeout.
    const auto schedule = [this] { m_summaryTimer.start(); };
    connect(&m_model, &QAbstractItemModel::modelReset, this, schedule);
    connect(&m_model, &QAbstractItemModel::layoutChanged, this, schedule);
    connect(&m_model, &QAbstractItemModel::rowsInserted, this, schedule);
    connect(&m_model, &QAbstractItemModel::rowsRemoved, this, schedule);
    connect(&m_model, &QAbstractItemModel::dataChanged, this, schedule);
    connect(m_filesLvw->selectionModel(), &QItemSelectionModel::selectionChanged, this, schedule);
    UpdateListSummary();
}

void TMainFrm::UpdateListSummary() {
    // Stopped because the summary is also built directly, and a pending timeout would only build
    // it again.
    m_summaryTimer.stop();
    const int count = m_fileList.Count();
    m_countLbl->setText(count == 0 ? QString() : tr("Файлов: %1").arg(count));

    const std::vector<int> selected = SelectedRows();
    qint64 bytes = 0;
    for (const int row : selected) {
        // Each selected file's size is read from the disk on every update; a file that has gone
        // counts 0 bytes.
        bytes += QFileInfo(FromUtf8(m_fileList.RecordOf(row).FileName)).size();
    }
    m_selectionLbl->setText(
        selected.empty()
            ? QString()
            : tr("Выделено: %1 (%2)")
                  .arg(selected.size())
                  .arg(QLocale().formattedDataSize(bytes, 1, QLocale::DataSizeTraditionalFormat)));

    QString span;
    if (count > 0) {
        // The earliest and latest times are searched over all rows, since the list may be in any
        // order after a sort or a move.
        TDateTime first = m_fileList.RecordOf(0).OrderTime();
        TDateTime last = first;
        for (int row = 1; row < count; ++row) {
            const TDateTime time = m_fileList.RecordOf(row).OrderTime();
            first = std::min(first, time);
            last = std::max(last, time);
        }
        const QString firstText = FromUtf8(DateTimeText(first));
        span = first == last ? tr("Съемка: %1").arg(firstText)
                             : tr("Съемка: %1 – %2").arg(firstText, FromUtf8(DateTimeText(last)));
    }
    m_shootSpanLbl->setText(span);
    for (QLabel* const label : {m_countLbl, m_selectionLbl, m_shootSpanLbl}) {
        // A label with no text is hidden, so an empty list or an empty selection leaves no gap in
        // the status bar.
        label->setVisible(!label->text().isEmpty());
    }
}

}  // namespace kadrum
