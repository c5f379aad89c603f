// Entity State PDU with two articulated parts (176 bytes): encoding from a
// repository and decoding received bytes back into one (ns per PDU, medians
// of interleaved repetitions; goal 100 ns or less each).
#include <benchmark/benchmark.h>
#include <qvdis/disPduFactory.h>
#include <qvdis/entityStatePdu.h>
#include <vector>

#include "ratioReporter.h"

namespace {
// Times the two directions separately on the same entity, which this function builds. Encoding
// repeats setState on one PDU; decoding starts from bytes encoded once beforehand and goes through
// the factory. RatioReporter keeps the time of each, and main prints it beside the goal after the
// runs.
DtEntityStateRepository twoPartEntity() {
  DtEntityStateRepository esr;
  esr.setEntityId(DtEntityIdentifier(1, 2, 3));
  esr.setEntityType(DtEntityType(1, 1, 225, 1, 1, 3, 0));
  esr.setGuise(esr.entityType());
  esr.setMarkingText("TANK 12");
  esr.setLocation(DtVector64(-2430000.5, -4700000.25, 3600000.125));
  esr.setVelocity(DtVector32(10, 0, 0));
  esr.setOrientation(DtTaitBryan(1.0, 0.0, 0.0));
  DtArticulatedPart* turret = esr.articulatedPartList().partByType(DtApPrimaryTurret1);
  DtArticulatedPart* gun = esr.articulatedPartList().partByType(DtApPrimaryGun1);
  turret->setParameter(DtApAzimuth, 0.5f);
  gun->setParameter(DtApElevation, 0.1f);
  gun->attachTo(turret);
  return esr;
}

void BM_EntityStateEncode(benchmark::State& state) {
  DtEntityStateRepository esr = twoPartEntity();
  DtEntityStatePdu pdu;
  for (auto _ : state) {
    pdu.setState(esr);
    benchmark::DoNotOptimize(pdu.packet());
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_EntityStateEncode);

// The loop covers createPdu, getState and the delete of the PDU, which the caller owns, so the
// cost of creating and destroying it is part of the figure. The downcast relies on the bytes
// coming from a DtEntityStatePdu.
void BM_EntityStateDecode(benchmark::State& state) {
  DtEntityStatePdu sent;
  sent.setState(twoPartEntity());
  std::vector<unsigned char> bytes(sent.packet(), sent.packet() + sent.length());
  DtDisPduFactory factory;
  DtEntityStateRepository esr;
  for (auto _ : state) {
    DtPdu* pdu = factory.createPdu(bytes.data(), static_cast<int>(bytes.size()));
    static_cast<DtEntityStatePdu*>(pdu)->getState(esr, 1.0);
    benchmark::DoNotOptimize(esr.location());
    delete pdu;
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_EntityStateDecode);
}  // namespace

int main(int argc, char** argv) {
  std::vector<char*> args = withDefaultRepetitions(argc, argv);
  // The vector ends with a null pointer that is not an argument: with a bare command line it holds
  // 1 + 3 + 1 entries, so argc is 4.
  argc = static_cast<int>(args.size()) - 1;
  argv = args.data();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  // These names must match the benchmark functions; for an unknown name nanos() returns -1 and
  // nothing is printed.
  for (const char* name : {"BM_EntityStateEncode", "BM_EntityStateDecode"})
    if (reporter.nanos(name) > 0) std::printf("%s: %.1f ns per PDU (goal: <= 100 ns)\n", name, reporter.nanos(name));
  benchmark::Shutdown();
  return 0;
}
