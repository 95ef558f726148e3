/*
 * Shows one file's metadata tags in a window. ShowFile reads the file, turns each listed tag into
 * a row of MetadataModel and resets the model; a filter proxy sits between that model and the
 * table view. Typing in the filter edit narrows the rows by any column, ignoring case, and the
 * status line then counts shown rows against all rows. Copy writes only the rows the filter lets
 * through. A read failure found by ShowFile stays in m_readFailure, which keeps the tag count from
 * replacing the failure message.
 */
#include "app/MetadataFrm.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <exception>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QKeySequence>

#include "app/SecondaryWindow.h"
#include "base/OsError.h"
#include "exif/ImgData.h"
#include "exif/TagListing.h"
#include "exif/text/TextBytes.h"
#include "photolist/PhotoFacts.h"
#include "qtlocale/Translations.h"

namespace kadrum {

namespace {

// The system error that opening the file for reading gives; 0 when it opens.
int OpenError(const QString& path) {
    // O_NONBLOCK keeps the open of a FIFO or device from blocking the window; the descriptor is
    // closed at once, since only the outcome matters.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        // errno is taken before any other call can change it.
        return errno;
    }
    ::close(fd);
    return 0;
}

// Texts from a file that are not valid UTF-8 read in the code page their words show.
QString Readable(const std::string& text) {
    // The string's bytes are viewed as unsigned octets in place, as textFromBytes takes them.
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
    return QString::fromStdString(textFromBytes(std::span(bytes, text.size())));
}

QString SourceText(const std::string& source) {
    // A source matching none of the known keys, an empty one included, shows as EXIF.
    if (source == tagSourceMakerNote) {
        return QCoreApplication::translate("kadrum::MetadataModel", "Производитель");
    }
    if (source == tagSourceIptc) {
        return QStringLiteral("IPTC");
    }
    if (source == tagSourceQuickTime) {
        return QStringLiteral("QuickTime");
    }
    return QStringLiteral("EXIF");
}

}  // namespace

MetadataModel::MetadataModel(QObject* parent) : QAbstractTableModel(parent) {}

void MetadataModel::SetRows(std::vector<Row> rows) {
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
}

int MetadataModel::rowCount(const QModelIndex& parent) const {
    // The table is flat: only the invisible root has rows, so a valid parent gets 0 and views
    // never nest rows.
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

int MetadataModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant MetadataModel::data(const QModelIndex& index, int role) const {
    // An index past the end, as a view may hold during a reset, gives an empty value.
    if (!index.isValid() || index.row() >= rowCount()) {
        return {};
    }
    const Row& row = m_rows[static_cast<std::size_t>(index.row())];
    // The description column's tool tip gives the raw tag name; the other columns' tool tips
    // repeat their shown text.
    if (role == Qt::ToolTipRole && index.column() == DescriptionColumn) {
        return row.name;
    }
    if (role != Qt::DisplayRole && role != Qt::ToolTipRole) {
        return {};
    }
    switch (index.column()) {
        case DescriptionColumn:
            return row.description;
        case ValueColumn:
            return row.value;
        case SourceColumn:
            return row.source;
        default:
            return {};
    }
}

QVariant MetadataModel::headerData(int section, Qt::Orientation orientation, int role) const {
    // Vertical headers and other roles fall back to the base class.
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) {
        return QAbstractTableModel::headerData(section, orientation, role);
    }
    switch (section) {
        case DescriptionColumn:
            return tr("Описание");
        case ValueColumn:
            return tr("Значение");
        case SourceColumn:
            return tr("Источник");
        default:
            return {};
    }
}

