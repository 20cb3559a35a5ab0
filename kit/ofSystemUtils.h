#pragma once
#include <string>

// A modal dialog asking `question`, with a text field holding `text`, and
// the buttons "OK" (default) and "Cancel". Returns the field's text for OK
// and `text` unchanged for any other end.
std::string ofSystemTextBoxDialog(std::string question, std::string text);
