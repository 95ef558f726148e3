#pragma once

#include <functional>
#include <string>
#include <vector>

#include <QObject>
#include <QPoint>

class QDropEvent;
class QWidget;

namespace kadrum {

class IFilesDropTarget;
using TFilesDropEvent = std::function<void(IFilesDropTarget&)>;

// What a drop handler reads of the drop target.
class IFilesDropTarget {
  public:
    virtual ~IFilesDropTarget() = default;
    virtual void SetOnDrop(TFilesDropEvent handler) = 0;
    virtual void SetOnDragOver(TFilesDropEvent handler) = 0;
    // The local paths of the drag over the window, in the order of the drag; valid until the
    // next drag enters or leaves.
    virtual const std::vector<std::string>& Files() const = 0;
    virtual bool IsCopy() const = 0;
    virtual QPoint DropPoint() const = 0;
};

// Accepts files and folders dragged from file managers (URL lists of local files) onto one
// widget. Drags started by the widget itself are left to the widget. The drop always reports a
// copy, so no source ever deletes what was dropped.
class TFilesDropTarget : public QObject, public IFilesDropTarget {
    Q_OBJECT
  public:
    TFilesDropTarget(QWidget* window, std::string drive);
    ~TFilesDropTarget() override;

    void SetOnDrop(TFilesDropEvent handler) override { m_onDrop = std::move(handler); }
    void SetOnDragOver(TFilesDropEvent handler) override { m_onDragOver = std::move(handler); }
    const std::vector<std::string>& Files() const override { return m_names; }
    bool IsCopy() const override { return m_copy; }
    QPoint DropPoint() const override { return m_dropPoint; }

    // While set, drags are shown as not droppable and drops are refused.
    void SetRefuseDrops(bool refuse) { m_refuseDrops = refuse; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    virtual void AfterDrop() {}

  private:
    void GatherNames(const QDropEvent& event);
    void ChooseAndShowEffect(QDropEvent& event);

    std::string m_drive;
    TFilesDropEvent m_onDrop;
    TFilesDropEvent m_onDragOver;
    QWidget* m_window;
    bool m_copy = false;
    bool m_refuseDrops = false;
    std::vector<std::string> m_names;
    QPoint m_dropPoint;
};

}  // namespace kadrum
