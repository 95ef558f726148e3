#include "app/ToolStrip.h"

#include <QAction>
#include <QHBoxLayout>
#include <QStyle>
#include <QToolButton>

#include "app/ChildObjects.h"

namespace kadrum {

ToolStrip::ToolStrip(QWidget* parent) : QWidget(parent), m_layout(MakeChild<QHBoxLayout>(this)) {
    // The margins and the spacing a tool bar of the same style has.
    const int margin = style()->pixelMetric(QStyle::PM_ToolBarItemMargin, nullptr, this) +
                       style()->pixelMetric(QStyle::PM_ToolBarFrameWidth, nullptr, this);
    m_layout->setContentsMargins(margin, margin, margin, margin);
    m_layout->setSpacing(style()->pixelMetric(QStyle::PM_ToolBarItemSpacing, nullptr, this));
    m_layout->addStretch(1);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void ToolStrip::SetIconSize(const QSize& size) {
    m_iconSize = size;
    for (QToolButton* const button : findChildren<QToolButton*>(Qt::FindDirectChildrenOnly)) {
        button->setIconSize(size);
    }
}

QToolButton* ToolStrip::AddButton(QAction& action) {
    auto* const button = MakeChild<QToolButton>(this);
    // As a tool bar makes its buttons: flat until pointed at, and out of the focus chain.
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::NoFocus);
    button->setToolButtonStyle(Qt::ToolButtonIconOnly);
    button->setIconSize(m_iconSize);
    button->setDefaultAction(&action);
    m_layout->insertWidget(m_layout->count() - 1, button);
    return button;
}

}  // namespace kadrum
