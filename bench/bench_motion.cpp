// Cost of one pointer motion, from ofApp::mouseMoved to the datagram handed
// to the kernel, against the floor (a raw send() of the same 36 bytes on a
// connected UDP socket), against oscpack's stream framing the message and
// that send (the least that keeps oscpack's framing), and against liblo's
// lo_send of the same message. All send to one loopback receiver that
// drains in a thread; the benchmarks run interleaved, repetition by
// repetition, and the ratios are taken from the medians. Two more, without
// the kernel, time the message with its framing and oscpack's stream alone.

#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <lo/lo.h>
#include <netinet/in.h>
#include <sched.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include <oscpack/osc/OscOutboundPacketStream.h>

#include "draining_receiver.h"
#include "fake_window.h"
#include "ofApp.h"
#include "ofxOscFraming.h"

namespace {

const char* kReceiverAddress = "127.0.60.1";
// The message mouseMoved(125, 90) sends in a 500 by 360 window.
const char* kPositionMove = "2F6D6F75 73652F70 6F736974 696F6E00 2C666669 00000000 3F400000 3E800000 00000000";

DrainingReceiver& receiver() {
    static DrainingReceiver r(kReceiverAddress, kArmPort, 36, "/mouse/position");
    return r;
}

void BM_RawSend(benchmark::State& state) {
    const std::vector<uint8_t> bytes = hexBytes(kPositionMove);
    const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(kArmPort);
    inet_pton(AF_INET, kReceiverAddress, &to.sin_addr);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&to), sizeof to) != 0) state.SkipWithError("connect");
    for (auto _ : state) benchmark::DoNotOptimize(::send(fd, bytes.data(), bytes.size(), 0));
    ::close(fd);
}

// The least that keeps oscpack's framing: its stream framing the three
// arguments, then the same send() on a socket set up as ours is.
void BM_OscpackFrameAndSend(benchmark::State& state) {
    ofxOscSender sender;
    sender.setup(kReceiverAddress, kArmPort);
    const int fd = sender.getDescriptor();
    const char* address = "/mouse/position";
    benchmark::DoNotOptimize(address);
    char buffer[256];
    for (auto _ : state) {
        osc::OutboundPacketStream p(buffer, 52);
        p << osc::BeginMessage(address) << 0.75f << 0.25f << osc::int32(0) << osc::EndMessage;
        benchmark::DoNotOptimize(::send(fd, p.Data(), p.Size(), 0));
    }
}

void BM_LibloSend(benchmark::State& state) {
    lo_address target = lo_address_new(kReceiverAddress, std::to_string(kArmPort).c_str());
    for (auto _ : state) benchmark::DoNotOptimize(lo_send(target, "/mouse/position", "ffi", 0.75f, 0.25f, 0));
    lo_address_free(target);
}

void BM_MouseMoved(benchmark::State& state) {
    FakeWindow window(500, 360);
    ofSetCurrentWindow(&window);
    {
        ofApp app;
        app.targetAddress = kReceiverAddress;
        app.setup();
        for (auto _ : state) app.mouseMoved(125, 90);
    }
    ofSetCurrentWindow(nullptr);
}

// Without the kernel, to tell where the time above the raw send goes: the
// message made, filled, framed and destroyed as one motion does it, and
// oscpack's stream alone framing the same three arguments.
void BM_MessageAndFraming(benchmark::State& state) {
    char buffer[256];
    for (auto _ : state) {
        ofxOscMessage m;
        m.setAddress("/mouse/position");
        m.addFloatArg(0.75f);
        m.addFloatArg(0.25f);
        m.addIntArg(0);
        benchmark::DoNotOptimize(ofxOscFrameInto(m, false, buffer, ofxOscFrameCapacity(m, false)));
        benchmark::ClobberMemory();
    }
}

void BM_OscpackFramingAlone(benchmark::State& state) {
    char buffer[256];
    const char* address = "/mouse/position";
    benchmark::DoNotOptimize(address);
    for (auto _ : state) {
        osc::OutboundPacketStream p(buffer, 52);
        p << osc::BeginMessage(address) << 0.75f << 0.25f << osc::int32(0) << osc::EndMessage;
        benchmark::DoNotOptimize(p.Data());
        benchmark::ClobberMemory();
    }
}


BENCHMARK(BM_RawSend);
BENCHMARK(BM_OscpackFrameAndSend);
BENCHMARK(BM_LibloSend);
BENCHMARK(BM_MouseMoved);
BENCHMARK(BM_MessageAndFraming);
BENCHMARK(BM_OscpackFramingAlone);

// Prints as usual and keeps the median time of each benchmark.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs)
            if (r.run_type == Run::RT_Aggregate && r.aggregate_name == "median")
                medians[r.run_name.function_name] = r.GetAdjustedRealTime();
    }
    std::map<std::string, double> medians;
};

}  // namespace

int main(int argc, char** argv) {
    // Defaults: interleaved repetitions, medians reported.
    std::vector<char*> args(argv, argv + 1);
    std::string reps = "--benchmark_repetitions=30", interleave = "--benchmark_enable_random_interleaving=true",
                aggregates = "--benchmark_report_aggregates_only=true", minTime = "--benchmark_min_time=0.1";
    for (std::string* a : {&reps, &interleave, &aggregates, &minTime}) args.push_back(a->data());
    args.insert(args.end(), argv + 1, argv + argc);  // the caller's flags win
    int n = static_cast<int>(args.size());
    benchmark::Initialize(&n, args.data());

    // Sender and receiver each on a CPU of their own, the same for all three.
    const int cpus = static_cast<int>(sysconf(_SC_NPROCESSORS_ONLN));
    if (cpus >= 2) {
        cpu_set_t set;
        CPU_ZERO(&set);
        CPU_SET(cpus - 1, &set);
        sched_setaffinity(0, sizeof set, &set);
        receiver().pinTo(cpus - 2);
    }
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    const double raw = reporter.medians["BM_RawSend"], liblo = reporter.medians["BM_LibloSend"],
                 ours = reporter.medians["BM_MouseMoved"];
    if (raw <= 0 || liblo <= 0 || ours <= 0) return 1;
    std::printf("\nmotion event, median per event: mouseMoved %.0f ns, raw send %.0f ns, lo_send %.0f ns\n", ours, raw,
                liblo);
    std::printf("ratio mouseMoved / raw send = %.3f (goal <= 1.05)\n", ours / raw);
    const double oscpackSend = reporter.medians["BM_OscpackFrameAndSend"];
    if (oscpackSend > 0)
        std::printf("oscpack's stream and send %.0f ns: ratio to raw send = %.3f, mouseMoved / it = %.3f\n", oscpackSend,
                    oscpackSend / raw, ours / oscpackSend);
    const double framing = reporter.medians["BM_MessageAndFraming"], oscpack = reporter.medians["BM_OscpackFramingAlone"];
    if (framing > 0 && oscpack > 0)
        std::printf("without the kernel: message and framing %.1f ns, oscpack's stream alone %.1f ns\n", framing,
                    oscpack);
    std::printf("ratio mouseMoved / lo_send  = %.3f (goal <= 1.00)\n", ours / liblo);
    std::printf("receiver got %llu datagrams, %llu not the expected message\n",
                static_cast<unsigned long long>(receiver().count()),
                static_cast<unsigned long long>(receiver().mismatched()));
    return 0;
}
