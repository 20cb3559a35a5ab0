#pragma once
// One OSC message: an address pattern and an ordered list of typed
// arguments (32-bit floats and 32-bit signed integers), owned by the message.

#include <cstdint>
#include <string>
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

    void setAddress(const std::string& address) { address_ = address; }
    const std::string& getAddress() const { return address_; }

    void addFloatArg(float value);
    void addIntArg(int32_t value);

    std::size_t getNumArgs() const { return args_.size(); }
    const Arg& getArg(std::size_t index) const { return args_.at(index); }
    const std::vector<Arg>& getArgs() const { return args_; }

    void clear();

private:
    std::string address_;
    std::vector<Arg> args_;
};
