#include "ofSystemUtils.h"

std::string ofSystemTextBoxDialog(std::string, std::string text) { return text; }
