#pragma once
// Where a window's input goes: the main loop implements this and hands each
// event to the application; tests implement it to record what a window
// layer delivers.

#include "ofEvents.h"

class ofCoreEvents {
public:
    virtual ~ofCoreEvents() = default;
    virtual void notifyKeyPressed(int key) = 0;
    virtual void notifyKeyReleased(int key) = 0;
    virtual void notifyMouseEvent(ofMouseEventArgs& args) = 0;
    virtual void notifyWindowResized(int width, int height) = 0;
    virtual void notifyWindowClose() = 0;  // the close button
    virtual void notifyDragEvent(ofDragInfo& info) = 0;
};
