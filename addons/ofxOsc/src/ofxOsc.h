#pragma once
#include "ofxOscMessage.h"
#include "ofxOscSender.h"
