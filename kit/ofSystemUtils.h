#pragma once
#include <string>

// A modal dialog asking `question`, with an editable field 300x40 holding
// `text`, and the buttons "OK" (first and default: Return in the field
// chooses it) and "Cancel". Holds the whole program until answered. Returns
// the field's text for OK and `text` unchanged for Cancel, Escape, closing
// or any other end; UTF-8 in and out, nothing trimmed or checked.
std::string ofSystemTextBoxDialog(std::string question, std::string text);
