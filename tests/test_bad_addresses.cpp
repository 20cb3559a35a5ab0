// Texts that are no good address, through the real set-up and the real
// display (ofApp::draw in the kit's GL window, in a private X session): no
// crash, no sanitizer finding, no hang beyond the look-up; a text that
// resolves and connects gets the next position message, any other fails
// with one error line and sends nothing. Runs in a private network
// namespace: names fail at once there (no DNS is reachable), and whatever
// the sender aims at stays inside it.

#include <gtest/gtest.h>

#include <cctype>
#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#include "draining_receiver.h"
#include "ofApp.h"
#include "ofMainLoop.h"
#include "proc_stats.h"
#include "x_session.h"

namespace {

// What the set-up makes of the text: a socket that sends, no route from
// inside the namespace, or no IPv4 address for the text at all.
enum Outcome { Sends, NoRoute, NotResolved };

struct BadText {
    std::string what, text;
    Outcome outcome = NotResolved;
};
void PrintTo(const BadText& t, std::ostream* out) { *out << t.what; }

std::vector<BadText> badTexts() {
    std::vector<BadText> t = {
        {"empty", ""},
        {"one blank", " "},
        {"only blanks and tabs", "   \t  "},
        {"10,000 characters", std::string(10000, 'a')},
        {"100,000 characters", std::string(100000, '7')},
        {"100,000 dots and digits", [] {
             std::string s;
             while (s.size() < 100000) s += "1.";
             return s;
         }()},
        {"all control bytes", [] {
             std::string s;
             for (int c = 1; c < 32; ++c) s += char(c);
             return s + char(127);
         }()},
        {"an embedded NUL", std::string("127.0.0.1\0tail", 14)},
        {"line feeds and tabs", "127.\n0.0\t.1\n"},
        {"invalid UTF-8", "\xff\xfe\xfd"},
        {"truncated UTF-8", "caf\xc3"},
        {"overlong UTF-8", "\xc0\xaf\xe0\x80\xaf"},
        {"non-ASCII name", "rob\xc3\xb3t-arm"},
        {"format directives", "%s%n%x"},
        {"many format directives", "%s%s%s%s%s%s%n%n%n%p%p"},
        {"octet over 255", "256.1.1.1"},
        {"three parts", "1.2.3", NoRoute},
        {"two parts", "1.2", NoRoute},
        {"one number", "1", NoRoute},
        {"number over 32 bits", "4294967296"},
        {"hex and octal parts", "0x7f.0.0.01"},
        {"negative parts", "-1.-1.-1.-1"},
        {"five parts", "1.2.3.4.5"},
        {"unspecified address", "0.0.0.0", Sends},
        {"limited broadcast", "255.255.255.255", NoRoute},
        {"loopback broadcast", "127.255.255.255", Sends},
        {"leading zeros", "127.000.000.001", Sends},
        {"localhost", "localhost", Sends},
        {"localhost with trailing dot", "localhost."},
        {"dotted with trailing dot", "127.0.0.1."},
        {"leading blank", " 127.0.0.1"},
        {"trailing blank", "127.0.0.1 "},
        {"with a port", "127.0.0.1:12345"},
        {"a URL", "osc.udp://127.0.0.1:12345/"},
        {"IPv6 loopback", "::1"},
        {"IPv6 in brackets", "[::1]"},
        {"IPv6 with zone", "fe80::1%lo"},
        {"IPv4-mapped IPv6", "::ffff:127.0.0.1"},
        {"unresolvable name", "no-such-host.invalid"},
        {"unresolvable local name", "robot-arm.local"},
        {"label over 63 characters", std::string(64, 'x') + ".invalid"},
        {"empty labels", "a..b"},
        {"just a dot", "."},
        {"just a dash", "-"},
        {"no route from here", "10.1.2.3", NoRoute},
    };
    for (int c = 0; c < 32; ++c) t.push_back({"control byte " + std::to_string(c), std::string("arm") + char(c) + "1"});
    t.push_back({"control byte 127", std::string("arm\x7f") + "1"});
    return t;
}

class BadAddresses : public ::testing::TestWithParam<BadText> {
protected:
    static void SetUpTestSuite() {
        session = new xtest::XSession();
        setenv("DISPLAY", session->display().c_str(), 1);
        ofSetupOpenGL(500, 360, OF_WINDOW);
        receiver = new DrainingReceiver("0.0.0.0", kArmPort, 36, "/mouse/position");
        app = new ofApp();
        app->setup();  // on the built-in default target, loopback
        if (ofGetCurrentWindow()) ofGetCurrentWindow()->show();
    }
    static void TearDownTestSuite() {
        delete app;
        delete receiver;
        ofExitCallback();
        delete session;
    }

