#pragma once
#include "ofxOscMessage.h"

// The button message as the application builds it.
inline ofxOscMessage buttonMessage(int state) {
    ofxOscMessage m;
    m.setAddress("/mouse/button");
    m.addIntArg(state);
    return m;
}
