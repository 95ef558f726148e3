/*
 * Gives the sample corpus folder; KADRUM_CORPUS at run time wins only when it is set and not
 * empty.
 */
#include "common/Corpus.h"

#include <cstdlib>

namespace kadrum::testing {

const char* CorpusDirectory() {
    const char* corpus = std::getenv("KADRUM_CORPUS");
    return corpus != nullptr && *corpus != '\0' ? corpus : KADRUM_CONFIGURED_CORPUS;
}

}  // namespace kadrum::testing