    static xtest::XSession* session;
    static DrainingReceiver* receiver;  // every local address, port 12345
    static ofApp* app;
};

xtest::XSession* BadAddresses::session = nullptr;
DrainingReceiver* BadAddresses::receiver = nullptr;
ofApp* BadAddresses::app = nullptr;

TEST_P(BadAddresses, SetUpDisplayAndNextMessage) {
    ASSERT_TRUE(procstats::inPrivateNetns()) << "run through tests/support/netns-run.sh";
    ofAppBaseWindow* window = ofGetCurrentWindow();
    ASSERT_TRUE(window && window->exists());

    // As after the address dialog: stored, set up, then shown every frame.
    const Outcome outcome = GetParam().outcome;
    app->targetAddress = GetParam().text;
    const auto t0 = std::chrono::steady_clock::now();
    testing::internal::CaptureStderr();
    app->sender.setup(app->targetAddress, kArmPort);
    const std::string logged = testing::internal::GetCapturedStderr();
    EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::seconds(5)) << "the set-up hung";
    for (int frame = 0; frame < 2; ++frame) {
        window->beginFrame();
        app->draw();
        window->swapBuffers();
        window->pollEvents();
    }

    // One line for a failure, whatever the text holds.
    const std::string prefix = "[ error ] ofxOscSender: ";
    if (outcome == Sends) {
        EXPECT_EQ(logged, "");
    } else if (outcome == NoRoute) {
        EXPECT_EQ(logged, prefix + "unable to connect udp socket\n");
    } else {
        EXPECT_EQ(logged.rfind(prefix + "unable to resolve \"", 0), 0u) << logged;
        EXPECT_EQ(logged.find('\n'), logged.size() - 1) << logged;
    }

    // Aimed at some local address, the receiver hears the next message. A
    // set-up that failed has dropped the previous socket: nothing goes out,
    // so no message drives an arm other than the one the window names, and
    // none goes to 0.0.0.0, this host, for a text that named no address.
    // The namespace's counter tells at once whether a datagram went out.
    const uint64_t before = receiver->count();
    const uint64_t outBefore = procstats::udpCounter("OutDatagrams");
    testing::internal::CaptureStderr();
    app->mouseMoved(250, 180);
    const std::string sendLogged = testing::internal::GetCapturedStderr();
    EXPECT_EQ(app->sender.isSetup(), outcome == Sends);
    if (outcome == Sends) {
        EXPECT_TRUE(receiver->waitFor(before + 1, 2000)) << "the next position message did not go out";
    } else {
        EXPECT_EQ(sendLogged, prefix + "trying to send before setup\n");
        EXPECT_EQ(procstats::udpCounter("OutDatagrams"), outBefore) << "a message went out after the failed set-up";
    }
    EXPECT_EQ(receiver->mismatched(), 0u);

    app->targetAddress = "127.0.0.1";
    app->sender.setup(app->targetAddress, kArmPort);
}

INSTANTIATE_TEST_SUITE_P(Table, BadAddresses, ::testing::ValuesIn(badTexts()),
                         [](const ::testing::TestParamInfo<BadText>& info) {
                             std::string name;
                             for (char c : info.param.what) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                             return name;
                         });

}  // namespace
