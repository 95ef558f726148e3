// The libFuzzer entry of one target; KADRUM_FUZZ_BODY names its body (FuzzBodies.h).
#include <cstdio>
#include <cstdlib>

#include "FuzzBodies.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const kadrum::fuzz::Finding finding = kadrum::fuzz::KADRUM_FUZZ_BODY({data, size});
    if (!finding.empty()) {
        std::fprintf(stderr, "==kadrum finding== %s\n", finding.c_str());
        std::abort();
    }
    return 0;
}
