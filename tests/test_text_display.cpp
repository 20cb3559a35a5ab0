// The instruction lines in the real window, read back pixel by pixel from a
// private X server: the program itself with its built-in target, a small
// window of the kit (text_window) for any other text, and the kit's window
// in this process, frame by frame, for the text the kit keeps between frames.

#include <GL/glew.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "instruction_picture.h"
#include "ofApp.h"
#include "ofAppRunner.h"
#include "ofGraphics.h"
#include "ofMainLoop.h"
#include "x_session.h"
#include "xwd_image.h"

namespace {

using xtest::expectedPicture;
using xtest::Image;
using xtest::instructionLines;
using xtest::kBackground;
using xtest::kWhite;
using xtest::Rgb;
using xtest::samePicture;
using xtest::Text;

// Where a line's white pixels may lie: rows and columns, inclusive.
struct Box {
    int top, bottom, left, right;
};

// The boxes of the four lines for a target of n cells.
std::vector<Box> instructionBoxes(int n) {
    return {{9, 22, 10, 233}, {24, 37, 10, 177}, {54, 67, 10, 97 + 8 * n}, {69, 82, 10, 305}};
}

// Checked without the font: only background and white, white only inside
// the boxes, and some white in each box's visible part.
::testing::AssertionResult whiteOnlyInside(const Image& img, const std::vector<Box>& boxes) {
    std::vector<int> ink(boxes.size(), 0);
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) {
            const Rgb& p = img.at(x, y);
            if (p == kBackground) continue;
            if (p != kWhite)
                return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ") is " << int(p.r) << ","
                                                     << int(p.g) << "," << int(p.b);
            bool inside = false;
            for (std::size_t i = 0; i < boxes.size(); ++i)
                if (y >= boxes[i].top && y <= boxes[i].bottom && x >= boxes[i].left && x <= boxes[i].right) {
                    inside = true;
                    ++ink[i];
                }
            if (!inside) return ::testing::AssertionFailure() << "white pixel outside the text at (" << x << ", " << y << ")";
        }
    for (std::size_t i = 0; i < boxes.size(); ++i)
        if (ink[i] == 0 && boxes[i].left < img.width && boxes[i].top < img.height)
            return ::testing::AssertionFailure() << "line " << i + 1 << " shows nothing";
    return ::testing::AssertionSuccess();
}

bool inkInColumns(const Image& img, int left, int right, int top, int bottom) {
    for (int y = top; y <= bottom; ++y)
        for (int x = left; x <= right; ++x)
            if (img.at(x, y) == kWhite) return true;
    return false;
}

class TextDisplay : public ::testing::Test {
protected:
    static void SetUpTestSuite() { session = new xtest::XSession(); }
    static void TearDownTestSuite() {
        delete session;
        session = nullptr;
    }

    void startProgram() { startWindow({std::getenv("RAKE_REMOTE")}); }

    // The kit's own window showing `lines`.
    void startTextWindow(const std::vector<Text>& lines) {
        std::vector<std::string> argv{TEXT_WINDOW};
        for (const Text& l : lines) {
            argv.push_back(std::to_string(l.x));
            argv.push_back(std::to_string(l.y));
            argv.push_back(l.text);
        }
        startWindow(argv);
    }

    void startWindow(const std::vector<std::string>& argv) {
        program = session->start(argv);
        window = session->waitForWindow(program.pid(), 20000);
        ASSERT_FALSE(window.empty()) << "no window from " << argv[0];
    }

    void resize(int width, int height) {
        session->x("xdotool windowsize " + window + " " + std::to_string(width) + " " + std::to_string(height));
    }

    // The window's picture once it is `want`, or the last one after the timeout.
    Image waitForPicture(const Image& want, int timeoutMs = 15000) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        Image got = xtest::captureWindow(*session, window);
        while (!samePicture(got, want) && std::chrono::steady_clock::now() < deadline) {
            xtest::sleepMs(50);
            got = xtest::captureWindow(*session, window);
        }
        return got;
    }

    static xtest::XSession* session;
    xtest::Process program;
    std::string window;
};

xtest::XSession* TextDisplay::session = nullptr;

TEST_F(TextDisplay, ProgramShowsTheFourLinesWithItsTarget) {
    ASSERT_NO_FATAL_FAILURE(startProgram());
    const std::string target = kDefaultTargetAddress;
    const Image got = waitForPicture(expectedPicture(500, 360, instructionLines(target)));
    EXPECT_TRUE(samePicture(got, expectedPicture(500, 360, instructionLines(target))));
    EXPECT_TRUE(whiteOnlyInside(got, instructionBoxes(static_cast<int>(target.size()))));
}

// Larger and smaller: the lines keep their pixels; a narrow window cuts them.
TEST_F(TextDisplay, ResizedWindowKeepsTheLinesInPlace) {
    ASSERT_NO_FATAL_FAILURE(startProgram());
    const auto lines = instructionLines(kDefaultTargetAddress);
    const auto boxes = instructionBoxes(static_cast<int>(std::string(kDefaultTargetAddress).size()));
    waitForPicture(expectedPicture(500, 360, lines));
    for (const auto& size : {std::pair{640, 480}, std::pair{200, 100}, std::pair{500, 360}}) {
        resize(size.first, size.second);
        const Image got = waitForPicture(expectedPicture(size.first, size.second, lines));
        EXPECT_TRUE(samePicture(got, expectedPicture(size.first, size.second, lines)))
            << size.first << "x" << size.second;
        EXPECT_TRUE(whiteOnlyInside(got, boxes)) << size.first << "x" << size.second;
    }
}

