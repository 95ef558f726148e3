#pragma once

namespace kadrum::testing {

// The sample corpus of camera files: $KADRUM_CORPUS when the tests run with it set, else the
// folder the build was configured with ($KADRUM_CORPUS then, else ../shared/corpus beside the
// sources). Tests skip when the files they need are not there.
const char* CorpusDirectory();

}  // namespace kadrum::testing
