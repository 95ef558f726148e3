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

// A date-time field that takes typing at once: a click selects the part of the date or the time
// under the pointer, so that the digits typed next replace it.
class TypingDateTimeEdit : public QDateTimeEdit {
    Q_OBJECT
  public:
    explicit TypingDateTimeEdit(QWidget* parent = nullptr);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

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
    QLabel& ReferenceLbl() { return m_referenceLbl; }
    QLabel& TrueTimeLbl() { return m_trueTimeLbl; }

  protected:
    // A field of either way of giving the offset chooses that way when it gets the keyboard.
    bool eventFilter(QObject* watched, QEvent* event) override;
    QLabel& SummaryLbl() { return m_summaryLbl; }

  private:
    void ReferenceChanged();

    std::vector<const TFileInfo*> m_photos;
    QLabel m_summaryLbl;
    QRadioButton m_typedRbt;
    QComboBox m_signCbx;
    QSpinBox m_daysSpn;
    QSpinBox m_hoursSpn;
    QSpinBox m_minutesSpn;
    QSpinBox m_secondsSpn;
    QRadioButton m_referenceRbt;
    QLabel m_referenceLbl;
    QComboBox m_referenceCbx;
    QLabel m_trueTimeLbl;
    TypingDateTimeEdit m_trueTimeEdt;
    QDialogButtonBox m_buttons;

    QVBoxLayout m_layout;
    QGridLayout m_typedLayout;
    QFormLayout m_referenceLayout;
};

// Between the program's date-time values and Qt's, in local wall-clock time.
QDateTime ToQDateTime(TDateTime value);
TDateTime FromQDateTime(const QDateTime& value);

}  // namespace kadrum
