/*
 * Builds the non-modal help window for name templates: a read-only text area filled from
 * TemplateHelpRuns, and a Close button. The constructor lays out the widgets and calls FormCreate.
 * FormCreate writes the runs into the document and fixes the text area at the size the text needs,
 * never below the design size. ShowInFront centres the window over its owner on the first call
 * only, ties it to the owner's native window, and brings it forward on every call.
 */
#include "app/TemplateHelpFrm.h"

#include <algorithm>
#include <cmath>

#include <QCoreApplication>
#include <QPalette>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QWindow>

#include "app/SecondaryWindow.h"

namespace kadrum {

const std::vector<HelpRun>& TemplateHelpRuns() {
    // Built on the first call and shared after it. Bold runs are templates and plain runs are the
    // names they give. Where a row has two "\t" runs, its sample starts one tab stop further
    // right.
    static const std::vector<HelpRun> runs = {
        {QCoreApplication::translate("kadrum::TTemplateHelpFrm", "Формат простой:"), false},
        {QStringLiteral("\n"), false},
        {QStringLiteral("yyyy-mm-dd_"), true},
        {QStringLiteral("\t"), false},
        {QStringLiteral("2006-01-01_<nnn>.jpg"), false},
        {QStringLiteral("\n"), false},
        {QStringLiteral("d.m.yy."), true},
        {QStringLiteral("\t"), false},
        {QStringLiteral("\t"), false},
        {QStringLiteral("1.1.06.<nnn>.jpg"), false},
        {QStringLiteral("\n"), false},
        {QStringLiteral("\n"), false},
        {QCoreApplication::translate("kadrum::TTemplateHelpFrm", "Можно создавать поддиректории:"),
         false},
        {QStringLiteral("\n"), false},
        {QStringLiteral("yyyy\\mm\\"), true},
        {QStringLiteral("\t"), false},
        {QStringLiteral("2006\\01\\<nnn>.jpg"), false},
    };
    return runs;
}

TTemplateHelpFrm::TTemplateHelpFrm(QWidget* owner) : QWidget(nullptr, Qt::Tool), m_owner(owner) {
    // Not a child of the main window: it must stay enabled while the main window is disabled
    // for a run, and it must not keep the program alive once the main window has closed.
    setAttribute(Qt::WA_QuitOnClose, false);
    setObjectName(QStringLiteral("TemplateHelpFrm"));
    setWindowTitle(tr("Формат шаблона"));

    m_helpRed.setObjectName(QStringLiteral("HelpRed"));
    m_helpRed.setReadOnly(true);
    m_helpRed.setFrameShape(QFrame::NoFrame);
    // No wrapping and no scroll bars: FormCreate sizes the area to hold the whole text instead.
    m_helpRed.setLineWrapMode(QTextEdit::NoWrap);
    m_helpRed.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_helpRed.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QPalette palette = m_helpRed.palette();
    // The base takes the button colour, so the text area reads as part of the window rather than
    // as an input field.
    palette.setColor(QPalette::Base, palette.color(QPalette::Button));
    m_helpRed.setPalette(palette);
    setLayout(&m_layout);
    m_layout.setContentsMargins(8, 8, 8, 8);
    m_layout.addWidget(&m_helpRed);
    m_closeBtn.setObjectName(QStringLiteral("CloseBtn"));
    m_closeBtn.setText(tr("Закрыть"));
    m_buttonRow.addStretch(1);
    m_buttonRow.addWidget(&m_closeBtn);
    m_layout.addLayout(&m_buttonRow);
    connect(&m_closeBtn, &QPushButton::clicked, this, &QWidget::close);
    CloseOnEscape(*this);
    // Run last, once the text area sits in its layout, since it measures the text laid out there.
    FormCreate();
}

void TTemplateHelpFrm::FormCreate() {
    QFont font(QStringLiteral("Tahoma"));
    font.setPointSize(8);
    m_helpRed.setFont(font);
    m_helpRed.document()->setDefaultFont(font);
    m_helpRed.setTextColor(palette().color(QPalette::ButtonText));
    // Tab stops every half inch, as the samples are laid out.
    m_helpRed.setTabStopDistance(logicalDpiX() / 2.0);

    const QColor hotTrack = palette().color(QPalette::Link);
    QTextCursor cursor(m_helpRed.document());
    cursor.movePosition(QTextCursor::End);
    // Every run gets a fresh format: the palette's Link colour, with bold or normal weight by the
    // run's flag.
    for (const HelpRun& run : TemplateHelpRuns()) {
        QTextCharFormat format;
        format.setFontWeight(run.bold ? QFont::Bold : QFont::Normal);
        format.setForeground(hotTrack);
        cursor.setCharFormat(format);
        // A "\n" run starts a new paragraph instead of inserting a newline character; the format
        // is set again on the cursor in the new block.
        if (run.text == QLatin1String("\n")) {
            cursor.insertBlock();
            cursor.setCharFormat(format);
        } else {
            cursor.insertText(run.text);
        }
    }

    // The window keeps its small design size unless this system's font needs more room.
    QTextDocument& document = *m_helpRed.document();
    document.adjustSize();
    const QSize text(static_cast<int>(std::ceil(document.idealWidth())) + 4,
                     static_cast<int>(std::ceil(document.size().height())) + 4);
    // The floor is the design size less the 8-pixel margin on each side: 257 - 16 = 241 wide and
    // 114 - 16 = 98 high. For example, text measuring 230 by 120 after the 4-pixel allowance gives
    // 241 by 120.
    m_helpRed.setFixedSize(std::max(257 - 16, text.width()), std::max(114 - 16, text.height()));
    // The window then takes exactly the layout's size and cannot be resized.
    m_layout.setSizeConstraint(QLayout::SetFixedSize);
}

void TTemplateHelpFrm::ShowInFront() {
    if (m_owner != nullptr) {
        // PlaceOnce acts on the first call only; later calls leave the position alone.
        m_placement.PlaceOnce(*this, m_owner->frameGeometry());
        if (windowHandle() == nullptr) {
            // Creating the native window here makes windowHandle non-null, so the transient parent
            // can be set before showing.
            winId();
        }
        if (m_owner->windowHandle() != nullptr) {
            // Tying it to the owner's native window keeps it in front of the owner.
            windowHandle()->setTransientParent(m_owner->windowHandle());
        }
    }
    // For a window already open, show changes nothing, and raise and activateWindow bring it to
    // the front.
    show();
    raise();
    activateWindow();
}

}  // namespace kadrum
