/*
 * A preview window beside the main window rebuilds its NamesPreviewModel from the main window's
 * run inputs whenever the list, the edit boxes, the toggles or a finished run change them. Each
 * change only restarts a single-shot timer, so Refresh runs once when the event loop is reached
 * again, and it does so only while the window is visible. Refresh first tries the name of row 0
 * and the backup directory; if they throw, a stacked message label replaces the table. Otherwise
 * the model takes the inputs and makes each row's target and backup names, with their existence
 * checks, only when a view first asks for that row, then caches them until the next SetInputs.
 */
#include "app/NamesPreviewFrm.h"

#include <algorithm>
#include <exception>
#include <utility>

#include <QBrush>
#include <QHeaderView>
#include <QLineEdit>
#include <QRadioButton>

#include "app/MainFrm.h"
#include "app/PhotoListModel.h"
#include "app/RunController.h"
#include "app/SecondaryWindow.h"
#include "qtlocale/Translations.h"
#include "renamer/FileOperations.h"
#include "renamer/TargetNames.h"

namespace kadrum {

NamesPreviewModel::NamesPreviewModel(QObject* parent) : QAbstractTableModel(parent) {}

// The reset around the swap makes views drop everything they cached; no name is computed here.
void NamesPreviewModel::SetInputs(RunInputs inputs, LocaleSnapshot locale) {
    beginResetModel();
    m_inputs = std::move(inputs);
    m_locale = std::move(locale);
    // One unmade cache entry per row; NameOf fills an entry on first use.
    m_names.assign(m_inputs.rows.size(), Name());
    m_targetDirectory.clear();
    m_backupDirectory.clear();
    // With no rows the directories are never computed, so an empty list cannot fail here. If
    // BackupDirectory throws after TargetDirectory succeeded, only the backup directory stays
    // empty and HasBackup is false.
    if (!m_inputs.rows.empty()) {
        try {
            m_targetDirectory = TargetDirectory(m_inputs);
            m_backupDirectory = BackupDirectory(m_inputs);
        } catch (const std::exception&) {
            // Every row then shows the failure instead of a name.
        }
    }
    endResetModel();
}

int NamesPreviewModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(m_inputs.rows.size());
}

int NamesPreviewModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

// The name is made on the first call for the row and cached in the mutable m_names, so data() and
// the public accessors share one computation per row per SetInputs. made is set before the try, so
// a row that throws is not retried: its text holds the translated failure, exists stays false and
// backup stays empty. at() throws for a row outside the list.
const NamesPreviewModel::Name& NamesPreviewModel::NameOf(int row) const {
    Name& name = m_names.at(static_cast<std::size_t>(row));
    if (!name.made) {
        name.made = true;
        try {
            name.text = TargetFileName(m_inputs, row, *m_locale);
            name.exists = EntryExists(name.text);
            // The backup name is made only when the inputs name a backup directory; otherwise
            // backup stays empty and backupExists false.
            if (!m_backupDirectory.empty()) {
                name.backup = BackupFileName(name.text, m_targetDirectory, m_backupDirectory);
                name.backupExists = EntryExists(name.backup);
            }
        } catch (const std::exception& failure) {
            name.text = TranslateFailure(failure).toStdString();
        }
    }
    return name;
}

std::string NamesPreviewModel::TargetName(int row) const {
    return NameOf(row).text;
}

// The target directory, with '/' added when it lacks one, is cut from the front of the name.
// Example: directory "/photos" and name "/photos/2020/a.jpg" give "2020/a.jpg". The prefix must be
// longer than one character, so a root "/" is never cut, and the name must be longer than the
// prefix; failure texts and names elsewhere are shown whole.
QString NamesPreviewModel::ShownTargetName(int row) const {
    const std::string& name = NameOf(row).text;
    std::string prefix = m_targetDirectory;
    if (!prefix.empty() && prefix.back() != '/') {
        prefix += '/';
    }
    if (prefix.size() > 1 && name.size() > prefix.size() && name.starts_with(prefix)) {
        return QString::fromStdString(name.substr(prefix.size()));
    }
    return QString::fromStdString(name);
}

bool NamesPreviewModel::TargetExists(int row) const {
    return NameOf(row).exists;
}

std::string NamesPreviewModel::BackupName(int row) const {
    return NameOf(row).backup;
}

bool NamesPreviewModel::BackupExists(int row) const {
    return NameOf(row).backupExists;
}

