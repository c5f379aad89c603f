// What a receiver pays per control PDU: the creator of kind 202 builds the
// object from received bytes, every field is read, the object is deleted.
// Beside each, a memcpy of the same bytes, and the ratio of the two.
#include <benchmark/benchmark.h>
#include <cstring>
#include <vector>
#include <vistrelControl.h>

#include "ratioReporter.h"

namespace {

// Encodes three kinds of control PDU with the library's own setters, then times turning those
// bytes back into objects. Each benchmark builds its bytes once before the loop; an iteration
// passes them to create, reads the fields through DoNotOptimize and deletes the object. A memcpy
// benchmark over the same builder's bytes gives the reference. The pairs are joined only in main,
// by benchmark name, so a further PDU kind needs a builder, two registered benchmarks and a
// printRatio call with matching names.
typedef std::vector<unsigned char> Bytes;

// Copies length() bytes out of the packet, because the PDU is a local of the builder and is gone
// once the builder returns.
template <class Pdu>
Bytes bytesOf(const Pdu& p) {
  return Bytes(p.packet(), p.packet() + p.length());
}

// An absolute eyepoint as a controller sends it.
Bytes viewControlBytes() {
  DtAbsoluteVCPdu p;
  p.setViewerId(DtEntityIdentifier(1, 2, 3));
  p.setSenderId(DtEntityIdentifier(4, 5, 6));
  p.setWorldLocation(DtVector64(1000.5, -2000.25, 300.0));
  p.setOrientation(DtTaitBryan(0.5, -0.25, 0.125));
  p.setIgnoreFlags(0xFFFFFFC0ul);
  return bytesOf(p);
}

// An options PDU with a handful of options set, texts among them.
Bytes optionsBytes() {
  // Options not set here are read by BM_OptionsDecode all the same, so its time covers present and
  // absent ones.
  DtOptionsPdu p;
  p.setViewerId(DtEntityIdentifier(1, 2, 3));
  p.setSenderId(DtEntityIdentifier(4, 5, 6));
  p.setTimeOfDay(13.5);
  p.setFog(true);
  p.setFarClip(25000.0);
  p.setDatabaseToLoad("bay_area.ive");
  p.setDate("2025-06-01");
  p.setVideoCaptureDirectory("/var/capture");
  p.setVideoCaptureFramesPerSecond(30);
  return bytesOf(p);
}

// A 3D line between two entities with two segments of their own look.
Bytes lineBytes() {
  DtVdcLinePdu p;
  p.setViewerId(DtEntityIdentifier(1, 2, 3));
  p.setObjectId(77);
  p.setType(DtVdc3DLine);
  p.attachTo(DtEntityIdentifier(1, 1, 10), DtEntityIdentifier(1, 1, 11));
  p.setOffset(DtVector64(0, 0, 5));
  // Two segments, so the indexed setters below use 0 and 1, and the segment loop in BM_LineDecode
  // runs twice.
  p.setNumSegments(2);
  const unsigned char red[4] = {255, 0, 0, 255}, blue[4] = {0, 0, 255, 128};
  p.setColor(0u, red);
  p.setColor(1u, blue);
  // The shares of the two segments, 40 and 60, add up to 100.
  p.setPercentage(0, 40);
  p.setPercentage(1, 60);
  p.setThickness(0u, 2);
  p.setThickness(1u, 4);
  // Only segment 1 gets an arrow style; for segment 0 the decoder reads back whatever the PDU
  // holds without one.
  p.setArrowStyle(1u, DtVdcLinePdu::DtVdcStyleArrowEnd);
  p.setCheckLos(true);
  return bytesOf(p);
}

// The creator as a PDU factory calls it: over the received bytes.
DtPdu* create(const Bytes& b) {
  // The holder lives for this call only, while the bytes belong to the caller and outlast the
  // returned object in each benchmark. The caller has to delete that object.
  DtBufferPlaceHolder holder(b.data(), static_cast<int>(b.size()));
  // The header pointer and the holder refer to the same memory; nothing is parsed or copied here
  // beforehand.
  return DtVistrelControlPdu::create(reinterpret_cast<const DtNetPduHeader*>(b.data()), &holder, nullptr);
}

// Takes the common base class, so the three decode benchmarks share it. DoNotOptimize makes the
// compiler treat each result as used; otherwise inlined getters could be dropped and the read
// would cost nothing.
void readHeader(const DtVistrelControlPdu& p) {
  benchmark::DoNotOptimize(p.viewerId());
  benchmark::DoNotOptimize(p.senderId());
  benchmark::DoNotOptimize(p.viewerCommand());
  benchmark::DoNotOptimize(p.statusCommand());
}

void BM_ViewControlDecode(benchmark::State& state) {
  // Built outside the loop, so encoding is not part of the measured time.
  const Bytes b = viewControlBytes();
  for (auto _ : state) {
    DtPdu* pdu = create(b);
    // The cast is unchecked and relies on viewControlBytes having encoded this very class. Bytes
    // from another builder would make the reads below undefined.
    const DtAbsoluteVCPdu& p = *static_cast<DtAbsoluteVCPdu*>(pdu);
    readHeader(p);
    benchmark::DoNotOptimize(p.ignoreFlags());
    benchmark::DoNotOptimize(p.worldLocation());
    benchmark::DoNotOptimize(p.orientation());
    // Inside the loop on purpose: destruction is part of what a PDU costs, and without it memory
    // would grow with every iteration.
    delete pdu;
  }
}

void BM_OptionsDecode(benchmark::State& state) {
  const Bytes b = optionsBytes();
  for (auto _ : state) {
    DtPdu* pdu = create(b);
    const DtOptionsPdu& p = *static_cast<DtOptionsPdu*>(pdu);
    readHeader(p);
    // Asks for each option number from 0 to 64, whether optionsBytes set it or not.
    for (int o = 0; o < 65; ++o) benchmark::DoNotOptimize(p.optionPresent(static_cast<DtVistrelOption>(o)));
    benchmark::DoNotOptimize(p.overlayOption());
    benchmark::DoNotOptimize(p.locatorRange());
    benchmark::DoNotOptimize(p.smoothing());
    benchmark::DoNotOptimize(p.smoothingPeriod());
    benchmark::DoNotOptimize(p.sound());
    benchmark::DoNotOptimize(p.entityLabels());
    benchmark::DoNotOptimize(p.trailingEffects());
    benchmark::DoNotOptimize(p.trajectoryHistory());
    benchmark::DoNotOptimize(p.recording());
    benchmark::DoNotOptimize(p.aggregateLevel());
    benchmark::DoNotOptimize(p.aggregateHighestOnly());
    benchmark::DoNotOptimize(p.aggregatesAltitudeControlled());
    benchmark::DoNotOptimize(p.nestedAggregates());
    benchmark::DoNotOptimize(p.nestedEntities());
    benchmark::DoNotOptimize(p.groundClamping());
    benchmark::DoNotOptimize(p.clampRange());
    benchmark::DoNotOptimize(p.followGround());
    benchmark::DoNotOptimize(p.constrainWithFloor());
    benchmark::DoNotOptimize(p.floor());
    // Set to 13.5 by the builder, unlike the clip and fog distances around it other than the far
    // clip, so getters with and without a stored value alternate here.
    benchmark::DoNotOptimize(p.timeOfDay());
    benchmark::DoNotOptimize(p.nearClip());
    benchmark::DoNotOptimize(p.farClip());
    benchmark::DoNotOptimize(p.fov());
    benchmark::DoNotOptimize(p.fog());
    benchmark::DoNotOptimize(p.nearFog());
    benchmark::DoNotOptimize(p.farFog());
    benchmark::DoNotOptimize(p.texture());
    benchmark::DoNotOptimize(p.databaseToLoad());
    benchmark::DoNotOptimize(p.stepsize());
    benchmark::DoNotOptimize(p.turnrate());
    benchmark::DoNotOptimize(p.date());
    benchmark::DoNotOptimize(p.incrementStepsize());
    benchmark::DoNotOptimize(p.incrementTurnrate());
    benchmark::DoNotOptimize(p.decrementStepsize());
    benchmark::DoNotOptimize(p.decrementTurnrate());
    benchmark::DoNotOptimize(p.xr());
    benchmark::DoNotOptimize(p.hatLabels());
    benchmark::DoNotOptimize(p.showNextModelSet());
    benchmark::DoNotOptimize(p.showPrevModelSet());
    benchmark::DoNotOptimize(p.currentModelSet());
    benchmark::DoNotOptimize(p.showPrevTextureSet());
    benchmark::DoNotOptimize(p.showNextTextureSet());
    benchmark::DoNotOptimize(p.currentTextureSet());
    benchmark::DoNotOptimize(p.terrainScale());
    benchmark::DoNotOptimize(p.objectScale());
    benchmark::DoNotOptimize(p.clouds());
    benchmark::DoNotOptimize(p.skyDome());
    benchmark::DoNotOptimize(p.exit());
    benchmark::DoNotOptimize(p.mirroring());
    benchmark::DoNotOptimize(p.mirrorMessageEveryFrame());
    benchmark::DoNotOptimize(p.broadcasting());
    benchmark::DoNotOptimize(p.clusteringLabels());
    benchmark::DoNotOptimize(p.tacticalGraphicsLabels());
    benchmark::DoNotOptimize(p.tacticalGraphics());
    benchmark::DoNotOptimize(p.showAggregates());
    benchmark::DoNotOptimize(p.showEmitters());
    benchmark::DoNotOptimize(p.videoCaptureCommand());
    benchmark::DoNotOptimize(p.videoCaptureFilename());
    // The directory was set by optionsBytes, the file names around it were not, so text getters
    // are timed in both cases.
    benchmark::DoNotOptimize(p.videoCaptureDirectory());
    benchmark::DoNotOptimize(p.videoCaptureFilenameBase());
    benchmark::DoNotOptimize(p.videoCaptureRecordInsets());
    benchmark::DoNotOptimize(p.videoCaptureFramesPerSecond());
    benchmark::DoNotOptimize(p.constrainedToAll());
    benchmark::DoNotOptimize(p.blockedDistance());
    benchmark::DoNotOptimize(p.useNearClipForBlockedDistance());
    benchmark::DoNotOptimize(p.featureFilename());
    benchmark::DoNotOptimize(p.featureCommand());
    delete pdu;
  }
}

void BM_LineDecode(benchmark::State& state) {
  const Bytes b = lineBytes();
  for (auto _ : state) {
    DtPdu* pdu = create(b);
    const DtVdcLinePdu& p = *static_cast<DtVdcLinePdu*>(pdu);
    readHeader(p);
    benchmark::DoNotOptimize(p.objectId());
    benchmark::DoNotOptimize(p.type());
    benchmark::DoNotOptimize(p.paramVersion());
    benchmark::DoNotOptimize(p.attachmentType());
    // Index 0 and 1 are the two ends of the line, matching the two entities given to attachTo in
    // lineBytes.
    for (int a = 0; a < 2; ++a) {
      benchmark::DoNotOptimize(p.relativeLocation(a));
      benchmark::DoNotOptimize(p.attachEntityId(a));
      benchmark::DoNotOptimize(p.attachObjectId(a));
      benchmark::DoNotOptimize(p.position(a));
    }
    benchmark::DoNotOptimize(p.offset());
    benchmark::DoNotOptimize(p.color());
    benchmark::DoNotOptimize(p.flashing());
    // The bound comes from the decoded object and not from a constant. With the 2 segments of
    // lineBytes the loop makes 2 x 6 = 12 indexed reads.
    const unsigned n = p.numSegments();
    for (unsigned i = 0; i < n; ++i) {
      benchmark::DoNotOptimize(p.percentage(i));
      benchmark::DoNotOptimize(p.thickness(i));
      benchmark::DoNotOptimize(p.pattern(i));
      benchmark::DoNotOptimize(p.arrowStyle(i));
      benchmark::DoNotOptimize(p.appearance(i));
      benchmark::DoNotOptimize(p.color(i));
    }
    benchmark::DoNotOptimize(p.checkLos());
    benchmark::DoNotOptimize(p.projected());
    delete pdu;
  }
}

// The reference: the same bytes copied once.
void memcpyOf(benchmark::State& state, const Bytes& b) {
  // Allocated once ahead of the loop, so the reference holds the bare copy, whereas a decode
  // iteration also pays for creating and deleting its object.
  Bytes to(b.size());
  for (auto _ : state) {
    benchmark::DoNotOptimize(b.data());
    std::memcpy(to.data(), b.data(), b.size());
    // Makes the compiler assume that memory is read at this point. The copy's target is not used
    // otherwise, and the memcpy might be removed as a dead write.
    benchmark::ClobberMemory();
  }
}
// The temporary bytes live until the call to memcpyOf returns, so passing them by reference holds
// for the whole loop.
void BM_ViewControlMemcpy(benchmark::State& state) { memcpyOf(state, viewControlBytes()); }
void BM_OptionsMemcpy(benchmark::State& state) { memcpyOf(state, optionsBytes()); }
void BM_LineMemcpy(benchmark::State& state) { memcpyOf(state, lineBytes()); }

// Registration takes the function's name as the benchmark's name. The strings given to printRatio
// in main repeat these names, so a rename has to be made in both places.
BENCHMARK(BM_ViewControlDecode);
BENCHMARK(BM_ViewControlMemcpy);
BENCHMARK(BM_OptionsDecode);
BENCHMARK(BM_OptionsMemcpy);
BENCHMARK(BM_LineDecode);
BENCHMARK(BM_LineMemcpy);

}  // namespace

