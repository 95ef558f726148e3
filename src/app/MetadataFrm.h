#pragma once

#include <vector>

#include <QAbstractTableModel>
#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QTableView>
#include <QVBoxLayout>
#include <QWidget>

#include "app/WindowPlacement.h"

namespace kadrum {

// The tags of one file as a table: description, value, source; the tag's name as tool tip.
class MetadataModel : public QAbstractTableModel {
    Q_OBJECT
  public:
    enum Column { DescriptionColumn, ValueColumn, SourceColumn, ColumnCount };
    struct Row {
        QString name;
        QString description;
        QString value;
        QString source;
    };

    explicit MetadataModel(QObject* parent = nullptr);
    void SetRows(std::vector<Row> rows);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

  private:
    std::vector<Row> m_rows;
};

// The metadata of one photo: every tag the reader decodes (EXIF, maker note, IPTC) with its
// description and value text, a filter, and a copy to the clipboard. Not modal; resizable; in
// front of the window it belongs to, over which it is first centred; Esc or its Close button
// closes it.
class TMetadataFrm : public QWidget {
    Q_OBJECT
  public:
    explicit TMetadataFrm(QWidget* parent = nullptr);

    // Reads the file and lists its tags.
    void ShowFile(const QString& path);
    const QString& FileName() const { return m_fileName; }

    // The shown rows (after the filter), one "description<TAB>value" line each.
    QString ShownText() const;
    void CopyActExecute();

    MetadataModel& Tags() { return m_tags; }
    QSortFilterProxyModel& ShownTags() { return m_shownTags; }
    QLineEdit& FilterEdt() { return m_filterEdt; }
    QTableView& TagsLvw() { return m_tagsLvw; }
    QLabel& StatusLbl() { return m_statusLbl; }
    QPushButton& CloseBtn() { return m_closeBtn; }

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    // "Тегов: N", or the shown count of N while the filter hides some.
    void ShowTagCount();

    QString m_fileName;
    QString m_readFailure;  // why the file could not be read; empty when it could
    MetadataModel m_tags;
    QSortFilterProxyModel m_shownTags;
    QVBoxLayout m_layout;
    QHBoxLayout m_topRow;
    QLineEdit m_filterEdt;
    QPushButton m_copyBtn;
    QAction m_copyAct;
    QTableView m_tagsLvw;
    QHBoxLayout m_bottomRow;
    QLabel m_statusLbl;
    QPushButton m_closeBtn;
    FirstShowPlacement m_placement;
};

}  // namespace kadrum