TEST_F(TextDisplay, EmptyTargetLeavesNoMarkAfterSendingTo) {
    const auto lines = instructionLines("");
    ASSERT_NO_FATAL_FAILURE(startTextWindow(lines));
    const Image got = waitForPicture(expectedPicture(500, 360, lines));
    EXPECT_TRUE(samePicture(got, expectedPicture(500, 360, lines)));
    EXPECT_TRUE(whiteOnlyInside(got, instructionBoxes(0)));
    EXPECT_FALSE(inkInColumns(got, 90, 499, 54, 67)) << "something after \"Sending to\"";
}

// 60 cells run past the right edge in the same line: neither wrapped nor
// shortened, so a wider window shows more.
TEST_F(TextDisplay, LongTargetRunsPastTheRightEdge) {
    std::string target;
    for (int i = 0; i < 6; ++i) target += "rake-arm-" + std::to_string(i);
    const auto lines = instructionLines(target);
    ASSERT_NO_FATAL_FAILURE(startTextWindow(lines));
    Image got = waitForPicture(expectedPicture(500, 360, lines));
    EXPECT_TRUE(samePicture(got, expectedPicture(500, 360, lines)));
    EXPECT_TRUE(whiteOnlyInside(got, instructionBoxes(60)));
    EXPECT_TRUE(inkInColumns(got, 490, 499, 54, 67)) << "line 3 stops short of the edge";

    resize(640, 360);
    got = waitForPicture(expectedPicture(640, 360, lines));
    EXPECT_TRUE(samePicture(got, expectedPicture(640, 360, lines)));
    EXPECT_TRUE(inkInColumns(got, 560, 577, 54, 67)) << "the widened window hides the address's end";
    EXPECT_FALSE(inkInColumns(got, 578, 639, 0, 359));
}

// Tabs, line feeds (13.6 px, rounded to whole pixels), dropped control
// bytes and UTF-8, at a fractional anchor.
TEST_F(TextDisplay, TabsLineFeedsAndDroppedBytes) {
    const std::vector<Text> lines{{10, 20, "tab\tstop\nnext \x01line\n\tcaf\xc3\xa9!\nend"}, {20.5f, 150.4f, "half"}};
    ASSERT_NO_FATAL_FAILURE(startTextWindow(lines));
    const Image got = waitForPicture(expectedPicture(500, 360, lines));
    EXPECT_TRUE(samePicture(got, expectedPicture(500, 360, lines)));
    // Baselines 20, 34, 47, 61: cells from rows 9, 23, 36, 50; the tab goes to x 74.
    EXPECT_TRUE(whiteOnlyInside(got, {{9, 22, 10, 137}, {23, 36, 10, 81}, {36, 49, 74, 113}, {50, 63, 10, 33},
                                      {139, 152, 21, 52}}));
    EXPECT_TRUE(inkInColumns(got, 74, 81, 9, 22)) << "the tab";
}

// The kit's window in this process, one frame at a time: what each frame
// shows once it is swapped, with no frame after it.
class TextFrames : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        session = new xtest::XSession();
        setenv("DISPLAY", session->display().c_str(), 1);
        ofSetupOpenGL(500, 360, OF_WINDOW);
        ofGetCurrentWindow()->show();
        ofBackground(220, 220, 200, 255);
        window = new std::string(session->waitForWindow(getpid(), 20000));
    }
    static void TearDownTestSuite() {
        ofExitCallback();
        delete window;
        delete session;
    }

    static void frame(const std::vector<Text>& lines) {
        ofAppBaseWindow* w = ofGetCurrentWindow();
        w->beginFrame();
        for (const Text& l : lines) {
            glColor3ub(l.colour.r, l.colour.g, l.colour.b);
            ofDrawBitmapString(l.text, l.x, l.y);
        }
        glColor3ub(255, 255, 255);
        w->swapBuffers();
        glFinish();
    }

    static ::testing::AssertionResult shows(const std::vector<Text>& lines) {
        const Image want = expectedPicture(500, 360, lines);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        Image got = xtest::captureWindow(*session, *window);
        while (!samePicture(got, want) && std::chrono::steady_clock::now() < deadline) {
            xtest::sleepMs(20);
            got = xtest::captureWindow(*session, *window);
        }
        return samePicture(got, want);
    }

    static xtest::XSession* session;
    static std::string* window;
};

xtest::XSession* TextFrames::session = nullptr;
std::string* TextFrames::window = nullptr;

// The same texts again, a changed one, the old ones back, none at all, and
// text cut at the top-left corner: each frame shows exactly its own text.
TEST_F(TextFrames, EachFrameShowsItsOwnText) {
    ASSERT_FALSE(window->empty());
    const auto before = instructionLines("127.0.0.1");
    const auto after = instructionLines("10.0.0.23");
    const std::vector<Text> corner{{-3, 5, "cut at the corner"}, {490, 365, "and at the far one"}};
    const std::vector<std::pair<const char*, std::vector<Text>>> frames{
        {"first", before}, {"same again", before}, {"changed target", after}, {"changed back", before},
        {"no text", {}},   {"after none", before}, {"corners", corner}};
    for (const auto& [name, lines] : frames) {
        frame(lines);
        EXPECT_TRUE(shows(lines)) << name;
    }
}

// Lines in other colours (set with GL directly), overlapping: every line in
// its own colour, the later one on top where their glyphs meet.
TEST_F(TextFrames, ColoursAndOverlapsKeepTheDrawingOrder) {
    ASSERT_FALSE(window->empty());
    const std::vector<Text> lines{{10, 20, "white", kWhite},
                                  {12, 22, "red over it", Rgb{255, 0, 0}},
                                  {10, 60, "blue", Rgb{0, 0, 255}},
                                  {14, 60, "white again", kWhite}};
    for (int i = 0; i < 2; ++i) {
        frame(lines);
        EXPECT_TRUE(shows(lines)) << "frame " << i + 1;
    }
}

}  // namespace
