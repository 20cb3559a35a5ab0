#include "ofxOscMessage.h"

void ofxOscMessage::addFloatArg(float value) {
    Arg a;
    a.type = OFXOSC_TYPE_FLOAT;
    a.f = value;
    args_.push_back(a);
}

void ofxOscMessage::addIntArg(int32_t value) {
    Arg a;
    a.type = OFXOSC_TYPE_INT32;
    a.i = value;
    args_.push_back(a);
}

void ofxOscMessage::clear() {
    address_.clear();
    args_.clear();
}
