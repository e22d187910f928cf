#pragma once

// A fuzz target: one reader of outside input, driven by bytes. Each file in
// fuzz/targets/ defines one with VORN_FUZZ_TARGET(Name) { ... return 0; }.
//
// Built two ways from the same source:
//  - with VORN_FUZZ_ENGINE (test.sh --fuzz, clang, libFuzzer plus Address- and
//    UndefinedBehaviorSanitizer): the body is LLVMFuzzerTestOneInput of an
//    executable fuzz_<Name> of its own, and a target may add a structure-aware
//    mutator with VORN_FUZZ_MUTATOR;
//  - in the normal build: the body registers under its name, and the corpus
//    replay test (tests/fuzz) runs every file of fuzz/corpus/<Name>/ through
//    it, so the seeds and every crash ever found stay regression tests.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace VornFuzz {

using TestOneInput = int (*)(const uint8_t *data, size_t size);

struct Target
{
    const char *name;
    TestOneInput run;
};

// Every target registered in this executable (the replay build).
std::vector<Target> &targets();

struct Registrar
{
    Registrar(const char *name, TestOneInput run) { targets().push_back({name, run}); }
};

} // namespace VornFuzz

#ifdef VORN_FUZZ_ENGINE
#define VORN_FUZZ_TARGET(NAME) extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
// The mutator gets the input in place and may grow it up to maxSize.
#define VORN_FUZZ_MUTATOR(NAME)                                                                                    \
    extern "C" size_t LLVMFuzzerMutate(uint8_t *data, size_t size, size_t maxSize);                               \
    extern "C" size_t LLVMFuzzerCustomMutator(uint8_t *data, size_t size, size_t maxSize, unsigned int seed)
#else
#define VORN_FUZZ_TARGET(NAME)                                                                                     \
    static int vornFuzzRun##NAME(const uint8_t *data, size_t size);                                               \
    static const VornFuzz::Registrar vornFuzzRegistrar##NAME(#NAME, &vornFuzzRun##NAME);                          \
    static int vornFuzzRun##NAME(const uint8_t *data, size_t size)
#endif
