// Feeds arbitrary bytes to the particle generator's description reader (with its nested
// particle recipe), runs a few steps of emission through a registry that makes both particle
// kinds, writes what it read and reads that back.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/base/framestep.h"
#include "core/base/stream.h"
#include "core/object/registry.h"
#include "core/object/zylinstance.h"
#include "core/sim/particles.h"
#include "support/testing/fuzz_testing.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzztesting::enterWorkFolder("particles_fuzz");
    static CZylInstance registry;
    registry.registerClass(category::ptcl, makeTag("ptcl"), &newObject<CParticle>);
    registry.registerClass(category::ptcl, makeTag("fcte"), &newObject<CFacetEffect>);
    gZylInstance = &registry;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<char> bytes(data, data + size);
    CMemoryStream in(bytes.data(), static_cast<std::uint32_t>(bytes.size()), "levl", 0, CStream::kTextMode);
    auto* generator = new (std::nothrow) CParticleGenerator;
    generator->readFrom(in, 1);
    frameStep = 0x4000;
    for (int i = 0; i < 4; ++i) {
        generator->simulate();
        if (generator->particleCount() != static_cast<std::int32_t>(generator->particles().size())) __builtin_trap();
        if (particlesInUse() > kParticlePoolSize + kFacetEffectPoolSize) __builtin_trap();
    }
    CCountingStream counting("levl", 1, CStream::kTextMode);
    generator->writeTo(counting, nullptr, nullptr);
    CMemoryStream out(counting.getCount() + 1, "levl", 1, CStream::kTextMode);
    generator->writeTo(out, nullptr, nullptr);
    out.rewind();
    auto* back = new (std::nothrow) CParticleGenerator;
    back->readFrom(out, 1);
    delete back;
    delete generator;
    if (particlesInUse() != 0) __builtin_trap();
    return 0;
}
