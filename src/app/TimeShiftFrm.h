#pragma once

#include <vector>

#include <QComboBox>
#include <QDateTimeEdit>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "photolist/FileInfo.h"

namespace kadrum {

// Asks for the clock offset of the selected photos: typed as a signed number of days, hours,
// minutes and seconds, or as the true time of one reference photo.
class TTimeShiftFrm : public QDialog {
    Q_OBJECT
  public:
    explicit TTimeShiftFrm(QWidget* parent = nullptr);

    // Fills the window for these photos; `suggested` is offered in the typed form.
    void Prepare(const std::vector<const TFileInfo*>& photos, TDateTime suggested);
    // The offset the user chose; valid after the window was accepted.
    TDateTime Offset() const;

    QRadioButton& TypedRbt() { return m_typedRbt; }
    QRadioButton& ReferenceRbt() { return m_referenceRbt; }
    QComboBox& SignCbx() { return m_signCbx; }
    QSpinBox& DaysSpn() { return m_daysSpn; }
    QSpinBox& HoursSpn() { return m_hoursSpn; }
    QSpinBox& MinutesSpn() { return m_minutesSpn; }
    QSpinBox& SecondsSpn() { return m_secondsSpn; }
    QComboBox& ReferenceCbx() { return m_referenceCbx; }
    QDateTimeEdit& TrueTimeEdt() { return m_trueTimeEdt; }
    QLabel& SummaryLbl() { return m_summaryLbl; }

  private:
    void ReferenceChanged();
    void ModeChanged();

    std::vector<const TFileInfo*> m_photos;
    QLabel m_summaryLbl;
    QRadioButton m_typedRbt;
    QComboBox m_signCbx;
    QSpinBox m_daysSpn;
    QSpinBox m_hoursSpn;
    QSpinBox m_minutesSpn;
    QSpinBox m_secondsSpn;
    QRadioButton m_referenceRbt;
    QComboBox m_referenceCbx;
    QDateTimeEdit m_trueTimeEdt;
    QDialogButtonBox m_buttons;

    QVBoxLayout m_layout;
    QGridLayout m_typedLayout;
    QFormLayout m_referenceLayout;
};

// Between the program's date-time values and Qt's, in local wall-clock time.
QDateTime ToQDateTime(TDateTime value);
TDateTime FromQDateTime(const QDateTime& value);

}  // namespace kadrum
