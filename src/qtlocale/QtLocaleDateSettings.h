#pragma once

#include <QLocale>
#include <QString>

#include "datetime/LocaleDateSettings.h"

namespace kadrum {

// The record translated from a Qt locale into the template language, with the defaults of
// LocaleDateSettings for the items that the locale cannot give.
LocaleDateSettings LocaleDateSettingsFromQLocale(const QLocale& locale);

// The record's date and time with seconds, as the photo list writes them, in the format
// language of Qt's date-time fields ("M/d/yy h:mm:ss AP"), so that a field shows a time the way
// the list does.
QString QtDateTimeFormat(const LocaleDateSettings& settings);

// Reads QLocale::system() and makes it the current record.
void ReloadSystemLocaleDateSettings();

}  // namespace kadrum
