#pragma once
#include <sstream>
#include <string>

// The value as text; a character literal gives exactly its characters.
inline std::string ofToString(const char* text) { return std::string(text); }
inline std::string ofToString(const std::string& text) { return text; }
template <typename T>
std::string ofToString(const T& value) {
    std::ostringstream out;
    out << value;
    return out.str();
}
