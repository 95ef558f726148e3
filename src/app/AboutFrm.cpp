/*
 * Builds the about dialog in code: the constructor sets each label's text and look, places the
 * labels in nested layouts, and leaves out the link rows whose addresses are empty. Clicks on the
 * two link labels reach the dialog through its event filter, which hands a web or mailto address
 * to OpenUrl. Tests can replace OpenUrl to see the address without opening anything. On showing,
 * m_placement centres the fixed-size window over its owner's window, or over the area ScreenAreaOf
 * gives when there is no owner.
 */
#include "app/AboutFrm.h"

#include <QDesktopServices>
#include <QFont>
#include <QMouseEvent>

#include "app/BuildInfo.h"
#include "app/Icons.h"
#include "base/ProjectVersion.h"

namespace kadrum {

namespace {

// If Times New Roman is missing, the Serif hint lets Qt fall back to another serif face.
QFont TimesBold(int pixelHeight) {
    QFont font(QStringLiteral("Times New Roman"));
    font.setStyleHint(QFont::Serif);
    font.setBold(true);
    font.setPixelSize(pixelHeight);
    return font;
}

// Sets only WindowText, the role a QLabel draws its text with, so the dedication stays black
// whatever text colour the style uses.
void Black(QLabel& label) {
    QPalette palette = label.palette();
    palette.setColor(QPalette::WindowText, Qt::black);
    label.setPalette(palette);
}

}  // namespace

// Plain number joining: major 1 and minor 1 give "1.1", and minor 10 gives "1.10", with no
// padding.
QString VersionNumberText(int major, int minor) {
    return QString::number(major) + QLatin1Char('.') + QString::number(minor);
}

TAboutFrm::TAboutFrm(QWidget* owner)
    : TAboutFrm(owner, QString::fromUtf8(buildinfo::HomePage),
                QString::fromUtf8(buildinfo::Email)) {}

TAboutFrm::TAboutFrm(QWidget* owner, const QString& homePage, const QString& email)
    : QDialog(owner), m_owner(owner) {
    setObjectName(QStringLiteral("AboutFrm"));
    setWindowTitle(tr("О программе \"Кадрум\""));
    // Set first, so the click handlers have a callable unless a caller replaces it.
    OpenUrl = [](const QUrl& url) { QDesktopServices::openUrl(url); };

    m_label1.setObjectName(QStringLiteral("Label1"));
    m_label1.setText(tr("Кадрум"));
    m_label1.setFont(TimesBold(21));
    m_image1.setObjectName(QStringLiteral("Image1"));
    m_image1.setPixmap(ProgramIcon().pixmap(32, 32));
    m_image1.setFixedSize(33, 33);
    m_image1.setAlignment(Qt::AlignCenter);
    m_versionLbl.setObjectName(QStringLiteral("VersionLbl"));
    // Only the prefix is set here; FormCreate appends the number at the end of construction.
    m_versionLbl.setText(tr("Версия "));

    m_label2.setObjectName(QStringLiteral("Label2"));
    m_label2.setText(tr("Кадрум переименовывает серии фотографий для удобной каталогизации."));
    m_label2.setWordWrap(true);
    // A fixed width with word wrap stops the paragraph from widening the dialog, whose size the
    // layout fixes.
    m_label2.setFixedWidth(297);
    m_label8.setObjectName(QStringLiteral("Label8"));
    m_label8.setText(
        tr("Имя файла составляется из даты файла или съемки фотографии "
           "и порядкового номера по указанному шаблону."));
    m_label8.setWordWrap(true);
    m_label8.setFixedWidth(297);

    m_label7.setObjectName(QStringLiteral("Label7"));
    m_label7.setText(tr("Посвящается"));
    m_label9.setObjectName(QStringLiteral("Label9"));
    m_label9.setText(tr("всем, кто снимает"));
    m_label9.setFont(TimesBold(19));
    m_label9.setAlignment(Qt::AlignCenter);
    m_label10.setObjectName(QStringLiteral("Label10"));
    m_label10.setText(tr("и бережно хранит свои фотографии."));
    for (QLabel* label : {&m_label7, &m_label9, &m_label10}) {
        Black(*label);
    }

    m_label3.setObjectName(QStringLiteral("Label3"));
    m_label3.setText(tr("Домашняя страница:"));
    m_label4.setObjectName(QStringLiteral("Label4"));
    m_label4.setText(homePage);
    MakeLink(m_label4);
    m_label5.setObjectName(QStringLiteral("Label5"));
    m_label5.setText(tr("Эл. почта:"));
    m_label6.setObjectName(QStringLiteral("Label6"));
    m_label6.setText(email);
    MakeLink(m_label6);
    // The dialog filters the mouse events of both link labels; see eventFilter.
    m_label4.installEventFilter(this);
    m_label6.installEventFilter(this);

    m_button1.setObjectName(QStringLiteral("Button1"));
    m_button1.setText(tr("OK"));
    m_button1.setDefault(true);
    connect(&m_button1, &QPushButton::clicked, this, &QDialog::accept);

    for (QFrame* line : {&m_bevel2, &m_bevel1, &m_bevel3}) {
        MakeLine(*line);
    }
    m_titleGrid.addWidget(&m_label1, 0, 0);
    m_titleGrid.addWidget(&m_image1, 0, 1, 2, 1, Qt::AlignRight | Qt::AlignTop);
    m_titleGrid.addWidget(&m_versionLbl, 1, 0);
    m_titleGrid.setColumnStretch(0, 1);
    m_linkGrid.setColumnMinimumWidth(0, 64);
    m_linkGrid.setColumnStretch(1, 1);
    // Counts the link rows placed. Rows close up, so an empty home page puts the e-mail row at row
    // 0.
    int linkRow = 0;
    if (!homePage.isEmpty()) {
        m_linkGrid.addWidget(&m_label3, linkRow, 0);
        m_linkGrid.addWidget(&m_label4, linkRow++, 1);
    }
    if (!email.isEmpty()) {
        m_linkGrid.addWidget(&m_label5, linkRow, 0);
        m_linkGrid.addWidget(&m_label6, linkRow++, 1);
    }
    m_buttonRow.addStretch(1);
    m_buttonRow.addWidget(&m_button1);
    m_buttonRow.addStretch(1);

    setLayout(&m_layout);
    m_layout.addLayout(&m_titleGrid);
    m_layout.addWidget(&m_bevel2);
    m_layout.addWidget(&m_label2);
    m_layout.addWidget(&m_label8);
    m_layout.addWidget(&m_bevel1);
    m_layout.addWidget(&m_label7);
    m_layout.addWidget(&m_label9);
    m_layout.addWidget(&m_label10);
    if (linkRow > 0) {
        m_layout.addWidget(&m_bevel3);
        m_layout.addLayout(&m_linkGrid);
    }
    m_layout.addStretch(1);
    m_layout.addLayout(&m_buttonRow);
    // Rows left out of the layout must not show up at the top-left corner.
    for (QWidget* unused : {static_cast<QWidget*>(&m_label3), static_cast<QWidget*>(&m_label4),
                            static_cast<QWidget*>(&m_label5), static_cast<QWidget*>(&m_label6),
                            static_cast<QWidget*>(&m_bevel3)}) {
        // Both layouts are checked because the link labels sit in m_linkGrid, not directly in
        // m_layout. A widget found in neither gets the dialog as its parent and is hidden.
        if (m_layout.indexOf(unused) < 0 && m_linkGrid.indexOf(unused) < 0) {
            unused->setParent(this);
            unused->hide();
        }
    }
    // SetFixedSize makes the window exactly the layout's size hint, so the user cannot resize it.
    m_layout.setSizeConstraint(QLayout::SetFixedSize);
    FormCreate();
}

void TAboutFrm::FormCreate() {
    m_versionLbl.setText(m_versionLbl.text() + VersionNumberText(version::Major, version::Minor));
}

void TAboutFrm::ShowModal() {
    exec();
}

void TAboutFrm::showEvent(QShowEvent* event) {
    // Shown, the layout has given the window its size; the screen does not show it yet. Centred
    // on the window it was opened from, where the user is looking.
    m_placement.PlaceOnce(
        *this, m_owner != nullptr ? m_owner->window()->frameGeometry() : ScreenAreaOf(nullptr));
    QDialog::showEvent(event);
}

void TAboutFrm::Label4Click() {
    // fromUserInput adds a scheme to a bare address, so the label can show the address without
    // one.
    OpenUrl(QUrl::fromUserInput(m_label4.text()));
}

void TAboutFrm::Label6Click() {
    // The label holds only the address; the mailto scheme makes the desktop open a mail program.
    OpenUrl(QUrl(QStringLiteral("mailto:") + m_label6.text()));
}

bool TAboutFrm::eventFilter(QObject* watched, QEvent* event) {
    // Only a left-button release counts as a click. The static_cast is sound because the event
    // type is checked first.
    if (event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        if (watched == &m_label4) {
            Label4Click();
            return true;
        }
        if (watched == &m_label6) {
            Label6Click();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TAboutFrm::MakeLink(QLabel& label) {
    QFont font = label.font();
    font.setUnderline(true);
    label.setFont(font);
    QPalette palette = label.palette();
    // Blue, underlined text and a pointing-hand cursor make a plain label look clickable; the
    // click itself arrives through eventFilter.
    palette.setColor(QPalette::WindowText, Qt::blue);
    label.setPalette(palette);
    label.setCursor(Qt::PointingHandCursor);
}

void TAboutFrm::MakeLine(QFrame& line) {
    line.setFrameShape(QFrame::HLine);
    line.setFrameShadow(QFrame::Sunken);
}

}  // namespace kadrum
