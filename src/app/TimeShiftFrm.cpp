/*
 * Provides the dialog that asks for a clock offset for a group of photos, plus conversions between
 * TDateTime and QDateTime. Prepare stores the photo pointers and fills the summary, the typed
 * fields from the suggested offset and the reference list, then chooses the typed way. Changing
 * the reference photo shows that photo's current time in the date-time field. The dialog's event
 * filter checks the radio button of whichever way's field gets focus, and Offset reads the result
 * from the checked way. Only pointers are kept, so the photos must outlive the use of the dialog.
 */
#include "app/TimeShiftFrm.h"

#include <set>
#include <string>

#include <QFocusEvent>
#include <QLineEdit>
#include <QPushButton>

#include "datetime/DateTime.h"
#include "qtlocale/QtLocaleDateSettings.h"

namespace kadrum {

namespace {

// The photo's time as the camera wrote it, before any offset.
TDateTime OwnTime(const TFileInfo& photo) {
    // A ShotTime of 0 counts as none, and the file's time is used instead.
    return photo.ShotTime != 0 ? photo.ShotTime : photo.FileTime;
}

void SetUpSpin(QSpinBox& spin, int maximum, const QString& suffix) {
    // The lower bound is 0 because the sign is chosen apart, in m_signCbx.
    spin.setRange(0, maximum);
    spin.setSuffix(suffix);
}

}  // namespace

QDateTime ToQDateTime(TDateTime value) {
    // Each part goes to Qt unchanged, and the QDateTime constructor takes them as local time.
    const DateTimeParts parts = DecodeDateTime(value);
    return QDateTime(QDate(parts.year, parts.month, parts.day),
                     QTime(parts.hour, parts.minute, parts.second, parts.millisecond));
}

TDateTime FromQDateTime(const QDateTime& value) {
    const QDate date = value.date();
    const QTime time = value.time();
    // The inverse of ToQDateTime: date and time are encoded separately from Qt's fields, then
    // combined.
    return CombineDateAndTime(EncodeDate(date.year(), date.month(), date.day()),
                              EncodeTime(time.hour(), time.minute(), time.second(), time.msec()));
}

TypingDateTimeEdit::TypingDateTimeEdit(QWidget* parent) : QDateTimeEdit(parent) {
    // The filter watches the inner line edit, because that is where the mouse clicks land.
    lineEdit()->installEventFilter(this);
}

bool TypingDateTimeEdit::eventFilter(QObject* watched, QEvent* event) {
    // The base class handles the event first, and its result is returned as is, so this only adds
    // to its behaviour.
    const bool handled = QDateTimeEdit::eventFilter(watched, event);
    // Once the click has placed the cursor, the part it is in is selected, as a double click
    // would select it.
    if (watched == lineEdit() && event->type() == QEvent::MouseButtonRelease &&
        !lineEdit()->hasSelectedText() && currentSection() != NoSection) {
        // A selection the user dragged is left alone; only a plain click selects the section.
        setSelectedSection(currentSection());
    }
    return handled;
}

TTimeShiftFrm::TTimeShiftFrm(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("TimeShiftFrm"));
    setWindowTitle(tr("Сдвиг времени"));
    m_summaryLbl.setObjectName(QStringLiteral("SummaryLbl"));
    m_summaryLbl.setWordWrap(true);

    m_typedRbt.setText(tr("&Сдвинуть на"));
    m_typedRbt.setChecked(true);
    // Index 0 is "+" and index 1 is "−"; Prepare and Offset both treat index 1 as a negative
    // offset.
    m_signCbx.addItems({QStringLiteral("+"), QStringLiteral("−")});
    // Days go up to 36500. Hours, minutes and seconds go to one less than the next unit (23, 59,
    // 59), so the parts never overlap.
    SetUpSpin(m_daysSpn, 36500, tr(" дн."));
    SetUpSpin(m_hoursSpn, 23, tr(" ч"));
    SetUpSpin(m_minutesSpn, 59, tr(" мин"));
    SetUpSpin(m_secondsSpn, 59, tr(" с"));
    // The radio button spans all five columns of row 0; the sign and the four parts sit below it
    // in row 1.
    m_typedLayout.addWidget(&m_typedRbt, 0, 0, 1, 5);
    m_typedLayout.addWidget(&m_signCbx, 1, 0);
    m_typedLayout.addWidget(&m_daysSpn, 1, 1);
    m_typedLayout.addWidget(&m_hoursSpn, 1, 2);
    m_typedLayout.addWidget(&m_minutesSpn, 1, 3);
    m_typedLayout.addWidget(&m_secondsSpn, 1, 4);

    m_referenceRbt.setText(tr("По &опорному снимку"));
    m_trueTimeEdt.setTimeSpec(Qt::LocalTime);
    m_referenceLbl.setText(tr("Сн&имок:"));
    // The buddies let the labels' shortcuts move focus to the fields. That focus then selects the
    // reference way through eventFilter.
    m_referenceLbl.setBuddy(&m_referenceCbx);
    m_trueTimeLbl.setText(tr("&Настоящее время съемки:"));
    m_trueTimeLbl.setBuddy(&m_trueTimeEdt);
    m_referenceLayout.addRow(&m_referenceLbl, &m_referenceCbx);
    m_referenceLayout.addRow(&m_trueTimeLbl, &m_trueTimeEdt);

