/*
 * Gives the fuzz bodies a locale chosen by one input byte out of four fixed records: the
 * default-constructed one and three that override some fields of it. The array is built on the
 * first call and kept for the program's life, so the returned references stay valid; every other
 * field keeps the default LocaleDateSettings value.
 */
#include "FuzzLocales.h"

#include <array>

namespace kadrum::fuzz {

namespace {

// Comma as the decimal separator, empty designators and multi-byte Cyrillic month and day names,
// so that names are matched and written as UTF-8 of more than one byte per character.
LocaleDateSettings RussianLocale() {
    LocaleDateSettings locale;
    locale.dateSeparator = ".";
    locale.decimalSeparator = ",";
    locale.shortDatePattern = "dd.MM.yyyy";
    locale.longDatePattern = "d MMMM yyyy 'г.'";
    locale.amDesignator = "";
    locale.pmDesignator = "";
    locale.shortTimePattern = "H:mm";
    locale.longTimePattern = "H:mm:ss";
    locale.shortMonthNames = {"янв", "фев", "мар", "апр", "май", "июн",
                              "июл", "авг", "сен", "окт", "ноя", "дек"};
    locale.longMonthNames = {"Январь", "Февраль", "Март",     "Апрель",  "Май",    "Июнь",
                             "Июль",   "Август",  "Сентябрь", "Октябрь", "Ноябрь", "Декабрь"};
    locale.shortDayNames = {"Вс", "Пн", "Вт", "Ср", "Чт", "Пт", "Сб"};
    locale.longDayNames = {"воскресенье", "понедельник", "вторник", "среда",
                           "четверг",     "пятница",     "суббота"};
    locale.eraName = "н.э.";
    return locale;
}

// Only the separator and the four patterns are set; the names and designators stay at their
// defaults.
LocaleDateSettings IsoLocale() {
    LocaleDateSettings locale;
    locale.dateSeparator = "-";
    locale.shortDatePattern = "yyyy-MM-dd";
    locale.longDatePattern = "yyyy-MM-dd";
    locale.shortTimePattern = "HH:mm";
    locale.longTimePattern = "HH:mm:ss";
    return locale;
}

// An empty date separator, multi-byte time and decimal separators and designators, and time
// patterns that begin with AMPM.
LocaleDateSettings UnusualLocale() {
    LocaleDateSettings locale;
    locale.dateSeparator = "";
    locale.timeSeparator = "ч";
    locale.decimalSeparator = "٫";
    locale.shortDatePattern = "yyMMdd";
    locale.longDatePattern = "dddd, d MMMM yyyy gg";
    locale.amDesignator = "午前";
    locale.pmDesignator = "午後";
    locale.shortTimePattern = "AMPM h:mm";
    locale.longTimePattern = "AMPM h:mm:ss";
    return locale;
}

}  // namespace

const LocaleDateSettings& FuzzLocale(std::uint8_t choice) {
    static const std::array<LocaleDateSettings, 4> locales{LocaleDateSettings{}, RussianLocale(),
                                                           IsoLocale(), UnusualLocale()};
    // The byte is taken modulo 4, so every byte picks a record: 5 and 9 both give the Russian one.
    return locales[choice % locales.size()];
}

}  // namespace kadrum::fuzz
