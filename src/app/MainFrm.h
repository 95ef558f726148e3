#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSplitter>
#include <QStatusBar>
#include <QTimer>
#include <QToolButton>

#include "app/FilesListView.h"
#include "app/PhotoListModel.h"
#include "app/PreviewImage.h"
#include "app/ToolStrip.h"
#include "photolist/AddRequest.h"
#include "photolist/FileList.h"
#include "photolist/FileMasks.h"
#include "renamer/RunInputs.h"

namespace kadrum {

class RunController;
class TAboutFrm;
class TOptionsFrm;
class TTemplateHelpFrm;
class TTimeShiftFrm;
class TMetadataFrm;
class TNamesPreviewFrm;
class IFilesDropTarget;

// The program's window: the photo list, the preview and the inputs of a run; every command is
// one of its actions.
class TMainFrm : public QMainWindow {
    Q_OBJECT
  public:
    explicit TMainFrm(QWidget* parent = nullptr);
    ~TMainFrm() override;

    // Brings every action's enabled state up to date; runs whenever the program becomes idle.
    void UpdateActions();
    // Runs an action as a key or a change event would: only when its enable rule allows it.
    void RunAction(QAction& action);

    TFileList& FileList() { return m_fileList; }
    PhotoListModel& Model() { return m_model; }
    FilesListView& FilesLvw() { return *m_filesLvw; }
    FileMaskList& FileMasks() { return m_fileMaskList; }
    std::string LastDirectory;
    const QString& PreviewFileName() const { return m_previewFileName; }
    PreviewBox& PreviewImg() { return *m_previewImg; }

    QLineEdit& TargetDirectoryEdt() { return *m_targetDirectoryEdt; }
    QLineEdit& BackupDirectoryEdt() { return *m_backupDirectoryEdt; }
    QCheckBox& VerifyCopiesChk() { return *m_verifyCopiesChk; }
    QLineEdit& TemplateEdt() { return *m_templateEdt; }
    QLineEdit& StartNumberEdt() { return *m_startNumberEdt; }
    QRadioButton& FileTimeRbt() { return *m_fileTimeRbt; }
    QRadioButton& ShotTimeRbt() { return *m_shotTimeRbt; }
    QCheckBox& OneNumberPerShotChk() { return *m_oneNumberPerShotChk; }
    // The status bar's summary of the list: its count, the selection, the shoot's time span.
    QLabel& CountLbl() { return *m_countLbl; }
    QLabel& SelectionLbl() { return *m_selectionLbl; }
    QLabel& ShootSpanLbl() { return *m_shootSpanLbl; }
    RunController& Runs() { return *m_runs; }
    // Made on first use; null until then.
    TNamesPreviewFrm* NamesPreviewFrm() { return m_namesPreviewFrm.get(); }
    TMetadataFrm* MetadataFrm() { return m_metadataFrm.get(); }
    // What a run started now would read: the rows in list order, the four inputs and whether the
    // files of one shot share a number.
    RunInputs TakeRunInputs() const;
    // The secondary windows, made on first use: they cost the start time and most runs of the
    // program never show them. Each is placed when it is first shown, so making it late changes
    // nothing the user sees.
    TAboutFrm& AboutFrm();
    TOptionsFrm& OptionsFrm();
    TTemplateHelpFrm& TemplateHelpFrm();

    // The add commands' paths in, rows out; the first failure leaves the list as it was. What
    // the add left out is told after it, in one box.
    void AddPhotos(const AddRequest& request);
    void FilesDropped(IFilesDropTarget& dropTarget);

    // The selected rows, top to bottom.
    std::vector<int> SelectedRows() const;
    void SelectRows(const std::vector<int>& rows);

    // The folder chooser; `directory` is preselected when it exists. Empty on cancel.
    // Replaceable so that tests can answer it.
    std::function<QString(const QString& caption, const QString& directory)> PickFolder;
    // The open-file dialog of the add-files command; replaceable for tests.
    std::function<QStringList(const QString& directory)> PickFiles;
    // Opens a file in the program the desktop associates with it; replaceable for tests.
    std::function<void(const QString& path)> OpenFile;

    QAction AddFilesAct;
    QAction AddDirectoryAct;
    QAction DeleteAct;
    QAction ClearAct;
    QAction OptionsAct;
    QAction ExitAct;
    QAction NameSortAct;
    QAction FileTimeSortAct;
    QAction ShotTimeSortAct;
    QAction HelpAct;
    QAction AboutAct;
    QAction UpAct;
    QAction DownAct;
    QAction OpenAct;
    QAction GoAct;
    QAction ResetStartAct;
    QAction NamesPreviewAct;
    QAction MetadataAct;
    QAction TimeShiftAct;
    QAction SelectCameraAct;

    // The clock offset dialog, shown by TimeShiftAct.
    TTimeShiftFrm& TimeShiftFrm();

  protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

  private:
    struct Command {
        QAction* action;
        std::function<bool()> isEnabled;  // empty: always enabled
        std::function<void()> execute;
    };