// Any row whose target or backup name is taken is drawn red in every column, not only in the state
// column.
QVariant NamesPreviewModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount()) {
        return {};
    }
    const int row = index.row();
    if (role == Qt::DisplayRole) {
        switch (index.column()) {
            case SourceColumn:
                return QString::fromStdString(
                    m_inputs.rows[static_cast<std::size_t>(row)].FileName);
            case TargetColumn:
                return ShownTargetName(row);
            case StateColumn:
                // A taken target name wins over a taken backup name; when both are free the cell
                // is empty.
                return NameOf(row).exists         ? tr("уже существует")
                       : NameOf(row).backupExists ? tr("уже есть в резервной копии")
                                                  : QString();
            case BackupColumn:
                return QString::fromStdString(NameOf(row).backup);
            default:
                return {};
        }
    }
    if (role == Qt::ForegroundRole && (NameOf(row).exists || NameOf(row).backupExists)) {
        return QBrush(Qt::red);
    }
    // The target column's tool tip gives the full name, directory included, which the cell may
    // shorten or elide.
    if (role == Qt::ToolTipRole && index.column() == TargetColumn) {
        return QString::fromStdString(NameOf(row).text);
    }
    // Every other column except the state column repeats its text as tool tip, because the table
    // elides long cells.
    if (role == Qt::ToolTipRole && index.column() != StateColumn) {
        return data(index, Qt::DisplayRole);
    }
    return {};
}

QVariant NamesPreviewModel::headerData(int section, Qt::Orientation orientation, int role) const {
    // Only horizontal display headers are named here; everything else goes to the base class.
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) {
        return QAbstractTableModel::headerData(section, orientation, role);
    }
    switch (section) {
        case SourceColumn:
            return tr("Файл");
        case TargetColumn:
            return tr("Новое имя");
        case StateColumn:
            return tr("Состояние");
        case BackupColumn:
            return tr("Резервная копия");
        default:
            return {};
    }
}

// The window is a top-level Qt::Window owned by the main window. The table and the message label
// share a stacked widget so a failure can take the list's place, with the no-shot-time label above
// them and Close below.
TNamesPreviewFrm::TNamesPreviewFrm(TMainFrm& mainFrm)
    : QWidget(&mainFrm, Qt::Window), m_mainFrm(mainFrm), m_layout(this) {
    setObjectName(QStringLiteral("NamesPreviewFrm"));
    setWindowTitle(tr("Предпросмотр имён"));
    resize(640, 400);

    m_namesLvw.setObjectName(QStringLiteral("NamesLvw"));
    m_namesLvw.setModel(&m_model);
    m_namesLvw.setSelectionBehavior(QAbstractItemView::SelectRows);
    m_namesLvw.setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_namesLvw.setWordWrap(false);
    // The end of a new name (the number) matters as much as its start.
    m_namesLvw.setTextElideMode(Qt::ElideMiddle);
    // Each row is one line of text plus 4 pixels high.
    m_namesLvw.verticalHeader()->setDefaultSectionSize(m_namesLvw.fontMetrics().height() + 4);
    QHeaderView& columns = *m_namesLvw.horizontalHeader();
    columns.setStretchLastSection(false);
    m_namesLvw.setColumnWidth(NamesPreviewModel::SourceColumn, 220);
    // The state column is as wide as its header's size hint or the text "уже существует" plus 16
    // pixels, whichever is larger.
    m_namesLvw.setColumnWidth(
        NamesPreviewModel::StateColumn,
        std::max(columns.sectionSizeHint(NamesPreviewModel::StateColumn),
                 m_namesLvw.fontMetrics().horizontalAdvance(tr("уже существует")) + 16));
    // Only the target column stretches with the window; the others keep the widths set here, since
    // the last section does not stretch.
    columns.setSectionResizeMode(NamesPreviewModel::TargetColumn, QHeaderView::Stretch);
    m_namesLvw.setColumnWidth(NamesPreviewModel::BackupColumn, 260);
    m_messageLbl.setObjectName(QStringLiteral("MessageLbl"));
    m_messageLbl.setAlignment(Qt::AlignCenter);
    m_messageLbl.setWordWrap(true);
    // Plain text, so a failure message is never read as markup.
    m_messageLbl.setTextFormat(Qt::PlainText);
    m_pages.addWidget(&m_namesLvw);
    m_pages.addWidget(&m_messageLbl);
    m_noShotTimeLbl.setObjectName(QStringLiteral("NoShotTimeLbl"));
    m_noShotTimeLbl.setTextFormat(Qt::PlainText);
    m_noShotTimeLbl.setWordWrap(true);
    m_noShotTimeLbl.hide();
    m_layout.addWidget(&m_noShotTimeLbl);
    m_layout.addWidget(&m_pages);
    m_closeBtn.setObjectName(QStringLiteral("CloseBtn"));
    m_closeBtn.setText(tr("Закрыть"));
    m_buttonRow.addStretch(1);
    m_buttonRow.addWidget(&m_closeBtn);
    m_layout.addLayout(&m_buttonRow);
    connect(&m_closeBtn, &QPushButton::clicked, this, &QWidget::close);
    CloseOnEscape(*this);

    // A zero-interval single-shot timer fires once control is back in the event loop; restarting
    // it while it is pending folds many changes into one Refresh.
    m_refreshTimer.setSingleShot(true);
    m_refreshTimer.setInterval(0);
    connect(&m_refreshTimer, &QTimer::timeout, this, &TNamesPreviewFrm::Refresh);

    // Whatever the run would read: the rows and their order, the four inputs and the numbering.
    const auto schedule = [this] { ScheduleRefresh(); };
    PhotoListModel& rows = mainFrm.Model();
    connect(&rows, &QAbstractItemModel::modelReset, this, schedule);
    connect(&rows, &QAbstractItemModel::rowsInserted, this, schedule);
    connect(&rows, &QAbstractItemModel::rowsRemoved, this, schedule);
    connect(&rows, &QAbstractItemModel::rowsMoved, this, schedule);
    connect(&rows, &QAbstractItemModel::layoutChanged, this, schedule);
    connect(&rows, &QAbstractItemModel::dataChanged, this, schedule);
    connect(&mainFrm.TargetDirectoryEdt(), &QLineEdit::textChanged, this, schedule);
    connect(&mainFrm.TemplateEdt(), &QLineEdit::textChanged, this, schedule);
    connect(&mainFrm.StartNumberEdt(), &QLineEdit::textChanged, this, schedule);
    connect(&mainFrm.ShotTimeRbt(), &QRadioButton::toggled, this, schedule);
    connect(&mainFrm.OneNumberPerShotChk(), &QCheckBox::toggled, this, schedule);
    connect(&mainFrm.BackupDirectoryEdt(), &QLineEdit::textChanged, this, schedule);
    // A run makes names exist.
    connect(&mainFrm.Runs(), &RunController::RunEnded, this, schedule);
}

