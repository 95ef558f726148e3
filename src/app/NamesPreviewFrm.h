#pragma once

#include <string>
#include <vector>

#include <QAbstractTableModel>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

#include "app/WindowPlacement.h"
#include "datetime/LocaleDateSettings.h"
#include "renamer/RunInputs.h"

namespace kadrum {

class TMainFrm;

// Every row's source file and the name a run would copy it to, in the backup directory too when
// there is one. Names are made only for the rows a view asks for, so that a list of any length
// costs nothing until it is shown.
class NamesPreviewModel : public QAbstractTableModel {
    Q_OBJECT
  public:
    enum Column { SourceColumn, TargetColumn, StateColumn, BackupColumn, ColumnCount };

    explicit NamesPreviewModel(QObject* parent = nullptr);

    // Replaces the rows; the names of the new inputs are made on demand.
    void SetInputs(RunInputs inputs, LocaleSnapshot locale);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // The target name of the row, exactly as the run computes it.
    std::string TargetName(int row) const;
    // The name as the window shows it: below the target directory when it lies there.
    QString ShownTargetName(int row) const;
    // Whether a file of that name exists now (checked once per refresh).
    bool TargetExists(int row) const;
    // Whether the inputs name a backup directory, and the row's name there; empty without one.
    bool HasBackup() const { return !m_backupDirectory.empty(); }
    std::string BackupName(int row) const;
    // Whether the row's name in the backup is taken now (checked once per refresh).
    bool BackupExists(int row) const;

  private:
    struct Name {
        bool made = false;
        bool exists = false;
        bool backupExists = false;
        std::string text;    // the name, or the failure's message in the user's language
        std::string backup;  // the name in the backup directory, when there is one
    };
    const Name& NameOf(int row) const;

    RunInputs m_inputs;
    LocaleSnapshot m_locale;
    std::string m_targetDirectory;  // empty when the inputs name none
    std::string m_backupDirectory;  // empty when the inputs name none
    mutable std::vector<Name> m_names;
};

// The names preview: a window beside the main window that follows its list and its inputs. In
// front of the main window, over which it is first centred; Esc or its Close button closes it.
class TNamesPreviewFrm : public QWidget {
    Q_OBJECT
  public:
    explicit TNamesPreviewFrm(TMainFrm& mainFrm);

    // Recomputes from the main window's current list and inputs.
    void Refresh();
    // A Refresh once control is back in the event loop; many changes give one refresh.
    void ScheduleRefresh();

    NamesPreviewModel& Model() { return m_model; }
    QTableView& NamesLvw() { return m_namesLvw; }
    // Whether the window shows a failure of the names in place of the list, and its text.
    bool ShowsFailure() const { return m_pages.currentWidget() == &m_messageLbl; }
    QString FailureText() const { return m_messageLbl.text(); }
    // How many files have no shot time, while shot times name or sort the list; hidden otherwise.
    const QLabel& NoShotTimeLbl() const { return m_noShotTimeLbl; }
    QPushButton& CloseBtn() { return m_closeBtn; }

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    void ShowNoShotTimeCount(const RunInputs& inputs);

    TMainFrm& m_mainFrm;
    NamesPreviewModel m_model;
    QTimer m_refreshTimer;
    QVBoxLayout m_layout;
    QLabel m_noShotTimeLbl;
    QStackedWidget m_pages;
    QTableView m_namesLvw;
    QLabel m_messageLbl;
    QHBoxLayout m_buttonRow;
    QPushButton m_closeBtn;
    FirstShowPlacement m_placement;
};

}  // namespace kadrum
