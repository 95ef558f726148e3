/*
 * Drops each '&' that has a character after it and keeps that character, so "&&" gives "&" and a
 * final '&' stays.
 */
#include "app/Mnemonics.h"

namespace kadrum {

QString WithoutMnemonic(const QString& caption) {
    QString plain;
    plain.reserve(caption.size());
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption[i] == QLatin1Char('&') && i + 1 < caption.size()) {
            ++i;
        }
        plain += caption[i];
    }
    return plain;
}

}  // namespace kadrum
