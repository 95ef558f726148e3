#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <QAction>
#include <QBoxLayout>
#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSplitter>
#include <QStatusBar>
#include <QToolBar>

#include "app/FilesListView.h"
#include "app/PhotoListModel.h"
#include "app/PreviewImage.h"
#include "app/TimeShiftFrm.h"
#include "photolist/AddRequest.h"
#include "photolist/FileList.h"
#include "photolist/FileMasks.h"
#include "renamer/RunInputs.h"

namespace kadrum {

class RunController;
class TAboutFrm;
class TOptionsFrm;
class TTemplateHelpFrm;
class TFilesDropTarget;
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
    FilesListView& FilesLvw() { return m_filesLvw; }
    FileMaskList& FileMasks() { return m_fileMaskList; }
    std::string LastDirectory;
    const QString& PreviewFileName() const { return m_previewFileName; }
    PreviewBox& PreviewImg() { return m_previewImg; }

    QLineEdit& TargetDirectoryEdt() { return m_targetDirectoryEdt; }
    QLineEdit& TemplateEdt() { return m_templateEdt; }
    QLineEdit& StartNumberEdt() { return m_startNumberEdt; }
    QRadioButton& FileTimeRbt() { return m_fileTimeRbt; }
    QRadioButton& ShotTimeRbt() { return m_shotTimeRbt; }
    RunController& Runs() { return *m_runs; }
    // Made on first use; null until then.
    TNamesPreviewFrm* NamesPreviewFrm() { return m_namesPreviewFrm.get(); }
    TMetadataFrm* MetadataFrm() { return m_metadataFrm.get(); }
    // What a run started now would read: the rows in list order and the four inputs.
    RunInputs TakeRunInputs() const;
    TAboutFrm& AboutFrm() { return *m_aboutFrm; }
    TOptionsFrm& OptionsFrm() { return *m_optionsFrm; }
    TTemplateHelpFrm& TemplateHelpFrm() { return *m_templateHelpFrm; }

    // The add commands' paths in, rows out; the first failure leaves the list as it was.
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
    TTimeShiftFrm& TimeShiftFrm() { return m_timeShiftFrm; }

  protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

  private:
    struct Command {
        QAction* action;
        std::function<bool()> isEnabled;  // empty: always enabled
        std::function<void()> execute;
    };

    void FormCreate();
    void FormClose();
    void LoadSettings();
    void SaveSettings();
    void OptionsActExecute();
    void BuildLayout();
    void BuildActions();
    void BuildMenus();
    void AddCommand(QAction& action, const QString& caption, std::function<bool()> isEnabled,
                    std::function<void()> execute);

    void AddFilesActExecute();
    void AddDirectoryActExecute();
    void UpActExecute();
    void DownActExecute();
    void OpenActExecute();
    void GoActExecute();
    void MoveSelected(int position);
    void Button1Click();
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
    TTimeShiftFrm m_timeShiftFrm;

    // Widgets, parents before their children: members are destroyed in reverse order.
    QSplitter m_splitter;
    QWidget m_listPnl;
    QToolBar m_toolBar2;
    FilesListView m_filesLvw;
    QWidget m_panel2;
    QWidget m_panel4;
    PreviewBox m_previewImg;
    QWidget m_panel3;
    QLabel m_label1;
    QLineEdit m_targetDirectoryEdt;
    QPushButton m_button1;
    QGroupBox m_groupBox1;
    QLineEdit m_templateEdt;
    QToolBar m_toolBar1;
    QLabel m_label2;
    QRadioButton m_fileTimeRbt;
    QRadioButton m_shotTimeRbt;
    QButtonGroup m_timeGroup;
    QLabel m_label3;
    QLineEdit m_startNumberEdt;
    QPushButton m_button3;
    QPushButton m_button2;
    QStatusBar m_mainSbr;
    QMenu m_fileMenu;
    QMenu m_sortMenu;
    QMenu m_helpMenu;

    // Layouts after the widgets, outer before inner, so that each goes before what it arranges.
    QVBoxLayout m_listLayout;
    QVBoxLayout m_previewLayout;
    QGridLayout m_templateLayout;
    QHBoxLayout m_templateRow;
    QVBoxLayout m_inputsLayout;
    QHBoxLayout m_directoryRow;
    QHBoxLayout m_numberRow;
    QHBoxLayout m_goRow;
    QVBoxLayout m_rightSideLayout;

    std::unique_ptr<TFilesDropTarget> m_dropTarget;
    std::unique_ptr<RunController> m_runs;
    std::unique_ptr<TNamesPreviewFrm> m_namesPreviewFrm;
    std::unique_ptr<TMetadataFrm> m_metadataFrm;
    std::unique_ptr<TAboutFrm> m_aboutFrm;
    std::unique_ptr<TOptionsFrm> m_optionsFrm;
    std::unique_ptr<TTemplateHelpFrm> m_templateHelpFrm;
};

}  // namespace kadrum
