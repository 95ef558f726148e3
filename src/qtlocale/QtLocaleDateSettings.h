#pragma once

#include <QLocale>

#include "datetime/LocaleDateSettings.h"

namespace kadrum {

// The record translated from a Qt locale into the template language, with the defaults of
// LocaleDateSettings for the items that the locale cannot give.
LocaleDateSettings LocaleDateSettingsFromQLocale(const QLocale& locale);

// Reads QLocale::system() and makes it the current record.
void ReloadSystemLocaleDateSettings();

}  // namespace kadrum