void TNamesPreviewFrm::showEvent(QShowEvent* event) {
    // The window is centred over the main window's frame, title bar included, and only on its
    // first showing.
    m_placement.PlaceOnce(*this, m_mainFrm.frameGeometry());
    QWidget::showEvent(event);
}

// A hidden window schedules nothing, so edits in the main window cost no refresh while the preview
// is closed.
void TNamesPreviewFrm::ScheduleRefresh() {
    if (isVisible()) {
        m_refreshTimer.start();
    }
}

// Stopping the timer keeps a direct call from being followed by a second, queued refresh.
void TNamesPreviewFrm::Refresh() {
    m_refreshTimer.stop();
    RunInputs inputs = m_mainFrm.TakeRunInputs();
    const LocaleSnapshot locale = CurrentLocaleDateSettings();
    ShowNoShotTimeCount(inputs);
    // The start number and the target directory fail for every row alike, so the first name
    // tells whether there is a list to show.
    if (!inputs.rows.empty()) {
        try {
            // The results are dropped; these calls only test whether the inputs throw.
            TargetFileName(inputs, 0, *locale);
            BackupDirectory(inputs);
        } catch (const std::exception& failure) {
            // The model is emptied so the table behind the message holds no stale rows.
            m_model.SetInputs({}, locale);
            m_messageLbl.setText(TranslateFailure(failure));
            m_pages.setCurrentWidget(&m_messageLbl);
            return;
        }
    }
    // inputs is moved into the model here and must not be used after this line.
    m_model.SetInputs(std::move(inputs), locale);
    // The backup column is shown only when the new inputs name a backup directory.
    m_namesLvw.setColumnHidden(NamesPreviewModel::BackupColumn, !m_model.HasBackup());
    m_messageLbl.clear();
    m_pages.setCurrentWidget(&m_namesLvw);
}

// Counts the rows whose ShotTime is 0. The label shows only when the run names files by shot time
// or the main list is sorted by it, and at least one row lacks it. Example: 3 of 10 rows at 0 with
// shot-time naming on gives the count 3. The text is cleared whenever the label is hidden.
void TNamesPreviewFrm::ShowNoShotTimeCount(const RunInputs& inputs) {
    const auto count = std::ranges::count_if(
        inputs.rows, [](const TFileInfo& record) { return record.ShotTime == 0; });
    const bool shotTimesMatter = inputs.useShotTime || m_mainFrm.Model().SortedByShotTime();
    m_noShotTimeLbl.setVisible(shotTimesMatter && count > 0);
    m_noShotTimeLbl.setText(
        shotTimesMatter && count > 0
            ? tr("Файлов без времени съёмки: %1, для них используется время файла").arg(count)
            : QString());
}

}  // namespace kadrum
