#include "ofxOscMessage.h"

#include <stdexcept>

void ofxOscMessage::addFloatArg(float value) {
    Arg a;
    a.type = OFXOSC_TYPE_FLOAT;
    a.f = value;
    append(a);
}

void ofxOscMessage::addIntArg(int32_t value) {
    Arg a;
    a.type = OFXOSC_TYPE_INT32;
    a.i = value;
    append(a);
}

const ofxOscMessage::Arg& ofxOscMessage::getArg(std::size_t index) const {
    if (index >= count_) throw std::out_of_range("ofxOscMessage::getArg");
    return data()[index];
}

void ofxOscMessage::append(const Arg& arg) {
    if (count_ < kInlineArgs) {
        inline_[count_++] = arg;
        return;
    }
    if (count_ == kInlineArgs) more_.assign(inline_, inline_ + kInlineArgs);
    more_.push_back(arg);
    ++count_;
}

void ofxOscMessage::clear() {
    address_.clear();
    more_.clear();
    count_ = 0;
}
