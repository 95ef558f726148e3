// The libFuzzer entry of one target; KADRUM_FUZZ_BODY names its body (FuzzBodies.h).
#include <cstdio>
#include <cstdlib>

#include "FuzzBodies.h"

// AddressSanitizer keeps freed memory in quarantine, to catch a use after free, before it is
// reused. Its default of 256 MB holds the memory of tens of thousands of inputs, so each input
// allocates cold memory, faulted in and cleared anew; 10 MB (as OSS-Fuzz runs its targets) still
// spans hundreds of inputs. ASAN_OPTIONS overrides it.
extern "C" const char* __asan_default_options() {
    return "quarantine_size_mb=10";
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const kadrum::fuzz::Finding finding = kadrum::fuzz::KADRUM_FUZZ_BODY({data, size});
    if (!finding.empty()) {
        std::fprintf(stderr, "==kadrum finding== %s\n", finding.c_str());
        std::abort();
    }
    return 0;
}