    m_buttons.addButton(QDialogButtonBox::Ok);
    m_buttons.addButton(tr("Отмена"), QDialogButtonBox::RejectRole);
    connect(&m_buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(&m_buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    m_layout.addWidget(&m_summaryLbl);
    m_layout.addLayout(&m_typedLayout);
    m_layout.addSpacing(8);
    m_layout.addWidget(&m_referenceRbt);
    m_layout.addLayout(&m_referenceLayout);
    m_layout.addWidget(&m_buttons);
    setLayout(&m_layout);

    // Each change of reference photo refills the true-time field with that photo's current time.
    connect(&m_referenceCbx, &QComboBox::currentIndexChanged, this, [this] { ReferenceChanged(); });
    // The fields of both ways stay enabled, so that a click in one of them starts typing there;
    // the radio buttons tell which way is in use.
    for (QWidget* const field :
         std::initializer_list<QWidget*>{&m_signCbx, &m_daysSpn, &m_hoursSpn, &m_minutesSpn,
                                         &m_secondsSpn, &m_referenceCbx, &m_trueTimeEdt}) {
        // The dialog filters these fields' events, so its eventFilter sees their FocusIn.
        field->installEventFilter(this);
    }
}

bool TTimeShiftFrm::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn) {
        // Focus in the reference list or in the true-time field checks the reference way; focus in
        // any other watched field checks the typed way. The event still goes on to the base
        // filter.
        const bool reference = watched == &m_referenceCbx || watched == &m_trueTimeEdt;
        (reference ? m_referenceRbt : m_typedRbt).setChecked(true);
    }
    return QDialog::eventFilter(watched, event);
}

void TTimeShiftFrm::Prepare(const std::vector<const TFileInfo*>& photos, TDateTime suggested) {
    m_photos = photos;
    // The time as the list writes it, in the locale of the moment.
    m_trueTimeEdt.setDisplayFormat(QtDateTimeFormat(*CurrentLocaleDateSettings()));
    std::set<std::string> cameras;
    for (const TFileInfo* photo : photos) {
        // The set drops duplicates and sorts by byte order, and every photo without a camera
        // shares one "unknown camera" entry. For example, three photos, two from one camera and
        // one without a camera, give two names.
        cameras.insert(photo->Camera.empty() ? tr("неизвестная камера").toStdString()
                                             : photo->Camera);
    }
    QStringList cameraNames;
    for (const std::string& camera : cameras) {
        cameraNames.append(QString::fromStdString(camera));
    }
    m_summaryLbl.setText(tr("Снимков: %1. Камеры: %2.")
                             .arg(photos.size())
                             .arg(cameraNames.join(QStringLiteral(", "))));

    const TimeOffsetParts parts = PartsOfTimeOffset(suggested);
    // A negative suggestion selects "−" at index 1, and the spins get its magnitude split into
    // parts.
    m_signCbx.setCurrentIndex(parts.negative ? 1 : 0);
    m_daysSpn.setValue(parts.days);
    m_hoursSpn.setValue(parts.hours);
    m_minutesSpn.setValue(parts.minutes);
    m_secondsSpn.setValue(parts.seconds);

    // Clearing the list fires currentIndexChanged with -1, which ReferenceChanged's range check
    // ignores.
    m_referenceCbx.clear();
    for (const TFileInfo* photo : photos) {
        const std::string& path = photo->FileName;
        // With no '/' in the path, rfind gives npos, and npos + 1 wraps to 0, so the whole path is
        // shown.
        m_referenceCbx.addItem(QString::fromStdString(path.substr(path.rfind('/') + 1)));
    }
    // Each Prepare starts with the typed way chosen, whatever the last use chose.
    m_typedRbt.setChecked(true);
    // Fills the true-time field for the current reference photo. With no photos the index is -1,
    // and the field keeps its old value.
    ReferenceChanged();
}

void TTimeShiftFrm::ReferenceChanged() {
    const int index = m_referenceCbx.currentIndex();
    if (index >= 0 && size_t(index) < m_photos.size()) {
        const TFileInfo& photo = *m_photos[size_t(index)];
        // Shows the time the photo has now: its own time plus the offset already applied. For
        // example, a photo shot at 10:00 with an offset of +1 hour shows 11:00.
        m_trueTimeEdt.setDateTime(ToQDateTime(OwnTime(photo) + photo.TimeOffset));
    }
}

TDateTime TTimeShiftFrm::Offset() const {
    // The typed way: sign index 1 means negative, and the spin values go unchanged to
    // TimeOffsetFromParts.
    if (m_typedRbt.isChecked()) {
        return TimeOffsetFromParts({m_signCbx.currentIndex() == 1, m_daysSpn.value(),
                                    m_hoursSpn.value(), m_minutesSpn.value(),
                                    m_secondsSpn.value()});
    }
    const int index = m_referenceCbx.currentIndex();
    // With no reference photo chosen, or no photos at all, there is no shift: 0.
    if (index < 0 || size_t(index) >= m_photos.size()) {
        return 0;
    }
    // The reference way: the offset comes from the chosen photo and the true time typed for it.
    return OffsetForTrueTime(*m_photos[size_t(index)], FromQDateTime(m_trueTimeEdt.dateTime()));
}

}  // namespace kadrum
