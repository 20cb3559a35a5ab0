/*
 * Bounds-checked argument access, spilling the arguments to the heap, and reset.
 */
#include "ofxOscMessage.h"

#include <stdexcept>

const ofxOscMessage::Arg& ofxOscMessage::getArg(std::size_t index) const {
    if (index >= count_) throw std::out_of_range("ofxOscMessage::getArg");
    return data()[index];
}

void ofxOscMessage::appendBeyondInline(const Arg& arg) {
    // The fifth argument first copies the four inline ones, so more_ holds all of them.
    if (count_ == kInlineArgs) more_.assign(inline_, inline_ + kInlineArgs);
    more_.push_back(arg);
    ++count_;
}

void ofxOscMessage::clear() {
    address_.clear();
    more_.clear();
    count_ = 0;
}
