#pragma once
// One OSC message: an address pattern and an ordered list of typed
// arguments (32-bit floats and 32-bit signed integers), owned by the message.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

enum ofxOscArgType : char { OFXOSC_TYPE_INT32 = 'i', OFXOSC_TYPE_FLOAT = 'f' };

class ofxOscMessage {
public:
    struct Arg {
        ofxOscArgType type;
        union {
            int32_t i;
            float f;
        };
    };

    // Taken by value: a literal becomes the message's own copy in one step.
    void setAddress(std::string address) { address_ = std::move(address); }
    const std::string& getAddress() const { return address_; }

    void addFloatArg(float value) {
        Arg a;
        a.type = OFXOSC_TYPE_FLOAT;
        a.f = value;
        append(a);
    }
    void addIntArg(int32_t value) {
        Arg a;
        a.type = OFXOSC_TYPE_INT32;
        a.i = value;
        append(a);
    }

    // The arguments in append order, for range-for.
    struct ArgRange {
        const Arg* first;
        const Arg* last;
        const Arg* begin() const { return first; }
        const Arg* end() const { return last; }
    };

    std::size_t getNumArgs() const { return count_; }
    const Arg& getArg(std::size_t index) const;
    ArgRange getArgs() const { return {data(), data() + count_}; }

    void clear();

private:
    // A few arguments live inside the message, so building one of this
    // program's messages takes nothing from the heap; more move to `more_`.
    static constexpr std::size_t kInlineArgs = 4;

    void append(const Arg& arg) {
        if (count_ < kInlineArgs)
            inline_[count_++] = arg;
        else
            appendBeyondInline(arg);
    }
    void appendBeyondInline(const Arg& arg);
    const Arg* data() const { return count_ <= kInlineArgs ? inline_ : more_.data(); }

    std::string address_;
    Arg inline_[kInlineArgs];
    std::vector<Arg> more_;  // all arguments, once there are more than kInlineArgs
    std::size_t count_ = 0;
};
