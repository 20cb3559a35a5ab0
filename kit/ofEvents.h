#pragma once
// The event records that the kit hands to the application's base class.

#include <string>
#include <vector>

struct ofEventArgs {};

struct ofKeyEventArgs : ofEventArgs {
    enum Type { Pressed, Released };
    Type type = Pressed;
    int key = 0;  // the kit's key value (character code or special key)
};

struct ofMouseEventArgs : ofEventArgs {
    enum Type { Pressed, Moved, Released, Dragged, Scrolled, Entered, Exited };
    Type type = Moved;
    float x = 0, y = 0;  // window pixels, not clipped
    int button = 0;      // left 0, middle 1, right 2, further 3 to 7
    float scrollX = 0, scrollY = 0;
};

struct ofTouchEventArgs : ofEventArgs {
    float x = 0, y = 0;
    int id = 0;
};

struct ofResizeEventArgs : ofEventArgs {
    int width = 0, height = 0;
};

struct ofDragInfo {
    std::vector<std::string> files;
    float x = 0, y = 0;
};

struct ofMessage {
    std::string message;
};