TMetadataFrm::TMetadataFrm(QWidget* parent) : QWidget(parent, Qt::Window), m_layout(this) {
    setObjectName(QStringLiteral("MetadataFrm"));
    setWindowTitle(tr("Метаданные"));
    resize(560, 480);

    m_shownTags.setSourceModel(&m_tags);
    // Column -1 makes the filter match a row when any of its columns contains the text.
    m_shownTags.setFilterKeyColumn(-1);
    m_shownTags.setFilterCaseSensitivity(Qt::CaseInsensitive);

    m_filterEdt.setObjectName(QStringLiteral("FilterEdt"));
    m_filterEdt.setPlaceholderText(tr("Фильтр"));
    m_filterEdt.setClearButtonEnabled(true);
    m_copyBtn.setObjectName(QStringLiteral("CopyBtn"));
    m_copyBtn.setText(tr("Копировать"));
    m_copyBtn.setToolTip(tr("Копировать показанные строки в буфер обмена"));
    m_tagsLvw.setObjectName(QStringLiteral("TagsLvw"));
    m_tagsLvw.setModel(&m_shownTags);
    m_tagsLvw.setSelectionBehavior(QAbstractItemView::SelectRows);
    m_tagsLvw.setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_tagsLvw.setWordWrap(false);
    m_tagsLvw.verticalHeader()->hide();
    // One line of text a row, as in the photo list.
    const int rowHeight = m_tagsLvw.fontMetrics().height() + 4;
    // Font height plus 4 pixels; with Fixed sections every row keeps that height.
    m_tagsLvw.verticalHeader()->setMinimumSectionSize(rowHeight);
    m_tagsLvw.verticalHeader()->setDefaultSectionSize(rowHeight);
    m_tagsLvw.verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_tagsLvw.horizontalHeader()->setStretchLastSection(true);
    m_tagsLvw.setColumnWidth(MetadataModel::DescriptionColumn, 200);
    m_tagsLvw.setColumnWidth(MetadataModel::ValueColumn, 240);
    m_statusLbl.setObjectName(QStringLiteral("StatusLbl"));
    m_statusLbl.setTextFormat(Qt::PlainText);
    m_statusLbl.setTextInteractionFlags(Qt::TextSelectableByMouse);

    m_topRow.addWidget(&m_filterEdt, 1);
    m_topRow.addWidget(&m_copyBtn);
    m_layout.addLayout(&m_topRow);
    m_layout.addWidget(&m_tagsLvw, 1);
    m_closeBtn.setObjectName(QStringLiteral("CloseBtn"));
    m_closeBtn.setText(tr("Закрыть"));
    m_bottomRow.addWidget(&m_statusLbl, 1);
    m_bottomRow.addWidget(&m_closeBtn);
    m_layout.addLayout(&m_bottomRow);
    connect(&m_closeBtn, &QPushButton::clicked, this, &QWidget::close);
    CloseOnEscape(*this);

    // Fixed string: the typed text is matched literally, not as a pattern.
    connect(&m_filterEdt, &QLineEdit::textChanged, &m_shownTags,
            &QSortFilterProxyModel::setFilterFixedString);
    // Connected after the filter, so the proxy has already refiltered when ShowTagCount counts its
    // rows.
    connect(&m_filterEdt, &QLineEdit::textChanged, this, &TMetadataFrm::ShowTagCount);
    connect(&m_copyBtn, &QPushButton::clicked, this, &TMetadataFrm::CopyActExecute);
    m_copyAct.setShortcut(QKeySequence::Copy);
    // The copy shortcut works only while the table or its children have focus, so the filter edit
    // keeps its own copy.
    m_copyAct.setShortcutContext(Qt::WidgetWithChildrenShortcut);
    m_tagsLvw.addAction(&m_copyAct);
    connect(&m_copyAct, &QAction::triggered, this, &TMetadataFrm::CopyActExecute);
}

void TMetadataFrm::showEvent(QShowEvent* event) {
    if (parentWidget() != nullptr) {
        // Placed once, against the frame of the parent's top-level window; a window without a
        // parent is not placed.
        m_placement.PlaceOnce(*this, parentWidget()->window()->frameGeometry());
    }
    QWidget::showEvent(event);
}

void TMetadataFrm::ShowFile(const QString& path) {
    m_fileName = path;
    setWindowTitle(tr("Метаданные: ") + QFileInfo(path).fileName());

    TimgData reader(BuildEverything);
    const PhotoFacts facts = ReadPhotoFacts(reader, path.toStdString());
    const bool read = facts.Read;
    const QString status = QString::fromStdString(facts.Status);
    // A file that has gone or lost its permissions since it was added is no file without
    // metadata.
    m_readFailure.clear();
    // The operating system's error takes precedence over the reader's failure; the rows are still
    // filled from whatever the reader listed.
    if (const int error = OpenError(path); error != 0) {
        m_readFailure = TranslateMessage(OsErrorReason(error));
    } else if (facts.Failure) {
        m_readFailure = TranslateMessage(*facts.Failure);
    }
    const std::vector<TagListing> tags = ListTags(reader);
    std::vector<MetadataModel::Row> rows;
    rows.reserve(tags.size());
    for (const TagListing& tag : tags) {
        // Row fields go in this order: name, description, value, source text.
        rows.push_back({Readable(tag.name), Readable(tag.description), Readable(tag.value),
                        SourceText(tag.source)});
    }
    m_tags.SetRows(std::move(rows));
    if (!m_readFailure.isEmpty()) {
        m_statusLbl.setText(tr("Файл не удаётся прочитать: ") + m_readFailure);
    } else if (tags.empty()) {
        // The status is appended only when the read failed and gave a reason.
        m_statusLbl.setText(read || status.isEmpty() ? tr("Метаданных нет")
                                                     : tr("Метаданных нет: ") + status);
    } else {
        ShowTagCount();
    }
}

void TMetadataFrm::ShowTagCount() {
    const int all = m_tags.rowCount();
    // With no rows, or after a failure, it returns early so the empty-list or failure message
    // stays. With 40 tags and a filter that leaves 3, the status shows 3 of 40.
    if (all == 0 || !m_readFailure.isEmpty()) {
        return;
    }
    const int shown = m_shownTags.rowCount();
    m_statusLbl.setText(shown == all ? tr("Тегов: %1").arg(all)
                                     : tr("Тегов: %1 из %2").arg(shown).arg(all));
}

QString TMetadataFrm::ShownText() const {
    QString text;
    // Goes through the proxy, so the text follows the shown order and filter. Each row becomes
    // description, tab, value and a newline; the source column is left out.
    for (int row = 0; row < m_shownTags.rowCount(); ++row) {
        text += m_shownTags.index(row, MetadataModel::DescriptionColumn).data().toString();
        text += QLatin1Char('\t');
        text += m_shownTags.index(row, MetadataModel::ValueColumn).data().toString();
        text += QLatin1Char('\n');
    }
    return text;
}

void TMetadataFrm::CopyActExecute() {
    QApplication::clipboard()->setText(ShownText());
}

}  // namespace kadrum