int main(int argc, char** argv) {
  std::vector<char*> args = withDefaultRepetitions(argc, argv);
  // Leaves the vector's last element out of the argument count. Initialize then removes the flags
  // it knows from this array, so args must stay alive.
  argc = static_cast<int>(args.size()) - 1;
  argv = args.data();
  benchmark::Initialize(&argc, argv);
  // Whatever Initialize did not recognise is still in argv; a mistyped flag ends the program here,
  // before the long run.
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::printf("\nPer PDU: created from received bytes, every field read, deleted (medians):\n");
  // The builders run again just for their sizes. They work from constants, so these are the
  // lengths that were measured.
  std::printf("sizes: view control %zu bytes, options %zu bytes, line %zu bytes\n", viewControlBytes().size(),
              optionsBytes().size(), lineBytes().size());
  // Printed after the run because the reporter has to have seen both benchmarks of a pair. The
  // last argument is the goal as text.
  reporter.printRatio("view control (absolute)", "BM_ViewControlDecode", "memcpy", "BM_ViewControlMemcpy",
                      "<= 100 ns and < 20 x memcpy");
  reporter.printRatio("options", "BM_OptionsDecode", "memcpy", "BM_OptionsMemcpy", "<= 100 ns and < 20 x memcpy");
  reporter.printRatio("line, 2 segments", "BM_LineDecode", "memcpy", "BM_LineMemcpy", "< 20 x memcpy");
  benchmark::Shutdown();
  return 0;
}
