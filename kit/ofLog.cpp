/*
 * Turns a level, module and text into one log line and writes it: the bracketed level name, the
 * module and a colon when the module is not empty, then the text with trailing line feeds and
 * carriage returns stripped, so the one line feed added in ofLog ends it.
 */
#include "ofLog.h"

#include <cstdio>

std::string ofGetLogLevelName(ofLogLevel level) {
    switch (level) {
        case OF_LOG_VERBOSE: return "verbose";
        case OF_LOG_NOTICE: return "notice ";
        case OF_LOG_WARNING: return "warning";
        case OF_LOG_ERROR: return " error ";
        case OF_LOG_FATAL_ERROR: return " fatal ";
        case OF_LOG_SILENT: return "silent ";
    }
    return "unknown";
}

std::string ofLogFormatLine(ofLogLevel level, const std::string& module, const std::string& text) {
    std::string line = "[" + ofGetLogLevelName(level) + "] ";
    if (!module.empty()) line += module + ": ";
    // One message, one line: a trailing line feed of the text is not doubled.
    std::string body = text;
    while (!body.empty() && (body.back() == '\n' || body.back() == '\r')) body.pop_back();
    return line + body;
}

void ofLog(ofLogLevel level, const std::string& module, const std::string& text) {
    if (level == OF_LOG_SILENT) return;
    std::string line = ofLogFormatLine(level, module, text) + "\n";
    // By the enum's order, only ERROR and FATAL_ERROR go to stderr; SILENT never gets here.
    FILE* out = level >= OF_LOG_ERROR ? stderr : stdout;
    std::fwrite(line.data(), 1, line.size(), out);
    std::fflush(out);
}
