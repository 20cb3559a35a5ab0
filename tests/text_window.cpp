// A window of the kit showing given lines of bitmap text on the
// application's background, so tests can check the kit's text drawing with
// any text. Arguments: x y text, repeated; each text is drawn at (x, y).

#include <cstdlib>
#include <string>
#include <vector>

#include "ofMain.h"

namespace {

struct Line {
    float x, y;
    std::string text;
};

class TextWindow : public ofBaseApp {
public:
    explicit TextWindow(std::vector<Line> lines) : lines_(std::move(lines)) {}
    void setup() override { ofBackground(220, 220, 200, 255); }
    void draw() override {
        for (const Line& l : lines_) ofDrawBitmapString(l.text, l.x, l.y, 0);
    }

private:
    std::vector<Line> lines_;
};

}  // namespace

int main(int argc, char** argv) {
    std::vector<Line> lines;
    for (int i = 1; i + 2 < argc; i += 3)
        lines.push_back({std::strtof(argv[i], nullptr), std::strtof(argv[i + 1], nullptr), argv[i + 2]});
    ofSetupOpenGL(500, 360, OF_WINDOW);
    return ofRunApp(new TextWindow(std::move(lines)));
}
