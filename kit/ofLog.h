#pragma once
// The kit's logger: one line per message,
// "[" + padded level name + "] " + module + ": " + text.
// Errors and worse go to stderr, the lower levels to stdout.
// The text is always written as it stands, never used as a format.

#include <string>

enum ofLogLevel {
    OF_LOG_VERBOSE,
    OF_LOG_NOTICE,
    OF_LOG_WARNING,
    OF_LOG_ERROR,
    OF_LOG_FATAL_ERROR,
    OF_LOG_SILENT
};

// The level's name centred in a field as wide as the longest name.
std::string ofGetLogLevelName(ofLogLevel level);

// The whole line, without its line feed.
std::string ofLogFormatLine(ofLogLevel level, const std::string& module, const std::string& text);

void ofLog(ofLogLevel level, const std::string& module, const std::string& text);

inline void ofLogError(const std::string& module, const std::string& text) { ofLog(OF_LOG_ERROR, module, text); }
inline void ofLogWarning(const std::string& module, const std::string& text) { ofLog(OF_LOG_WARNING, module, text); }
inline void ofLogNotice(const std::string& module, const std::string& text) { ofLog(OF_LOG_NOTICE, module, text); }