    void FormCreate();
    void FollowShotTimeUse();
    void FormClose();
    void LoadSettings();
    void SaveSettings();
    void OptionsActExecute();
    // The window's regions, made by BuildLayout in this order.
    void BuildLayout();
    void BuildListPanel();
    void BuildPreviewPanel();
    void BuildInputsPanel();
    // The backup directory's label, edit and browse button, and the verification check box.
    void BuildBackupInputs();
    void BuildTemplateBox();
    void BuildSplitter();
    void BuildStatusBar();
    void BuildTabOrder();
    void BuildAccessKeys();
    void BuildListKeys();
    void BuildSortMarks();
    void SyncSortMarks();
    // Whether the target directory field names a directory: neither empty nor blanks alone.
    bool TargetGiven() const;
    // Tells in the tool tip of a greyed command what it waits for.
    void UpdateDisabledReasons();
    void RestoreListWidth();
    void BuildListSummary();
    void UpdateListSummary();
    // The widgets' signals to the window's handlers.
    void ConnectWidgets();
    void BuildActions();
    void BuildMenus();
    void AddCommand(QAction& action, const QString& caption, std::function<bool()> isEnabled,
                    std::function<void()> execute);

    void AddFilesActExecute();
    void AddDirectoryActExecute();
    // The summary's answer: the files the masks left out, added without a walk.
    void AddSkippedFiles(std::vector<std::string> skipped);
    void UpActExecute();
    void DownActExecute();
    void OpenActExecute();
    void GoActExecute();
    void MoveSelected(int position);
    void BrowseButtonClick();
    void BackupBrowseButtonClick();
    void TargetDirectoryEdtChange();
    void FilesLvwSelectItem();
    void FilesLvwKeyUp(int key, Qt::KeyboardModifiers modifiers);
    void ShowPreview();
    void ClearPreview();
    void NamesPreviewActExecute();
    void MetadataActExecute();
    void TimeShiftActExecute();
    void SelectCameraActExecute();

    TFileList m_fileList;
    PhotoListModel m_model{m_fileList};
    FileMaskList m_fileMaskList;
    QString m_previewFileName;
    bool m_selectItemDetached = false;
    std::vector<Command> m_commands;
    // The last offset given to each camera while the program runs.
    std::map<std::string, TDateTime> m_cameraOffsets;

    // Widgets, each owned by its Qt parent.
    QSplitter* m_splitter = nullptr;
    QWidget* m_listPnl = nullptr;
    ToolStrip* m_listToolBar = nullptr;
    FilesListView* m_filesLvw = nullptr;
    QWidget* m_rightSidePnl = nullptr;
    QWidget* m_previewPnl = nullptr;
    PreviewBox* m_previewImg = nullptr;
    QWidget* m_inputsPnl = nullptr;
    QLabel* m_targetDirectoryLbl = nullptr;
    QLineEdit* m_targetDirectoryEdt = nullptr;
    QPushButton* m_browseButton = nullptr;
    QLabel* m_backupDirectoryLbl = nullptr;
    QLineEdit* m_backupDirectoryEdt = nullptr;
    QPushButton* m_backupBrowseButton = nullptr;
    QCheckBox* m_verifyCopiesChk = nullptr;
    QGroupBox* m_templateGbx = nullptr;
    QLineEdit* m_templateEdt = nullptr;
    ToolStrip* m_templateToolBar = nullptr;
    QLabel* m_useTimeLbl = nullptr;
    QRadioButton* m_fileTimeRbt = nullptr;
    QRadioButton* m_shotTimeRbt = nullptr;
    QButtonGroup* m_timeGroup = nullptr;
    QLabel* m_startNumberLbl = nullptr;
    QLineEdit* m_startNumberEdt = nullptr;
    QPushButton* m_resetStartButton = nullptr;
    QCheckBox* m_oneNumberPerShotChk = nullptr;
    QPushButton* m_goButton = nullptr;
    QToolButton* m_helpButton = nullptr;
    QStatusBar* m_mainSbr = nullptr;
    QLabel* m_countLbl = nullptr;
    QLabel* m_selectionLbl = nullptr;
    QLabel* m_shootSpanLbl = nullptr;
    QTimer m_summaryTimer;
    // The stored width of the list, applied once the window is first laid out; 0 when none.
    int m_listWidthToRestore = 0;
    QMenu* m_fileMenu = nullptr;
    QMenu* m_sortMenu = nullptr;
    QMenu* m_helpMenu = nullptr;

    std::unique_ptr<RunController> m_runs;
    std::unique_ptr<TNamesPreviewFrm> m_namesPreviewFrm;
    std::unique_ptr<TMetadataFrm> m_metadataFrm;
    std::unique_ptr<TAboutFrm> m_aboutFrm;
    std::unique_ptr<TOptionsFrm> m_optionsFrm;
    std::unique_ptr<TTemplateHelpFrm> m_templateHelpFrm;
    std::unique_ptr<TTimeShiftFrm> m_timeShiftFrm;
};

}  // namespace kadrum
