/*
 * The two sound bases chain their pointer callbacks from the widest form down. The five-argument
 * form drops the device and tick count and calls the three-argument form, which calls
 * audioReceived or audioRequested, so an application may override whichever level it needs. The
 * buffer forms stand apart and do nothing. ofBaseApp joins both sound bases with the window, input
 * and touch callbacks.
 */
#pragma once
// The application base class. The kit calls the event-record forms; each
// unpacks its record and calls the plain form, which does nothing unless
// the application overrides it. Pointer coordinates are truncated toward
// zero on the way.

#include "ofEvents.h"

// Only named by reference below, so its definition is not needed here.
class ofSoundBuffer;

class ofBaseSoundInput {
public:
    virtual ~ofBaseSoundInput() = default;
    // Does not call the pointer forms, so overriding the pointer chain leaves this one doing
    // nothing.
    virtual void audioIn(ofSoundBuffer&) {}
    virtual void audioIn(float* input, int bufferSize, int nChannels, int deviceID, unsigned long long tickCount) {
        (void)deviceID, (void)tickCount;
        audioIn(input, bufferSize, nChannels);
    }
    virtual void audioIn(float* input, int bufferSize, int nChannels) { audioReceived(input, bufferSize, nChannels); }
    virtual void audioReceived(float*, int, int) {}
};

class ofBaseSoundOutput {
public:
    virtual ~ofBaseSoundOutput() = default;
    virtual void audioOut(ofSoundBuffer&) {}
    virtual void audioOut(float* output, int bufferSize, int nChannels, int deviceID, unsigned long long tickCount) {
        (void)deviceID, (void)tickCount;
        audioOut(output, bufferSize, nChannels);
    }
    virtual void audioOut(float* output, int bufferSize, int nChannels) { audioRequested(output, bufferSize, nChannels); }
    virtual void audioRequested(float*, int, int) {}
};

class ofBaseApp : public ofBaseSoundInput, public ofBaseSoundOutput {
public:
    // Overrides both bases' virtual destructors, so an application deleted through an ofBaseApp
    // pointer runs its own destructor.
    ~ofBaseApp() override = default;

    virtual void setup() {}
    virtual void update() {}
    virtual void draw() {}
    virtual void exit() {}

    virtual void windowResized(int, int) {}

    virtual void keyPressed(int) {}
    virtual void keyReleased(int) {}

    virtual void mouseMoved(int, int) {}
    virtual void mouseDragged(int, int, int) {}
    virtual void mousePressed(int, int, int) {}
    virtual void mouseReleased(int, int, int) {}
    virtual void mouseScrolled(int, int, float, float) {}
    virtual void mouseEntered(int, int) {}
    virtual void mouseExited(int, int) {}

    virtual void dragEvent(ofDragInfo) {}
    virtual void gotMessage(ofMessage) {}

    virtual void touchDown(int, int, int) {}
    virtual void touchMoved(int, int, int) {}
    virtual void touchUp(int, int, int) {}
    virtual void touchDoubleTap(int, int, int) {}
    virtual void touchCancelled(int, int, int) {}

    // The forms the kit calls.
    virtual void setup(ofEventArgs&) { setup(); }
    // Each record form shares its name with a plain form. A derived class that declares either
    // overload hides the other for calls made through the derived type, while the kit's virtual
    // calls through ofBaseApp still reach both.
    virtual void update(ofEventArgs&) { update(); }
    virtual void draw(ofEventArgs&) { draw(); }
    virtual void exit(ofEventArgs&) { exit(); }
    virtual void windowResized(ofResizeEventArgs& r) { windowResized(r.width, r.height); }
    virtual void keyPressed(ofKeyEventArgs& k) { keyPressed(k.key); }
    virtual void keyReleased(ofKeyEventArgs& k) { keyReleased(k.key); }
    // For example x = 3.9 gives 3 and x = -0.7 gives 0.
    virtual void mouseMoved(ofMouseEventArgs& m) { mouseMoved(int(m.x), int(m.y)); }
    virtual void mouseDragged(ofMouseEventArgs& m) { mouseDragged(int(m.x), int(m.y), m.button); }
    virtual void mousePressed(ofMouseEventArgs& m) { mousePressed(int(m.x), int(m.y), m.button); }
    virtual void mouseReleased(ofMouseEventArgs& m) { mouseReleased(int(m.x), int(m.y), m.button); }
    virtual void mouseScrolled(ofMouseEventArgs& m) { mouseScrolled(int(m.x), int(m.y), m.scrollX, m.scrollY); }
    virtual void mouseEntered(ofMouseEventArgs& m) { mouseEntered(int(m.x), int(m.y)); }
    virtual void mouseExited(ofMouseEventArgs& m) { mouseExited(int(m.x), int(m.y)); }
    // The plain form takes the record by value, so each drag hands it a copy of the file list.
    virtual void dragged(ofDragInfo& d) { dragEvent(d); }
    virtual void messageReceived(ofMessage& m) { gotMessage(m); }
    virtual void touchDown(ofTouchEventArgs& t) { touchDown(int(t.x), int(t.y), t.id); }
    virtual void touchMoved(ofTouchEventArgs& t) { touchMoved(int(t.x), int(t.y), t.id); }
    virtual void touchUp(ofTouchEventArgs& t) { touchUp(int(t.x), int(t.y), t.id); }
    virtual void touchDoubleTap(ofTouchEventArgs& t) { touchDoubleTap(int(t.x), int(t.y), t.id); }
    virtual void touchCancelled(ofTouchEventArgs& t) { touchCancelled(int(t.x), int(t.y), t.id); }
};
